/*
 * Finds the broker's window or starts the broker program, and remembers the window once the broker
 * has accepted this process. find_or_start_broker holds a shared named mutex while it rechecks the
 * remembered window, looks for a running broker by class and title, and otherwise starts the
 * program located through two elevation-policy entries, passing it a launch token built from this
 * process's and thread's ids. The started process is waited on until idle, its thread's windows
 * are searched for the broker class, and this process registers with the window found.
 */
#include "broker_locator.h"

#include "server_mutex.h"
#include "velm/file_proxy/broker_wire.h"
#include "velm/file_proxy/launch_token.h"
#include "velm/paths/folders.h"
#include "velm/registry.h"
#include "velm/registry_keys.h"
#include "velm/text_compare.h"
#include "velm/unique_resource.h"

#include <atomic>
#include <ctime>
#include <random>
#include <stdexcept>

namespace velm_file_proxy::detail {
namespace {

namespace w = velm_file_proxy::wire;

// Shared by all threads; set only after a successful registration, so each read checks liveness
// with IsWindow.
std::atomic<HWND> broker_window{nullptr};

// Registers this process with the broker; the window is kept once the broker agreed.
DWORD register_with(HWND window) {
    DWORD_PTR reply = 0;
    if (::SendMessageTimeoutW(window, w::register_client, ::GetCurrentProcessId(), 0, SMTO_BLOCK,
                              w::request_timeout_ms, &reply) == 0) {
        const DWORD error = ::GetLastError();
        return error != 0 ? error : ERROR_TIMEOUT;
    }
    if (reply == 0) {
        // A refusing broker's window is not kept, so the next request tries again.
        broker_window.store(window);
    }
    return static_cast<DWORD>(reply);
}

// AppPath of an elevation-policy entry: a terminated string, one trailing backslash off.
std::optional<std::wstring> app_path(const wchar_t* key_path) {
    const velm::opened_key key = velm::open_key(HKEY_LOCAL_MACHINE, key_path, KEY_READ);
    if (!key.opened()) {
        return std::nullopt;
    }
    const std::optional<velm::raw_value> value =
        velm::read_binary(key.get(), velm::registry_values::app_path);
    // Only a string value counts, and its data must hold a terminator; the text ends at the first
    // one.
    if (!value || value->type != REG_SZ) {
        return std::nullopt;
    }
    std::wstring units = velm::utf16_units(value->bytes);
    const std::size_t end = units.find(L'\0');
    if (end == std::wstring::npos) {
        return std::nullopt;
    }
    units.resize(end);
    if (!units.empty() && units.back() == L'\\') {
        units.pop_back();
    }
    return units;
}

bool same_folder(const std::optional<std::wstring>& a, const std::optional<std::wstring>& b) {
    // An empty first folder never matches, so an empty policy path cannot select a program.
    return a && b && !a->empty() && velm::equal_ignoring_case(*a, *b);
}

launch_token::nonce_bytes new_nonce() {
    // Seeded by the tick count; each byte takes the low four bits of two draws.
    std::minstd_rand generator(::GetTickCount());
    launch_token::nonce_bytes nonce{};
    for (std::uint8_t& byte : nonce) {
        const auto high = static_cast<std::uint8_t>(generator() & 0x0F);
        const auto low = static_cast<std::uint8_t>(generator() & 0x0F);
        byte = static_cast<std::uint8_t>(high << 4 | low);
    }
    return nonce;
}

struct window_search {
    HWND found = nullptr;
};

BOOL CALLBACK match_broker_window(HWND window, LPARAM context) {
    wchar_t name[64] = {};
    if (::GetClassNameW(window, name, 64) > 0 && std::wstring_view(name) == w::window_class) {
        reinterpret_cast<window_search*>(context)->found = window;
        return FALSE;
    }
    return TRUE;
}

DWORD start_broker(const std::wstring& program) {
    std::wstring command_line;
    try {
        const launch_token::bytes token =
            launch_token::make(::GetCurrentProcessId(), ::GetCurrentThreadId(), new_nonce(),
                               static_cast<std::uint32_t>(std::time(nullptr)));
        // The token follows the quoted program path as the only argument.
        command_line = L"\"" + program + L"\" " + launch_token::to_text(token);
    } catch (const std::runtime_error&) {
        return w::invalid_access;  // no digest, no token
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // data() supplies the writable buffer that CreateProcessW requires for the command line.
    if (!::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0,
                          nullptr, nullptr, &startup, &started)) {
        return ::GetLastError();
    }
    const velm::unique_handle process(started.hProcess);
    const velm::unique_handle thread(started.hThread);
    // Waiting until the new process is idle gives its thread time to create its window before the
    // search.
    if (::WaitForInputIdle(process.get(), INFINITE) == WAIT_FAILED) {
        return w::invalid_access;
    }
    window_search search;
    const BOOL completed = ::EnumThreadWindows(started.dwThreadId, match_broker_window,
                                               reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) {
        return register_with(search.found);
    }
    // Reached only when no window matched; an error number set by the enumeration is passed on,
    // otherwise the refusal.
    if (!completed && ::GetLastError() != 0) {
        return ::GetLastError();
    }
    return w::invalid_access;
}

}  // namespace

HWND live_broker_window() {
    const HWND window = broker_window.load();
    return window != nullptr && ::IsWindow(window) ? window : nullptr;
}

std::optional<std::wstring> program_folder_64() {
    const velm::opened_key key = velm::open_key(
        HKEY_LOCAL_MACHINE, velm::registry_keys::velm_folders, KEY_READ | KEY_WOW64_64KEY);
    if (!key.opened()) {
        return std::nullopt;
    }
    std::optional<std::wstring> folder = velm::read_text(key.get(), L"VELM34", 261);
    if (!folder || folder->empty()) {
        return std::nullopt;
    }
    // One trailing backslash is trimmed so the program name is joined with exactly one.
    if (folder->back() == L'\\') {
        folder->pop_back();
    }
    return folder;
}

std::optional<std::wstring> broker_program_path() {
    std::optional<std::wstring> folder;
    // The 64-bit policy entry counts only when it names the registered 64-bit folder; otherwise
    // the 32-bit entry must name the registered program folder.
    if (const auto first = app_path(velm::registry_keys::broker_policy_64);
        same_folder(first, program_folder_64())) {
        folder = first;
    } else if (const auto second = app_path(velm::registry_keys::broker_policy_32)) {
        const velm::paths::VelmFilePath registered =
            velm::paths::folder_of_type(velm::paths::folder_type::velm34_program, false);
        if (same_folder(second, registered.text())) {
            folder = second;
        }
    }
    if (!folder) {
        return std::nullopt;
    }
    return *folder + L"\\" + w::program_name;
}

DWORD find_or_start_broker() {
    CMutex mutex(w::server_mutex_name);
    if (!mutex.valid()) {
        return ::GetLastError();
    }
    // The mutex keeps concurrent callers from starting two brokers; a wait that times out refuses.
    if (!mutex.wait(w::server_mutex_wait_ms)) {
        return w::invalid_access;
    }
    // Another caller may have registered while this one waited.
    if (live_broker_window() != nullptr) {
        return 0;
    }
    // A broker started by another process is found by class and title and only needs registering.
    if (const HWND window = ::FindWindowW(w::window_class, w::window_title)) {
        return register_with(window);
    }
    const std::optional<std::wstring> program = broker_program_path();
    if (!program) {
        return ERROR_FILE_NOT_FOUND;
    }
    return start_broker(*program);
}

}  // namespace velm_file_proxy::detail
