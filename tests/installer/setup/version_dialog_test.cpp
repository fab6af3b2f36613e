/*
 * Tests CVerSelectDlg by running DoModal under drive_modal, which passes the shown dialog window
 * to a callback that acts as the user. The list helpers read and set rows by sending list box
 * messages to IDC_VERSION_LIST. The tests cover the order of rows and the first selection,
 * choosing by OK and by double click, and the message box for an empty selection. They also cover
 * cancelling, cutting display names to 64 bytes, and the dialog template's controls, font, size
 * and frame.
 */
#include "ver_select_dlg.h"

#include "message_catalogue.h"
#include "version_dialog_ids.h"

#include "velm/test/dialog_driver.h"
#include "velm/test/window_driver.h"
#include "velm/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velm::test::drive_modal;

std::vector<std::wstring> ListRows(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_VERSION_LIST);
    std::vector<std::wstring> rows;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // LB_GETTEXTLEN does not count the terminator, so each row has no trailing NUL and
        // compares equal to a plain literal.
        std::wstring row(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)), L'\0');
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row.data()));
        rows.push_back(row);
    }
    return rows;
}

LRESULT SelectedRow(HWND dialog) {
    // Returns LB_ERR (-1) when no row is selected.
    return SendMessageW(GetDlgItem(dialog, IDC_VERSION_LIST), LB_GETCURSEL, 0, 0);
}

void SelectRow(HWND dialog, int row) {
    // A row of -1 clears the selection, which is how the empty-selection test gets its starting
    // state.
    SendMessageW(GetDlgItem(dialog, IDC_VERSION_LIST), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

void DoubleClick(HWND dialog) {
    // The message is posted, not sent, so the driver callback does not block while the dialog
    // handles the double click (for example, while it shows its message box). The lParam carries
    // the list box handle, as a real LBN_DBLCLK notification does.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_VERSION_LIST, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_VERSION_LIST)));
}

// Three candidates added out of order, two of them of the same version.
class VersionDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Versions are added in the order 20, 22, 21, 21. The tests expect the rows newest first,
        // with the two version 21 names in the order they were added.
        dialog_.AddVersion(20, "VELM 20");
        // The version 22 name is passed as code page 932 bytes, so the row text checks that the
        // dialog converts names from that code page.
        dialog_.AddVersion(22, velm::narrow(L"ＶＥＬＭ ２２", velm::cp_shift_jis).c_str());
        dialog_.AddVersion(21, "VELM 21 first");
        dialog_.AddVersion(21, "VELM 21 second");
    }
    INT_PTR Run(const std::function<void(HWND)>& drive) {
        return drive_modal(kInstallerTitle, [this] { return dialog_.DoModal(); }, drive);
    }

    CVerSelectDlg dialog_;
};

TEST_F(VersionDialog, ListsNewestFirstWithTheFirstRowSelectedAndOkChoosesIt) {
    std::vector<std::wstring> rows;
    // Starts at -2 so that a result of LB_ERR (-1) can be told apart from the callback never
    // running.
    LRESULT selected = -2;
    const INT_PTR result = Run([&](HWND dialog) {
        rows = ListRows(dialog);
        selected = SelectedRow(dialog);
        velm::test::press_button(dialog, IDOK);
    });
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"ＶＥＬＭ ２２", L"VELM 21 first", L"VELM 21 second", L"VELM 20"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog_.GetSelectedVersion(), 22);
}

TEST_F(VersionDialog, DoubleClickChoosesTheClickedRow) {
    const INT_PTR result = Run([](HWND dialog) {
        // In the sorted list (22, 21 first, 21 second, 20), row 3 is version 20.
        SelectRow(dialog, 3);
        DoubleClick(dialog);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog_.GetSelectedVersion(), 20);
}

TEST_F(VersionDialog, NothingSelectedShowsTheBoxAndStaysOpen) {
    // Runs the same checks twice, once confirming with OK and once with a double click.
    for (const bool byDoubleClick : {false, true}) {
        std::optional<velm::test::message_box> box;
        HWND owner = nullptr;
        HWND shownDialog = nullptr;
        bool stillOpen = false;
        const INT_PTR result = Run([&](HWND dialog) {
            shownDialog = dialog;
            SelectRow(dialog, -1);
            if (byDoubleClick) {
                DoubleClick(dialog);
            } else {
                velm::test::press_button(dialog, IDOK);
            }
            const auto window = velm::test::wait_for_box_over(dialog, kInstallerTitle);
            // If no box appears, the callback returns without closing the dialog, and the ASSERT
            // on box below reports the failure.
            if (!window) {
                return;
            }
            box = velm::test::read_message_box(*window);
            owner = GetWindow(*window, GW_OWNER);
            velm::test::dismiss_message_box(*window);
            velm::test::wait_until_closed(*window);
            stillOpen = IsWindowVisible(dialog) != FALSE;
            // Row 1 is "VELM 21 first", so the run ends with version 21 chosen.
            SelectRow(dialog, 1);
            velm::test::press_button(dialog, IDOK);
        });
        ASSERT_TRUE(box) << "no box; double click: " << byDoubleClick;
        EXPECT_EQ(box->text, L"項目が選択されていません。");
        EXPECT_EQ(box->title, L"VELM辞書インストールツール");
        EXPECT_EQ(box->buttons, std::vector<std::wstring>{L"OK"});
        EXPECT_FALSE(box->shows_icon);
        EXPECT_EQ(owner, shownDialog);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog_.GetSelectedVersion(), 21);
    }
}

TEST_F(VersionDialog, CancelAndTheCloseBoxChooseNothing) {
    EXPECT_EQ(Run([](HWND dialog) { velm::test::press_button(dialog, IDCANCEL); }), IDCANCEL);
    EXPECT_EQ(Run([](HWND dialog) { velm::test::close_window(dialog); }), IDCANCEL);
    // Both runs use the same dialog_, so the version stays -1 after Cancel and after the close
    // box.
    EXPECT_EQ(dialog_.GetSelectedVersion(), -1);
}

TEST(VersionDialogNames, DisplayNamesAreReadUpToSixtyFourBytes) {
    char full[64];
    // All 64 bytes are 'n', so the expected row of 64 characters shows that the dialog reads at
    // most 64 bytes of the name.
    std::fill(std::begin(full), std::end(full), 'n');  // no terminator inside the field
    CVerSelectDlg dialog;
    dialog.AddVersion(21, full);
    dialog.AddVersion(20, "");
    std::vector<std::wstring> rows;
    drive_modal(kInstallerTitle, [&] { return dialog.DoModal(); },
                [&](HWND window) {
                    rows = ListRows(window);
                    velm::test::press_button(window, IDCANCEL);
                });
    // The empty name still produces its own row. Version 21 sorts above version 20.
    EXPECT_EQ(rows, (std::vector<std::wstring>{std::wstring(64, L'n'), L""}));
}

TEST(VersionDialogTemplate, ControlsCaptionAndFrame) {
    CVerSelectDlg dialog;
    // Adds 22 rows, versions 18 to 39.
    for (int v = 18; v < 40; ++v) {  // enough rows for the scroll bar to show
        dialog.AddVersion(v, "VELM");
    }
    drive_modal(kInstallerTitle, [&] { return dialog.DoModal(); }, [](HWND window) {
        const velm::test::control_layout layouts[] = {
            {218, L"Static", nullptr, {8, 8, 20, 20}, SS_ICON, 0, false},
            {IDC_VERSION_LIST, L"ListBox", L"", {8, 48, 170, 91},
             LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, LBS_SORT, true},
            {IDOK, L"Button", L"OK", {58, 147, 58, 16}, WS_VISIBLE, WS_DISABLED, false},
            {IDCANCEL, L"Button", L"キャンセル", {120, 147, 58, 16}, WS_VISIBLE, WS_DISABLED, false},
        };
        velm::test::expect_controls(window, layouts, std::size(layouts));
        // The low word of DM_GETDEFID is the id of the default push button.
        EXPECT_EQ(LOWORD(SendMessageW(window, DM_GETDEFID, 0, 0)), IDOK);
        velm::test::expect_dialog_font(window, L"ＭＳ Ｐゴシック", 9);
        velm::test::expect_client_size(window, 186, 171);
        const auto exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
        EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
        const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
        // All three frame bits must be set; having only some of them fails the check.
        EXPECT_EQ(style & (WS_SYSMENU | WS_CAPTION | DS_MODALFRAME),
                  static_cast<DWORD>(WS_SYSMENU | WS_CAPTION | DS_MODALFRAME));
        // The labels, in window order.
        const velm::test::control_layout labels[] = {
            {-1, L"Static", L"インストールするVELMのバージョンを選択して", {30, 9, 149, 8}, WS_VISIBLE,
             SS_TYPEMASK, false},
            {-1, L"Static", L"[OK]をクリックしてください。", {30, 19, 101, 8}, WS_VISIBLE, SS_TYPEMASK, false},
            {-1, L"Static", L"インストール可能なVELMの一覧(&L)", {8, 38, 152, 8}, WS_VISIBLE, SS_TYPEMASK, false},
        };
        // The labels have no id (-1), so they are matched by their order among the windows.
        velm::test::expect_unnamed_controls(window, labels, std::size(labels));
        velm::test::press_button(window, IDCANCEL);
    });
}

}  // namespace
