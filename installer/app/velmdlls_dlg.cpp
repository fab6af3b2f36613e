/*
 * Loads the main-frame icon from the dialog's instance once, sets it as both the big and the small
 * window icon, and hands every message to AnswerIconDialogMessage, which decides whether it was
 * answered.
 */
#include "velmdlls_dlg.h"

#include "main_dialog_ids.h"
#include "minimised_icon.h"

CVelmdllsDlg::CVelmdllsDlg(HINSTANCE instance)
    : CDialog(IDD_VELMDLLS_DIALOG, nullptr, instance),
      icon_(LoadIconW(this->instance(), MAKEINTRESOURCEW(IDR_MAINFRAME))) {}

BOOL CVelmdllsDlg::OnInitDialog() {
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    return TRUE;
}

BOOL CVelmdllsDlg::OnMessage(UINT message, WPARAM, LPARAM, LRESULT* result) {
    return AnswerIconDialogMessage(m_hWnd, icon_, message, result) ? TRUE : FALSE;
}
