/*
 * Shows the versions handed to AddVersion in a list, newest first, and returns the one picked.
 * AddVersion keeps candidates_ in descending order, and ChooseSelectedRow reads the selected list
 * row back as an index into candidates_; OK and a double click both end there.
 */
#include "ver_select_dlg.h"

#include "message_catalogue.h"
#include "version_dialog_ids.h"

#include "velm/text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kDisplayNameBytes = 64;

}  // namespace

CVerSelectDlg::CVerSelectDlg() : CDialog(IDD_VERSION_DIALOG) {}

void CVerSelectDlg::AddVersion(int version, const char* displayName) {
    // A name is read for at most 64 bytes even without a terminator; a null name becomes empty.
    const size_t length = displayName ? strnlen(displayName, kDisplayNameBytes) : 0;
    // Inserting before the first smaller version keeps descending order and puts an equal version
    // after the earlier one: adding 20, 25, 20 gives 25, 20, 20.
    const auto before = std::find_if(candidates_.begin(), candidates_.end(),
                                     [version](const Candidate& c) { return c.version < version; });
    candidates_.insert(before, Candidate{version, std::string(displayName ? displayName : "", length)});
}

BOOL CVerSelectDlg::OnInitDialog() {
    HWND list = GetDlgItem(IDC_VERSION_LIST);
    for (const Candidate& candidate : candidates_) {
        const std::wstring name = velm::widen(candidate.displayName, velm::cp_ansi);
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    ::SendMessageW(list, LB_SETCURSEL, 0, 0);
    return TRUE;
}

void CVerSelectDlg::ChooseSelectedRow() {
    const LRESULT row = ::SendMessageW(GetDlgItem(IDC_VERSION_LIST), LB_GETCURSEL, 0, 0);
    // With no row selected LB_GETCURSEL gives LB_ERR; the user is told and the dialog stays open.
    if (row == LB_ERR || row < 0 || static_cast<size_t>(row) >= candidates_.size()) {
        ::MessageBoxW(m_hWnd, kNothingSelected, kInstallerTitle, MB_OK);
        return;
    }
    selectedVersion_ = candidates_[static_cast<size_t>(row)].version;
    EndDialog(IDOK);
}

void CVerSelectDlg::OnOK() { ChooseSelectedRow(); }

BOOL CVerSelectDlg::OnCommand(int id, int code, HWND) {
    if (id == IDC_VERSION_LIST && code == LBN_DBLCLK) {
        ChooseSelectedRow();
        return TRUE;
    }
    return FALSE;
}

BOOL CVerSelectDlg::OnMessage(UINT message, WPARAM, LPARAM, LRESULT*) {
    return message == WM_HELP || message == WM_CONTEXTMENU;  // neither help nor a menu
}
