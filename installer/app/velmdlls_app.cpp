#include "velmdlls_app.h"

#include "main_driver.h"
#include "message_list.h"
#include "notification.h"
#include "run_settings.h"
#include "velm_mutex.h"
#include "velmdlls_dlg.h"

#include <windows.h>
#include <commctrl.h>

#include <clocale>
#include <cstdlib>

namespace {

constexpr wchar_t kInstanceMutex[] = L"VELM_LOCALSETUPTOOL_MUTEX_NAME";
constexpr wchar_t kDownloadToolMutex[] = L"VELM_DOWNLOAD_TOOL_MUTEX_NAME";
// Download tools of earlier versions, newest first; they live in the private namespace.
constexpr const wchar_t* kVersionedDownloadToolMutexes[] = {
    L"VELM21_DOWNLOAD_TOOL_MUTEX_NAME", L"VELM20_DOWNLOAD_TOOL_MUTEX_NAME",
    L"VELM19_DOWNLOAD_TOOL_MUTEX_NAME", L"VELM18_DOWNLOAD_TOOL_MUTEX_NAME"};

bool DownloadToolRunning() {
    CVelmMutexW probe;
    if (probe.Open(kDownloadToolMutex, false)) {
        return true;
    }
    for (const wchar_t* name : kVersionedDownloadToolMutexes) {
        if (probe.Open(name, true)) {
            return true;
        }
    }
    return false;
}

void InitialiseRuntime() {
    // Libraries loaded later by name must not come from the current directory; the
    // program's own folder and the system folders stay in the search order.
    SetDllDirectoryW(L"");
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    InitCommonControls();
    _wsetlocale(LC_ALL, L"");
}

}  // namespace

int& StoredExitCode() {
    static int exitCode = 0;
    return exitCode;
}

bool EnterSingleInstance(CVelmMutexW& instanceMutex) {
    CVelmMutexW other;
    if (other.Open(kInstanceMutex, false)) {
        other.Close();
        ShowMessageNow(message_code::installer_running);
        return false;
    }
    if (DownloadToolRunning()) {
        ShowMessageNow(message_code::download_tool_running);
        return false;
    }
    if (!instanceMutex.Create(kInstanceMutex, false)) {
        ShowMessageNow(message_code::install_failed);
        return false;
    }
    return true;
}

CVelmdllsApp::CVelmdllsApp(const Roads& roads, std::optional<std::vector<std::wstring>> arguments,
                           HINSTANCE resources)
    : roads_(roads), arguments_(std::move(arguments)), resources_(resources) {}

int CVelmdllsApp::RunWithArguments() {
    if (!arguments_) {
        return RunMain(__argc, __wargv, roads_);
    }
    std::vector<const wchar_t*> argv;
    for (const auto& argument : *arguments_) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);
    return RunMain(static_cast<int>(arguments_->size()), argv.data(), roads_);
}

void CVelmdllsApp::RunGuarded() {
    try {
        StoredExitCode() = ReportOutcome(RunWithArguments());
    } catch (...) {
        // A run that breaks off has failed whatever it recorded: the caller must not read
        // success from it, and the user sees the general failure message.
        try {
            ClearMessages();
            GetRunSettings().finalMessageSuppressed = false;
            StoredExitCode() = ReportOutcome(1);
        } catch (...) {
            StoredExitCode() = 1;
        }
    }
}

BOOL CVelmdllsApp::InitInstance() {
    InitialiseRuntime();
    CWinApp::InitInstance();
    CVelmdllsDlg mainDialog(resources_);
    mainDialog.Create(nullptr);
    m_pMainWnd = &mainDialog;
    {
        CVelmMutexW instanceMutex;
        if (EnterSingleInstance(instanceMutex)) {
            RunGuarded();
        }
    }
    ClearMessages();
    mainDialog.DestroyWindow();
    m_pMainWnd = nullptr;
    return FALSE;
}

int CVelmdllsApp::ExitInstance() {
    CWinApp::ExitInstance();
    return StoredExitCode();
}
