// The application object: the program's run happens in InitInstance; when that returns
// FALSE there is no message loop, and ExitInstance's value becomes the exit code.
#pragma once

#include <windows.h>

namespace velm::ui {

class CDialog;

class CWinApp {
public:
    CWinApp() = default;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp() = default;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    // The application's main window for the duration of the run (may be hidden).
    CDialog* m_pMainWnd = nullptr;

    // Runs the application: InitInstance, the message loop when it returned TRUE, then
    // ExitInstance. Returns the process exit code.
    int Run();

private:
    int loop_exit_code_ = 0;
};

}  // namespace velm::ui
