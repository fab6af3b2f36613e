// toolmutex.exe MUTEX_NAME EVENT_BASE
// Creates the named mutex, sets the event EVENT_BASE_ready, and holds the mutex until the
// event EVENT_BASE_release is set (at most ten minutes).
#include "velm/unique_resource.h"

#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    if (__argc < 3) {
        return 2;
    }
    const std::wstring name = __wargv[1];
    const std::wstring base = __wargv[2];
    const velm::unique_handle mutex(CreateMutexW(nullptr, FALSE, name.c_str()));
    if (!mutex) {
        return 1;
    }
    const velm::unique_handle release(CreateEventW(nullptr, TRUE, FALSE, (base + L"_release").c_str()));
    if (const velm::unique_handle ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, (base + L"_ready").c_str()));
        ready) {
        SetEvent(ready.get());
    }
    WaitForSingleObject(release.get(), 600000);
    return 0;
}
