/*
 * Drives an application's lifetime: Run calls InitInstance, runs the message loop only when that
 * succeeds, and returns ExitInstance's value, which by default is the loop's exit code.
 */
#include "velm/ui/win_app.h"

#include "velm/ui/dialog.h"

namespace velm::ui {

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return loop_exit_code_; }

int CWinApp::Run() {
    if (InitInstance()) {
        MSG message;
        // GetMessageW returns 0 for WM_QUIT, which ends the loop.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // The main window is looked up for each message because it may be destroyed or
            // replaced during the run; IsDialogMessageW gives it Tab, Enter and Escape handling.
            HWND main = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
            if (!main || !IsDialogMessageW(main, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        // WM_QUIT's wParam carries the code that was given to PostQuitMessage.
        loop_exit_code_ = static_cast<int>(message.wParam);
    }
    return ExitInstance();
}

}  // namespace velm::ui
