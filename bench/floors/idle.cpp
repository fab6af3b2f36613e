// The floor of LEXINST.EXE's start-up: a Windows program that does nothing, built with the
// same toolchain and flags, carrying the installer's manifest and importing the same
// system libraries, so that loading and starting it costs what any such program costs.
// run.sh compares both import lists before it times them.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <shlwapi.h>

// One entry point of each library the installer imports keeps that library in the
// import table; none of them is called.
extern "C" const void* const volatile bench_idle_imports[] = {
    reinterpret_cast<const void*>(&::GetTickCount),          // kernel32
    reinterpret_cast<const void*>(&::IsWindow),              // user32
    reinterpret_cast<const void*>(&::RegCloseKey),           // advapi32
    reinterpret_cast<const void*>(&::SHGetFolderPathW),      // shell32
    reinterpret_cast<const void*>(&::PathFileExistsW),       // shlwapi
    reinterpret_cast<const void*>(&::InitCommonControlsEx),  // comctl32
};

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return bench_idle_imports[0] ? 0 : 1;
}
