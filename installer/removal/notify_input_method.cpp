// Telling the running input method that dictionary files are going: through the input
// context of a hidden window of our own, then through VELM's runtime library.
#include "removal_procedure.h"

#include "active_velm.h"
#include "text_service_route.h"

#include "velm/paths/folders.h"
#include "velm/unique_resource.h"

#include <imm.h>

namespace {

constexpr wchar_t dummy_window_class[] = L"VMLSUNST_DUMMY_WND";
// The runtime library's export that makes VELM reload its dictionary settings.
constexpr WORD runtime_notification_ordinal = 72;

using runtime_notification_fn = int(WINAPI*)();

// A second call finds the class already registered and still creates a window. Without WS_VISIBLE
// and with zero size, the popup never appears; it exists only to supply an input context.
velm::unique_window CreateDummyWindow() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = dummy_window_class;
    if (!::RegisterClassW(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return velm::unique_window();
    }
    return velm::unique_window(::CreateWindowExW(0, dummy_window_class, L"", WS_POPUP, 0, 0, 0,
                                                 0, nullptr, nullptr,
                                                 windowClass.hInstance, nullptr));
}

// Focus moves to the hidden window before its context is fetched. The context is released after
// the escape whatever the escape returned.
void EscapeThroughInputMethod(HWND window, HKL layout) {
    ::SetFocus(window);
    const HIMC context = ::ImmGetContext(window);
    ::ImmEscapeW(layout, context, release_dictionaries_command, nullptr);
    ::ImmReleaseContext(window, context);
}

// Returns 0 when no folder is registered under "VELM" plus the version, when the DLL cannot be
// loaded, or when it lacks the ordinal; otherwise it returns whatever the notification returns.
// For example, version 21 loads VELM21RT.DLL from the folder registered as VELM21.
int CallRuntimeLibrary(int version) {
    const std::wstring version_text = std::to_wstring(version);
    velm::paths::VelmFilePath path;
    if (velm::paths::find_registered_folder(L"VELM" + version_text, path) == 0) {
        return 0;
    }
    path.append_component(L"VELM" + version_text + L"RT.DLL");
    const velm::unique_module runtime(::LoadLibraryW(path.c_str()));
    const auto notify = reinterpret_cast<runtime_notification_fn>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(runtime.get(), MAKEINTRESOURCEA(runtime_notification_ordinal))));
    return runtime && notify ? notify() : 0;
}

}  // namespace

// Returns 1 when no hidden window can be created or no version of 21 or later owns the layout in
// use; otherwise it returns the runtime library's result. The window belongs to the inner block,
// so it is destroyed before the runtime library is called.
int NotifyInputMethod() {
    std::optional<ActiveVelm> active;
    {
        const velm::unique_window window = CreateDummyWindow();
        if (!window) {
            return 1;
        }
        active = FindActiveVelm();
        // A found version with a null layout gets no input-method message, but it still receives
        // the runtime notification below.
        if (active && active->layout != nullptr) {
            if (VelmRunsAsTextService()) {
                SendThroughTextService(window.get());
            } else {
                EscapeThroughInputMethod(window.get(), active->layout);
            }
        }
    }
    return active ? CallRuntimeLibrary(active->version) : 1;
}
