#include "license_dlg.h"

#include "file_access.h"
#include "license_dialog_ids.h"
#include "message_list.h"
#include "run_settings.h"

CLicenseDlg::CLicenseDlg() : CDialog(IDD_LICENSE_DIALOG) {}

bool CLicenseDlg::SetLicenseFile(const std::wstring& path) {
    if (path.empty() || path.size() > kMaxPathChars) {
        licenseFile_.clear();
        return false;
    }
    licenseFile_ = path;
    return true;
}

// The whole text, line ends kept, whatever the length of its lines: the user is asked to
// accept all of it, so all of it is shown, or nothing is offered for acceptance at all.
// A file that cannot be opened (missing, or in UTF-16 big-endian) shows an empty box.
bool CLicenseDlg::LoadAgreement() {
    std::wstring().swap(agreement_);
    CFileAccess file;
    if (licenseFile_.empty() || !file.Open(licenseFile_, false)) {
        return true;
    }
    if (file.GetSize() > kMaxAgreementBytes) {
        RecordMessage(message_code::agreement_missing);
        return false;
    }
    switch (file.ReadRest(agreement_)) {
    case CFileAccess::ReadRestResult::kRead:
        return true;
    case CFileAccess::ReadRestResult::kOutOfMemory:
        RecordMessage(message_code::resources);
        return false;
    case CFileAccess::ReadRestResult::kReadFailed:
        break;
    }
    RecordMessage(message_code::agreement_missing);
    return false;
}

INT_PTR CLicenseDlg::DoModal() {
    firstPaintDone_ = false;
    if (!LoadAgreement()) {
        return -1;
    }
    const INT_PTR result = CDialog::DoModal();
    std::wstring().swap(agreement_);
    if (result == -1) {
        // The dialog could not be created, or its box could not take the whole text.
        RecordMessage(message_code::resources);
    }
    return result;
}

// The box keeps its own copy of the text, so ours goes once the box has it. A box that
// could not take all of it must not be offered for acceptance.
BOOL CLicenseDlg::OnInitDialog() {
    HWND box = GetDlgItem(IDC_LICENSE_TEXT);
    const bool shown = ::SetWindowTextW(box, agreement_.c_str()) &&
                       static_cast<size_t>(::GetWindowTextLengthW(box)) == agreement_.size();
    std::wstring().swap(agreement_);
    if (!shown) {
        EndDialog(-1);
    }
    return TRUE;
}

// The text box takes the focus first and then shows its whole text selected, scrolled
// to the caret; the reader should instead see the beginning with nothing selected.
void CLicenseDlg::ShowFromTheTop() {
    HWND text = GetDlgItem(IDC_LICENSE_TEXT);
    ::SendMessageW(text, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    ::SendMessageW(text, EM_SCROLLCARET, 0, 0);
    ::SendMessageW(text, EM_SETSEL, 0, 0);
    ::SendMessageW(text, EM_SCROLLCARET, 0, 0);
}

BOOL CLicenseDlg::OnMessage(UINT message, WPARAM, LPARAM, LRESULT*) {
    switch (message) {
    case WM_PAINT:
        if (!firstPaintDone_ && !::IsIconic(m_hWnd)) {
            firstPaintDone_ = true;
            ShowFromTheTop();
        }
        return FALSE;  // painted as usual
    case WM_HELP:
    case WM_CONTEXTMENU:
        return TRUE;  // no help and no context menu
    default:
        return FALSE;
    }
}
