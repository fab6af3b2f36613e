// VMFSVR34.EXE TOKEN
// The file access broker stand-in. It runs only when its launch token proves that a
// process of the family started it; that process is its first client. It then serves the
// wire protocol from its message window until the window is closed, and records every
// request and its reply in "hostcalls.log" next to itself.
#include "broker_server.h"
#include "velm/file_proxy/broker_wire.h"
#include "velm/file_proxy/launch_token.h"
#include "velm/host/standin_record.h"

#include <windows.h>

#include <ctime>
#include <exception>
#include <string>

namespace {

namespace w = velm_file_proxy::wire;

velm::host::broker::server* the_server = nullptr;

LRESULT CALLBACK broker_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const bool request = message == WM_COPYDATA || message == w::register_client ||
                         (message >= w::end_connection && message <= w::create_directory);
    if (request) {
        // Nothing may leave a window procedure: a fault becomes a refusal.
        LRESULT reply = ERROR_INVALID_PARAMETER;
        try {
            reply = the_server->handle(message, wparam, lparam);
        } catch (...) {
        }
        velm::host::record_call(nullptr, "broker " + std::to_string(message) + " -> " +
                                             std::to_string(reply));
        return reply;
    }
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const auto proof = __argc >= 2 ? velm_file_proxy::launch_token::verify(
                                         __wargv[1], static_cast<std::uint32_t>(std::time(nullptr)))
                                   : std::nullopt;
    if (!proof) {
        velm::host::record_call(nullptr, "broker refused launch token");
        return 1;
    }
    velm::host::broker::server server;
    server.register_process(proof->process_id);
    the_server = &server;

    WNDCLASSW window_class{};
    window_class.lpfnWndProc = broker_window_proc;
    window_class.hInstance = instance;
    window_class.lpszClassName = w::window_class;
    if (!::RegisterClassW(&window_class)) {
        return 2;
    }
    const HWND window = ::CreateWindowW(w::window_class, w::window_title, WS_OVERLAPPED, 0, 0, 0,
                                        0, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 2;
    }
    velm::host::record_call(nullptr, "broker started");
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
