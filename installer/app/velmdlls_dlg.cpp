#include "velmdlls_dlg.h"

#include "main_dialog_ids.h"

CVelmdllsDlg::CVelmdllsDlg(HINSTANCE instance)
    : CDialog(IDD_VELMDLLS_DIALOG, nullptr, instance),
      icon_(LoadIconW(this->instance(), MAKEINTRESOURCEW(IDR_MAINFRAME))) {}

BOOL CVelmdllsDlg::OnInitDialog() {
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    return TRUE;
}

void CVelmdllsDlg::PaintMinimised() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(m_hWnd, &client);
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, icon_);
    EndPaint(m_hWnd, &paint);
}

BOOL CVelmdllsDlg::OnMessage(UINT message, WPARAM, LPARAM, LRESULT* result) {
    switch (message) {
    case WM_PAINT:
        if (!IsIconic(m_hWnd)) {
            return FALSE;
        }
        PaintMinimised();
        return TRUE;
    case WM_QUERYDRAGICON:
        *result = reinterpret_cast<LRESULT>(icon_);
        return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU:
        return TRUE;  // the hidden window offers neither help nor a context menu
    default:
        return FALSE;
    }
}
