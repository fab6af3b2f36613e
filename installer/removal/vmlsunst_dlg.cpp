/*
 * Runs the removal dialog. OnInitDialog loads the product records, shows one list row per record
 * with the record's index as its item data, and sorts the rows by date. OK or a double click on a
 * row goes through StartRemoval into RemoveSelected. RemoveSelected asks first, disables the
 * controls and takes the product out through TakeOut. It then either rebuilds the list from the
 * remaining records or, after the last one, uninstalls the removal tool and closes the dialog.
 * sort_ keeps the last column and direction, so a rebuilt list keeps its order.
 */
#include "vmlsunst_dlg.h"

#include "main_dialog_ids.h"
#include "minimised_icon.h"
#include "product_record_store.h"
#include "removal_dialog_ids.h"
#include "removal_messages.h"
#include "removal_procedure.h"

#include "message_catalogue.h"

#include <commctrl.h>

#include <string>

namespace {

constexpr int kNameColumnWidth = 330;
constexpr int kDateColumnWidth = 110;

// One removal at a time in the whole process: while the boxes of a removal are open,
// the dialog still takes clicks.
bool g_removalRunning = false;

// Sets the flag for one removal's lifetime; the destructor clears it on every return path of
// RemoveSelected.
class RemovalRunning {
public:
    RemovalRunning() { g_removalRunning = true; }
    ~RemovalRunning() { g_removalRunning = false; }
    RemovalRunning(const RemovalRunning&) = delete;
    RemovalRunning& operator=(const RemovalRunning&) = delete;
};

// Handed by address as the sort's LPARAM; it lives on SortBy's stack, which lasts because
// ListView_SortItems returns only after sorting.
struct SortOrder {
    const ProductRecordList* records;
    record_column column;
    bool ascending;
};

const std::wstring& ColumnText(const ProductRecord& record, record_column column) {
    return column == record_column::name ? record.productName : record.date;
}

// Rows carry their record's index; texts are compared by UTF-16 code units.
int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM order) noexcept {
    const auto& sort = *reinterpret_cast<const SortOrder*>(order);
    const auto& records = *sort.records;
    const auto a = static_cast<size_t>(first);
    const auto b = static_cast<size_t>(second);
    // An index outside records_ compares equal instead of reading past the vector.
    if (a >= records.size() || b >= records.size()) {
        return 0;
    }
    const int compared = ColumnText(records[a], sort.column)
                             .compare(ColumnText(records[b], sort.column));
    // Reduces any compare result to -1, 0 or 1, so negating it for descending order cannot
    // overflow: "a" against "b" gives -1 ascending, 1 descending.
    const int sign = (compared > 0) - (compared < 0);
    return sort.ascending ? sign : -sign;
}

}  // namespace

CVmlsunstDlg::CVmlsunstDlg()
    : CDialog(IDD_REMOVAL_DIALOG),
      icon_(::LoadIconW(instance(), MAKEINTRESOURCEW(IDR_MAINFRAME))) {}

CVmlsunstDlg::~CVmlsunstDlg() = default;

void CVmlsunstDlg::DoDataExchange() { list_ = GetDlgItem(IDC_REMOVAL_LIST); }

BOOL CVmlsunstDlg::OnInitDialog() {
    DoDataExchange();
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    InsertColumns();
    AttachRowHeightImages();

    // The cancel is only posted: the dialog closes after OnInitDialog returns, so the steps below
    // still run on whatever records_ holds.
    if (!LoadProductRecords(records_)) {
        ShowRemovalMessage(m_hWnd, removal_message::records_unreadable);
        PostCancel();
    }
    if (records_.empty()) {
        ShowRemovalMessage(m_hWnd, removal_message::nothing_installed);
        PostCancel();
    }
    FillList();
    // The first order is by date, in the direction sort_ hands out for that column, just as for a
    // header click.
    SortBy(record_column::date, sort_.TakeNextSort(record_column::date));
    SelectRow(0);
    return FALSE;  // the focus is where SelectRow put it
}

void CVmlsunstDlg::InsertColumns() {
    const struct {
        const wchar_t* title;
        int width;
    } columns[] = {{L"製品名", kNameColumnWidth}, {L"インストール日", kDateColumnWidth}};
    // Subitem 0 holds the name and 1 the date; OnNotify casts these numbers straight to
    // record_column.
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNW column = {};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = columns[i].width;
        column.pszText = const_cast<wchar_t*>(columns[i].title);
        column.iSubItem = i;
        ListView_InsertColumn(list_, i, &column);
    }
}

// An empty state image list 16 pixels high gives the rows their height. The list view
// destroys its image lists with itself (it does not share them), so it owns this one.
void CVmlsunstDlg::AttachRowHeightImages() {
    HIMAGELIST images = ImageList_Create(1, 16, ILC_COLOR, 0, 1);
    if (images) {
        ListView_SetImageList(list_, images, LVSIL_STATE);
    }
}

void CVmlsunstDlg::FillList() {
    // Rows are inserted in record order and then sorted, so a row's position says nothing; its
    // lParam is what leads back to the record, e.g. row 0 may carry index 4.
    for (size_t i = 0; i < records_.size(); ++i) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<wchar_t*>(records_[i].productName.c_str());
        item.lParam = static_cast<LPARAM>(i);
        const int row = ListView_InsertItem(list_, &item);
        // When the insert fails, there is no row to give the date text.
        if (row >= 0) {
            ListView_SetItemText(list_, row, 1, const_cast<wchar_t*>(records_[i].date.c_str()));
        }
    }
}

void CVmlsunstDlg::SortBy(record_column column, bool ascending) {
    SortOrder order{&records_, column, ascending};
    // The list view passes each row's lParam, not its position, to CompareRows.
    ListView_SortItems(list_, CompareRows, reinterpret_cast<LPARAM>(&order));
}

void CVmlsunstDlg::SelectRow(int row) {
    const UINT state = LVIS_SELECTED | LVIS_FOCUSED;
    ListView_SetItemState(list_, row, state, state);
    ListView_EnsureVisible(list_, row, FALSE);
}

std::optional<int> CVmlsunstDlg::SelectedRow() const {
    // Starting from -1 searches from the first row.
    const int row = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
    if (row < 0) {
        return std::nullopt;
    }
    return row;
}

std::optional<size_t> CVmlsunstDlg::RecordIndexOf(int row) const {
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    // A row that cannot be read, or whose lParam lies outside records_, yields no index.
    if (!ListView_GetItem(list_, &item) || item.lParam < 0 ||
        static_cast<size_t>(item.lParam) >= records_.size()) {
        return std::nullopt;
    }
    return static_cast<size_t>(item.lParam);
}

void CVmlsunstDlg::EnableControls(bool enable) {
    ::EnableWindow(GetDlgItem(IDOK), enable);
    ::EnableWindow(GetDlgItem(IDCANCEL), enable);
    ::EnableWindow(list_, enable);
}

// Posts a click on Cancel, so closing goes through the dialog's usual cancel handling after the
// current message is done.
void CVmlsunstDlg::PostCancel() {
    ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(IDCANCEL)));
}

// OK does not need a selection, so RemoveSelected can tell the user that nothing is selected; a
// double click passes true and stays silent instead.
void CVmlsunstDlg::OnOK() { StartRemoval(false); }

void CVmlsunstDlg::StartRemoval(bool needsSelection) {
    // The message boxes of a running removal still dispatch clicks here; this check keeps a second
    // removal from starting inside the first.
    if (g_removalRunning || (needsSelection && !SelectedRow())) {
        return;
    }
    RemovalRunning running;
    RemoveSelected();
}

void CVmlsunstDlg::RemoveSelected() {
    const auto row = SelectedRow();
    if (!row) {
        ShowRemovalMessage(m_hWnd, removal_message::nothing_selected);
        return;
    }
    const auto index = RecordIndexOf(*row);
    if (!index) {
        ShowRemovalMessage(m_hWnd, removal_message::records_unreadable);
        return;
    }
    if (!ConfirmRemoval(records_[*index])) {
        return;
    }
    // Every failure path below enables the controls again before showing its message.
    EnableControls(false);
    if (const auto failure = TakeOut(*index)) {
        EnableControls(true);
        ShowRemovalMessage(m_hWnd, *failure);
        return;
    }
    // While records remain, the tool stays installed; only after the last product is gone is the
    // removal tool itself uninstalled.
    if (!records_.empty()) {
        ShowRemainingRecords(*row);
        return;
    }
    if (!UninstallRemovalTool()) {
        EnableControls(true);
        ShowRemovalMessage(m_hWnd, removal_message::tool_not_removed);
        return;
    }
    ListView_DeleteAllItems(list_);
    EnableControls(true);
    ShowRemovalMessage(m_hWnd, removal_message::removal_done);
    // The dialog closes once the user has seen the message.
    PostCancel();
}

bool CVmlsunstDlg::ConfirmRemoval(const ProductRecord& record) {
    const std::wstring question =
        L"次の製品を削除します。よろしいですか？\n\n" + record.productName + L"\n";
    // MB_DEFBUTTON2 makes No the default, so pressing Enter declines.
    return ::MessageBoxW(m_hWnd, question.c_str(), kRemovalTitle,
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// A product whose online-update registration stays keeps its record, so that a later
// removal can try again.
std::optional<removal_message> CVmlsunstDlg::TakeOut(size_t index) {
    const ProductRecord& record = records_[index];
    // The order is product, input-method notice, update registration, then record; any failure
    // before the last step leaves the record in records_ and in the list.
    if (!RemoveProduct(record)) {
        return removal_message::not_removed;
    }
    NotifyInputMethod();
    if (!record.onlineUpdateNames.empty() && !UnregisterOnlineUpdate(record)) {
        return removal_message::not_removed;
    }
    // A DUS key kept for other content than records is no failure of this removal.
    if (RemoveProductRecord(records_, index) == record_removal::failed) {
        return removal_message::record_not_deleted;
    }
    return std::nullopt;
}

void CVmlsunstDlg::ShowRemainingRecords(int removedRow) {
    // The list is rebuilt rather than one row deleted: each row's lParam must match a record's
    // index in records_ as it stands after the removal.
    ListView_DeleteAllItems(list_);
    FillList();
    SortBy(sort_.LastColumn(), sort_.LastAscending());
    // The selection goes to the position above the removed row, or to the first row: a removed row
    // 3 selects row 2, and a removed row 0 selects row 0.
    SelectRow(removedRow > 0 ? removedRow - 1 : 0);
    EnableControls(true);
    ShowRemovalMessage(m_hWnd, removal_message::removal_done);
    ::SetFocus(list_);
}

BOOL CVmlsunstDlg::OnNotify(NMHDR* header, LRESULT* result) {
    // Notifications from any other control go to default handling.
    if (header->idFrom != IDC_REMOVAL_LIST) {
        return FALSE;
    }
    switch (header->code) {
    case LVN_COLUMNCLICK: {
        const int clicked = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
        // Only the two inserted columns sort; any other subitem goes to default handling.
        if (clicked != 0 && clicked != 1) {
            return FALSE;
        }
        const auto column = static_cast<record_column>(clicked);
        SortBy(column, sort_.TakeNextSort(column));
        *result = 0;
        return TRUE;
    }
    // A double click beside the rows leaves no selection and then does nothing.
    case NM_DBLCLK:
        StartRemoval(true);
        *result = 0;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CVmlsunstDlg::OnMessage(UINT message, WPARAM, LPARAM, LRESULT* result) {
    // Every other message goes to AnswerIconDialogMessage with the dialog's icon; TRUE only when
    // it answered.
    return AnswerIconDialogMessage(m_hWnd, icon_, message, result) ? TRUE : FALSE;
}
