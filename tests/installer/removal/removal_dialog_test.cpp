// The removal dialog run in-process and worked through the window driver, removing
// products whose records are written as installations write them.
#include "product_record_store.h"
#include "removal_dialog_ids.h"
#include "vmlsunst_dlg.h"

#include "record_fixture.h"

#include "velm/test/dialog_driver.h"
#include "velm/test/process_fixture.h"
#include "velm/test/window_driver.h"
#include "velm/unique_resource.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace removal_test;
using namespace std::chrono_literals;
using velm::test::box_icon;
using velm::test::message_box;

// Both the dialog and every box it shows carry this title, and each wait below searches for it.
constexpr wchar_t kTitle[] = L"VELM辞書・辞典の削除";
// This is the removal tool's uninstall entry, which the fixture keeps in a sandbox and leaves
// without values.
const std::wstring kToolEntry =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
    L"{5A1C0E42-9B7D-4F36-A8E1-2D64C7B39F05}";

// key names the record's subkey and the dictionary file; name and date are the texts the list
// shows.
struct Product {
    const wchar_t* key;
    const wchar_t* name;
    const wchar_t* date;
};

// Distinct orders by date (newest first: Alpha, Gamma, Beta) and by name.
const Product kThree[] = {
    {L"k0000001", L"Beta辞書", L"2021/05/01"},
    {L"k0000002", L"Alpha辞典", L"2023/01/15"},
    {L"k0000003", L"Gamma辞書", L"2022/08/30"},
};

// Every list helper below goes through this control.
HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_REMOVAL_LIST); }

// Reads one column of every row, in the order the list shows them now. Column 0 holds product
// names and column 1 holds installation dates.
std::vector<std::wstring> Column(HWND dialog, int column) {
    HWND list = List(dialog);
    std::vector<std::wstring> texts;
    const int count = ListView_GetItemCount(list);
    for (int row = 0; row < count; ++row) {
        // The buffer holds 300 characters, so a longer text is cut to 299.
        wchar_t text[300] = {};
        ListView_GetItemText(list, row, column, text, 300);
        texts.emplace_back(text);
    }
    return texts;
}
std::vector<std::wstring> Names(HWND dialog) { return Column(dialog, 0); }

int SelectedRow(HWND dialog) { return ListView_GetNextItem(List(dialog), -1, LVNI_SELECTED); }

void SelectRow(HWND dialog, int row) {
    // Item -1 stands for every row, so all selection and focus are cleared first. A row of -1
    // therefore leaves nothing selected.
    ListView_SetItemState(List(dialog), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row >= 0) {
        ListView_SetItemState(List(dialog), row, LVIS_SELECTED, LVIS_SELECTED);
    }
}

// A click on a column header, as the list reports it to the dialog.
void ClickColumn(HWND dialog, int column) {
    NMLISTVIEW click = {};
    click.hdr.hwndFrom = List(dialog);
    click.hdr.idFrom = IDC_REMOVAL_LIST;
    click.hdr.code = LVN_COLUMNCLICK;
    // A header click names no row.
    click.iItem = -1;
    click.iSubItem = column;
    // SendMessageW returns only after the dialog has handled the notification, so the new order
    // can be read right afterwards.
    SendMessageW(dialog, WM_NOTIFY, IDC_REMOVAL_LIST, reinterpret_cast<LPARAM>(&click));
}

// A double click on a row, or below the rows when row is -1.
void DoubleClick(HWND dialog, int row) {
    RECT place = {};
    // With no row, or no rectangle for it, the target is a 4-pixel strip at the bottom of the
    // list's client area, below the rows.
    if (row < 0 || !ListView_GetItemRect(List(dialog), row, &place, LVIR_LABEL)) {
        GetClientRect(List(dialog), &place);
        place.top = place.bottom - 4;
    }
    // The point is 4 pixels in from the left and at the vertical middle. A label from top 20 to
    // bottom 36 gives y = 28.
    const LPARAM point = MAKELPARAM(place.left + 4, (place.top + place.bottom) / 2);
    // The message is posted, so this returns at once and a box the double click opens can be
    // awaited and answered afterwards.
    PostMessageW(List(dialog), WM_LBUTTONDBLCLK, MK_LBUTTON, point);
}

// This is true only while the start and close buttons and the list all accept input, meaning the
// dialog is idle again after a box.
bool ControlsEnabled(HWND dialog) {
    return IsWindowEnabled(GetDlgItem(dialog, IDOK)) &&
           IsWindowEnabled(GetDlgItem(dialog, IDCANCEL)) && IsWindowEnabled(List(dialog));
}

// The next box the dialog shows: read, its owner checked, answered with `button`.
std::optional<message_box> Answer(HWND dialog, int button = IDOK) {
    // Returns nullopt when no box titled kTitle appears over the dialog within the wait.
    const auto window = velm::test::wait_for_box_over(dialog, kTitle);
    if (!window) {
        return std::nullopt;
    }
    auto box = velm::test::read_message_box(*window);
    // This is EXPECT rather than ASSERT, so a box with the wrong owner is still answered and the
    // dialog does not stay blocked.
    EXPECT_EQ(GetWindow(*window, GW_OWNER), dialog);
    velm::test::press_button(*window, button);
    // The helper waits for the box to close, so the caller reads the dialog only after the dialog
    // has gone on past the box.
    velm::test::wait_until_closed(*window);
    return box;
}

// Adds to DusKey a sandboxed uninstall entry and a scratch folder for dictionary files. Each
// product goes through Add, which writes a real file and a record through WriteProductRecord.
class RemovalDialog : public DusKey {
protected:
    // A product with one dictionary file, given by its full path.
    void Add(const Product& product, const std::wstring& onlineUpdateNames = L"") {
        ProductRecord record;
        // For example, Beta辞書 gets the ID "ID-Beta辞書".
        record.productId = std::wstring(L"ID-") + product.name;
        record.productName = product.name;
        record.date = product.date;
        record.onlineUpdateNames = onlineUpdateNames;
        // There is one dic item, pointing at the file that the next line creates, so a removal has
        // a real file to delete.
        record.items.push_back({0, File(product), velm::profile::item_kind::dic, 0});
        velm::test::write_file(File(product), "dictionary");
        velm::unique_key dus;
        // The DUS key is created or opened with full access, because WriteProductRecord takes an
        // open key.
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, dus_path.c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, dus.put(), nullptr),
                  ERROR_SUCCESS);
        ASSERT_TRUE(WriteProductRecord(dus.get(), product.key, record, false));
    }
    void AddThree() {
        for (const Product& product : kThree) {
            Add(product);
        }
    }
    // The file is named after the record key, for example k0000002.dic in the scratch folder.
    std::wstring File(const Product& product) const {
        return files_.file(std::wstring(product.key) + L".dic");
    }
    // This checks only that the record's key exists, not its values.
    static bool Stored(const Product& product) {
        return velm::test::key_exists(HKEY_LOCAL_MACHINE, record_path(product.key));
    }
    // Runs the dialog modally on this thread and hands its window, found by kTitle, to drive. It
    // returns DoModal's result.
    INT_PTR Run(const std::function<void(HWND)>& drive) {
        CVmlsunstDlg dialog;
        return velm::test::drive_modal(kTitle, [&] { return dialog.DoModal(); }, drive);
    }

    // No removal tool entry: online-update names cannot be unregistered, and removing the
    // last product finds no tool to take away.
    velm::test::registry_sandbox toolEntry_{{{HKEY_LOCAL_MACHINE, kToolEntry}}};
    velm::test::scratch_folder files_{L"products"};
};

// Uses its own sandbox and no fixture, and writes the record raw as an installation would.
TEST(RemovalDialogTemplate, ControlsTextsPlacesAndStyles) {
    velm::test::registry_sandbox dus({{HKEY_LOCAL_MACHINE, dus_path}});
    // With one record the dialog opens. With none it only shows a box and closes.
    write_record(L"k0000001", L"ID", L"製品", L"2024/01/01", {L"0,C:\\x.dic,DIC"});
    CVmlsunstDlg dialog;
    velm::test::drive_modal(kTitle, [&] { return dialog.DoModal(); }, [](HWND window) {
        const velm::test::control_layout layouts[] = {
            {218, L"Static", nullptr, {8, 8, 20, 20}, SS_ICON, 0, false},
            {220, L"Static", L"インストールされている製品名を一覧しています。", {30, 9, 234, 8},
             WS_VISIBLE, SS_TYPEMASK, false},
            {221, L"Static", L"製品名の一覧(&L)", {8, 38, 234, 8}, WS_VISIBLE, SS_TYPEMASK,
             false},
            {254, L"SysListView32", nullptr, {8, 48, 254, 148},
             WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
             LVS_SHAREIMAGELISTS | LVS_SORTASCENDING | LVS_SORTDESCENDING, true},
            {IDOK, L"Button", L"開始(&S)", {162, 204, 48, 16}, WS_VISIBLE,
             WS_DISABLED | BS_TYPEMASK, false},
            {IDCANCEL, L"Button", L"閉じる(&C)", {214, 204, 48, 16}, WS_VISIBLE,
             WS_DISABLED | BS_TYPEMASK, false},
            {227, L"Button", L"dummy", {28, 204, 13, 14}, WS_DISABLED | BS_DEFPUSHBUTTON,
             WS_VISIBLE, false},
        };
        velm::test::expect_controls(window, layouts, std::size(layouts));
        const velm::test::control_layout labels[] = {
            {-1, L"Static", L"削除する製品名を選択して[開始]をクリックしてください。",
             {30, 19, 234, 8}, WS_VISIBLE, SS_TYPEMASK, false},
        };
        velm::test::expect_unnamed_controls(window, labels, std::size(labels));
        // The default ID is the hidden button 227, not 開始 (IDOK).
        EXPECT_EQ(LOWORD(SendMessageW(window, DM_GETDEFID, 0, 0)), 227);
        velm::test::expect_dialog_font(window, L"ＭＳ Ｐゴシック", 9);
        velm::test::expect_client_size(window, 270, 228);
        const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
        const DWORD frame = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        // Only the frame bits must be set; any other style bits are not checked.
        EXPECT_EQ(style & frame, frame);

        HWND list = List(window);
        const struct {
            const wchar_t* title;
            int width;
        } columns[] = {{L"製品名", 330}, {L"インストール日", 110}};
        // Checks both columns: title, width and left alignment.
        for (int i = 0; i < 2; ++i) {
            wchar_t text[64] = {};
            LVCOLUMNW column = {};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.pszText = text;
            column.cchTextMax = 64;
            ASSERT_TRUE(ListView_GetColumn(list, i, &column));
            EXPECT_EQ(std::wstring(text), columns[i].title);
            EXPECT_EQ(column.cx, columns[i].width);
            EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
        }
        LVCOLUMNW third = {};
        third.mask = LVCF_WIDTH;
        // There must be no third column.
        EXPECT_FALSE(ListView_GetColumn(list, 2, &third));
        int width = 0;
        int height = 0;
        // The state image list must exist, be 1 by 16 in size and hold no images.
        HIMAGELIST states = ListView_GetImageList(list, LVSIL_STATE);
        ASSERT_NE(states, nullptr);
        EXPECT_TRUE(ImageList_GetIconSize(states, &width, &height));
        EXPECT_EQ(width, 1);
        EXPECT_EQ(height, 16);
        EXPECT_EQ(ImageList_GetImageCount(states), 0);
        // The date column shows the record's Date value unchanged.
        EXPECT_EQ(Column(window, 1), std::vector<std::wstring>{L"2024/01/01"});
        // Closing with 閉じる ends DoModal, and drive_modal returns.
        velm::test::press_button(window, IDCANCEL);
    });
}

// The fixture's DUS key is empty, so the dialog finds no products.
TEST_F(RemovalDialog, NoRecordsTellsSoAndCloses) {
    // The box comes while the dialog is being set up, before the dialog can be seen.
    std::optional<message_box> box;
    bool ownedByTheDialog = false;
    // The box appears before drive_modal could find the dialog, so a thread waits up to 10 s for
    // any window with the title in this process.
    std::thread driver([&] {
        const auto window = velm::test::wait_for_window(GetCurrentProcessId(), kTitle, 10s);
        if (window) {
            box = velm::test::read_message_box(*window);
            HWND owner = GetWindow(*window, GW_OWNER);
            // The owner is identified by its list control, because the dialog is not yet visible
            // and cannot be told apart by its title.
            ownedByTheDialog = GetDlgItem(owner, IDC_REMOVAL_LIST) != nullptr;
            velm::test::dismiss_message_box(*window);
        }
    });
    CVmlsunstDlg dialog;
    // DoModal blocks until the box is dismissed and the dialog has closed itself.
    const INT_PTR result = dialog.DoModal();
    // The thread is joined before box and ownedByTheDialog are read, since the thread writes them.
    driver.join();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, L"VELM辞書・辞典はインストールされていません。");
    EXPECT_EQ(box->icon, box_icon::information);
    EXPECT_EQ(box->buttons.size(), 1u);
    EXPECT_TRUE(ownedByTheDialog);
    EXPECT_EQ(result, IDCANCEL);
}

// The list opens sorted by date, newest first. Two clicks on the date column give ascending, then
// descending. The first click on the name column sorts names descending.
TEST_F(RemovalDialog, ListsNewestFirstAndColumnClicksSortTheirColumn) {
    AddThree();
    std::vector<std::vector<std::wstring>> orders;
    std::vector<std::wstring> dates;
    // -2 stays apart from -1, which means no row is selected.
    int selected = -2;
    int focused = 0;
    Run([&](HWND dialog) {
        orders.push_back(Names(dialog));
        dates = Column(dialog, 1);
        selected = SelectedRow(dialog);
        // GetFocus would report only the calling thread's focus, so the focus is read from the
        // dialog's own thread.
        GUITHREADINFO gui = {};
        gui.cbSize = sizeof gui;
        GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &gui);
        focused = GetDlgCtrlID(gui.hwndFocus);
        for (int column : {1, 1, 0}) {
            ClickColumn(dialog, column);
            orders.push_back(Names(dialog));
        }
        velm::test::press_button(dialog, IDCANCEL);
    });
    const std::vector<std::vector<std::wstring>> want = {
        {L"Alpha辞典", L"Gamma辞書", L"Beta辞書"},  // by date, newest first
        {L"Beta辞書", L"Gamma辞書", L"Alpha辞典"},  // date, ascending
        {L"Alpha辞典", L"Gamma辞書", L"Beta辞書"},  // date, descending
        {L"Gamma辞書", L"Beta辞書", L"Alpha辞典"},  // name, descending on its first click
    };
    EXPECT_EQ(orders, want);
    EXPECT_EQ(dates, (std::vector<std::wstring>{L"2023/01/15", L"2022/08/30", L"2021/05/01"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(focused, IDC_REMOVAL_LIST);
}

TEST_F(RemovalDialog, StartWithoutSelectionWarnsAndDoubleClickBesideTheRowsDoesNothing) {
    AddThree();
    std::optional<message_box> box;
    std::optional<HWND> afterDoubleClick;
    bool open = false;
    Run([&](HWND dialog) {
        // Clearing every selection leaves 開始 with nothing to act on.
        SelectRow(dialog, -1);
        velm::test::press_button(dialog, IDOK);
        box = Answer(dialog);
        DoubleClick(dialog, -1);
        // The wait is short, for a box that should not come. A box that does come is dismissed so
        // the dialog is not left blocked.
        afterDoubleClick = velm::test::wait_for_box_over(dialog, kTitle, 700);
        if (afterDoubleClick) {
            velm::test::dismiss_message_box(*afterDoubleClick);
        }
        // The dialog must still be shown and idle.
        open = IsWindowVisible(dialog) && ControlsEnabled(dialog);
        velm::test::press_button(dialog, IDCANCEL);
    });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, L"製品名が選択されていません。");
    EXPECT_EQ(box->icon, box_icon::warning);
    EXPECT_FALSE(afterDoubleClick) << "a double click without a selection showed a box";
    EXPECT_TRUE(open);
    for (const Product& product : kThree) {
        EXPECT_TRUE(Stored(product));
    }
}

TEST_F(RemovalDialog, AnsweringNoChangesNothing) {
    AddThree();
    std::optional<message_box> question;
    bool noIsDefault = false;
    std::vector<std::wstring> rows;
    bool enabled = false;
    std::optional<HWND> later;
    Run([&](HWND dialog) {
        // In newest-first order row 1 is Gamma辞書.
        SelectRow(dialog, 1);
        velm::test::press_button(dialog, IDOK);
        const auto window = velm::test::wait_for_box_over(dialog, kTitle);
        if (window) {
            // The No button's style is read before Answer, because the box is gone once Answer
            // returns.
            const auto style = GetWindowLongW(GetDlgItem(*window, IDNO), GWL_STYLE);
            noIsDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        }
        question = Answer(dialog, IDNO);
        // Any box that comes after No would mean a removal was started anyway.
        later = velm::test::wait_for_box_over(dialog, kTitle, 700);
        rows = Names(dialog);
        enabled = ControlsEnabled(dialog);
        velm::test::press_button(dialog, IDCANCEL);
    });
    ASSERT_TRUE(question);
    // The question names the product on its own line, after a blank line.
    EXPECT_EQ(question->text, L"次の製品を削除します。よろしいですか？\n\nGamma辞書\n");
    EXPECT_EQ(question->icon, box_icon::question);
    EXPECT_EQ(question->buttons.size(), 2u);
    EXPECT_TRUE(noIsDefault);
    EXPECT_FALSE(later);
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"Alpha辞典", L"Gamma辞書", L"Beta辞書"}));
    EXPECT_TRUE(enabled);
    for (const Product& product : kThree) {
        EXPECT_TRUE(Stored(product));
        EXPECT_TRUE(velm::test::file_exists(File(product)));
    }
}

// After a removal the list is filled anew in the order last chosen, and the row above the
// removed one is selected (the first row when the first was removed).
TEST_F(RemovalDialog, RemovingARowSelectsTheRowAbove) {
    // Traces: "first row" removes Alpha (newest) and leaves Gamma and Beta, with row 0 selected.
    // "second row" removes Gamma, and row 0, the row above, is selected. "last row by name" sorts
    // Gamma, Beta, Alpha and removes row 2, Alpha, leaving Gamma and Beta with row 1 selected.
    const struct {
        const char* label;
        bool byName;  // the name column clicked once before: names descending
        bool byDoubleClick;
        int row;
        // removed is a reference into kThree, so the check at 539 can tell products apart by
        // address.
        const Product& removed;
        std::vector<std::wstring> rowsAfter;
        int selectedAfter;
    } cases[] = {
        {"first row", false, false, 0, kThree[1], {L"Gamma辞書", L"Beta辞書"}, 0},
        {"second row", false, true, 1, kThree[2], {L"Alpha辞典", L"Beta辞書"}, 0},
        {"last row by name", true, true, 2, kThree[1], {L"Gamma辞書", L"Beta辞書"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case writes all three records again. Files already present are overwritten and
        // removed ones recreated.
        AddThree();
        std::optional<message_box> question;
        std::optional<message_box> done;
        std::vector<std::wstring> rows;
        int selected = -2;
        bool enabled = false;
        Run([&](HWND dialog) {
            if (c.byName) {
                ClickColumn(dialog, 0);
            }
            SelectRow(dialog, c.row);
            if (c.byDoubleClick) {
                DoubleClick(dialog, c.row);
            } else {
                velm::test::press_button(dialog, IDOK);
            }
            question = Answer(dialog, IDYES);
            done = Answer(dialog);
            rows = Names(dialog);
            selected = SelectedRow(dialog);
            enabled = ControlsEnabled(dialog);
            velm::test::press_button(dialog, IDCANCEL);
        });
        ASSERT_TRUE(question);
        EXPECT_EQ(question->text, L"次の製品を削除します。よろしいですか？\n\n" +
                                      std::wstring(c.removed.name) + L"\n");
        ASSERT_TRUE(done);
        EXPECT_EQ(done->text, L"削除を完了しました。");
        EXPECT_EQ(done->icon, box_icon::information);
        EXPECT_EQ(rows, c.rowsAfter);
        EXPECT_EQ(selected, c.selectedAfter);
        EXPECT_TRUE(enabled);
        for (const Product& product : kThree) {
            // Only the removed product loses both its record and its file.
            const bool kept = &product != &c.removed;
            EXPECT_EQ(Stored(product), kept) << "record of " << product.key;
            EXPECT_EQ(velm::test::file_exists(File(product)), kept) << "file of " << product.key;
        }
        // Clears the records left by this case, so the next AddThree starts from exactly three.
        velm::test::delete_key_tree(HKEY_LOCAL_MACHINE, dus_path);
    }
}

TEST_F(RemovalDialog, ProductStillRegisteredForUpdatesStaysListed) {
    // The explicit length 20 keeps both trailing nulls after the 18 characters of
    // "update-association", so the text ends the way a multi-string does.
    Add(kThree[0], std::wstring(L"update-association\0\0", 20));
    std::optional<message_box> failed;
    std::vector<std::wstring> rows;
    bool enabled = false;
    Run([&](HWND dialog) {
        // No row is chosen here; the first row is selected from the start.
        velm::test::press_button(dialog, IDOK);
        Answer(dialog, IDYES);
        failed = Answer(dialog);
        rows = Names(dialog);
        enabled = ControlsEnabled(dialog);
        velm::test::press_button(dialog, IDCANCEL);
    });
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->text, L"削除できませんでした。");
    EXPECT_EQ(failed->icon, box_icon::error);
    // A failed removal leaves its product listed.
    EXPECT_EQ(rows, std::vector<std::wstring>{L"Beta辞書"});
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(Stored(kThree[0]));
    // What was done before the failing step stays done.
    EXPECT_FALSE(velm::test::file_exists(File(kThree[0])));
}

// Removing the last product ends the dialog once the completion box is dismissed.
TEST_F(RemovalDialog, RemovingTheOnlyProductCompletesAndCloses) {
    Add(kThree[2]);
    std::optional<message_box> done;
    int rowsAtTheEnd = -1;
    const INT_PTR result = Run([&](HWND dialog) {
        velm::test::press_button(dialog, IDOK);
        Answer(dialog, IDYES);
        // The list is read while the completion box is still up, after the row has already been
        // taken out.
        const auto window = velm::test::wait_for_box_over(dialog, kTitle);
        if (window) {
            rowsAtTheEnd = ListView_GetItemCount(List(dialog));
            done = velm::test::read_message_box(*window);
            velm::test::dismiss_message_box(*window);
        }
    });
    ASSERT_TRUE(done);
    EXPECT_EQ(done->text, L"削除を完了しました。");
    EXPECT_EQ(done->icon, box_icon::information);
    EXPECT_EQ(rowsAtTheEnd, 0);
    // The dialog closes itself with IDCANCEL; the driver presses no button.
    EXPECT_EQ(result, IDCANCEL);
    // Removing the last record also removes the DUS key itself.
    EXPECT_FALSE(velm::test::key_exists(HKEY_LOCAL_MACHINE, dus_path));
}

}  // namespace
