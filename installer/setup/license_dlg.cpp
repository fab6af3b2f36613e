#include "license_dlg.h"

#include "file_access.h"
#include "license_dialog_ids.h"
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
// accept all of it, so all of it is shown. A file that cannot be opened (missing, or in
// UTF-16 big-endian) shows nothing.
std::wstring CLicenseDlg::ReadAgreement() const {
    CFileAccess file;
    std::wstring text;
    if (licenseFile_.empty() || !file.Open(licenseFile_, false) || !file.ReadRest(text)) {
        return {};
    }
    return text;
}

BOOL CLicenseDlg::OnInitDialog() {
    ::SetDlgItemTextW(m_hWnd, IDC_LICENSE_TEXT, ReadAgreement().c_str());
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
