/*
 * Drives windows from tests. It lists the visible top-level windows of a process and polls for a
 * window by exact title. It reads #32770 dialogs into message_box records holding the title,
 * static text, button texts and icon, and clicks or closes windows by posting messages.
 * run_answering_boxes runs an action on the calling thread while a second thread scans this
 * process's visible windows. That thread records each dialog that has buttons and presses its
 * first button, so code that shows modal message boxes can run to completion unattended. Posted
 * messages return before the target handles them, which is why callers poll with short sleeps.
 */
#include "velm/test/window_driver.h"

#include <atomic>
#include <thread>

namespace velm::test {
namespace {

// Carries the process filter in and the collected windows out through the LPARAM of EnumWindows.
struct enum_state {
    DWORD process_id;
    std::vector<HWND> windows;
};

BOOL CALLBACK collect_visible(HWND window, LPARAM param) {
    auto* state = reinterpret_cast<enum_state*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // any_process turns off the owner filter. Hidden windows are skipped in every case.
    if (IsWindowVisible(window) && (state->process_id == any_process || owner == state->process_id)) {
        state->windows.push_back(window);
    }
    // Returning TRUE keeps the enumeration going over all top-level windows.
    return TRUE;
}

std::vector<HWND> children(HWND parent) {
    std::vector<HWND> result;
    // Collects direct children only, in z-order; nested controls are not visited.
    for (HWND child = FindWindowExW(parent, nullptr, nullptr, nullptr); child;
         child = FindWindowExW(parent, child, nullptr, nullptr)) {
        result.push_back(child);
    }
    return result;
}

bool is_icon_static(HWND control) {
    // SS_TYPEMASK isolates the static type so that other style bits do not affect the comparison.
    return class_name(control) == L"Static" &&
           (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

box_icon identify_icon(HWND icon_control) {
    DWORD owner = 0;
    GetWindowThreadProcessId(icon_control, &owner);
    // Only icon controls owned by this process are identified; those of other processes report
    // unknown.
    if (owner != GetCurrentProcessId()) {
        return box_icon::unknown;
    }
    const auto shown = reinterpret_cast<HICON>(SendMessageW(icon_control, STM_GETICON, 0, 0));
    const struct {
        LPCWSTR id;
        box_icon icon;
    } known[] = {{IDI_INFORMATION, box_icon::information},
                 {IDI_WARNING, box_icon::warning},
                 {IDI_ERROR, box_icon::error},
                 {IDI_QUESTION, box_icon::question}};
    for (const auto& k : known) {
        // A handle equal to the shared stock icon from LoadIconW means the control shows that
        // icon.
        if (LoadIconW(nullptr, k.id) == shown) {
            return k.icon;
        }
    }
    return box_icon::unknown;
}

}  // namespace

std::vector<HWND> visible_windows(DWORD process_id) {
    enum_state state{process_id, {}};
    EnumWindows(collect_visible, reinterpret_cast<LPARAM>(&state));
    return state.windows;
}

std::optional<HWND> wait_for_window(DWORD process_id, const std::wstring& title,
                                    std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The do-while makes a zero timeout still scan once. The first visible window with an exactly
    // equal title is returned.
    do {
        for (HWND window : visible_windows(process_id)) {
            if (window_text(window) == title) {
                return window;
            }
        }
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

bool wait_until_closed(HWND window, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A window that is destroyed and one that is merely hidden both count as closed.
    while (IsWindow(window) && IsWindowVisible(window)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

std::wstring window_text(HWND window) {
    // WM_GETTEXT works across processes for every window class.
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    // The buffer has one extra character for the terminator WM_GETTEXT writes, and it is trimmed
    // to the returned count: length 5 gives a 6-character buffer resized to 5.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const auto got = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(got));
    return text;
}

std::wstring class_name(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    // Class names longer than 255 characters are truncated.
    return name;
}

std::wstring control_text(HWND dialog, int control_id) {
    HWND control = GetDlgItem(dialog, control_id);
    return control ? window_text(control) : std::wstring();
}

std::optional<message_box> read_message_box(HWND window) {
    // #32770 is the system dialog class that MessageBox uses.
    if (class_name(window) != L"#32770") {
        return std::nullopt;
    }
    message_box box;
    box.window = window;
    box.title = window_text(window);
    for (HWND child : children(window)) {
        const std::wstring cls = class_name(child);
        if (cls == L"Button") {
            box.buttons.push_back(window_text(child));
        } else if (is_icon_static(child)) {
            // An icon control counts only when it is visible and actually holds an icon.
            if (IsWindowVisible(child) && SendMessageW(child, STM_GETICON, 0, 0) != 0) {
                box.shows_icon = true;
                box.icon = identify_icon(child);
            }
        } else if (cls == L"Static" && IsWindowVisible(child)) {
            // The last visible non-icon Static child becomes the message text.
            box.text = window_text(child);
        }
    }
    return box;
}

std::optional<message_box> wait_for_message_box(DWORD process_id, const std::wstring& title,
                                                std::chrono::milliseconds timeout) {
    const auto window = wait_for_window(process_id, title, timeout);
    if (!window) {
        return std::nullopt;
    }
    return read_message_box(*window);
}

void press_button(HWND dialog, int control_id) {
    HWND control = GetDlgItem(dialog, control_id);
    // Posts the same WM_COMMAND a click sends, and returns without waiting for the dialog to act
    // on it.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(control_id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
}

void dismiss_message_box(HWND window) {
    for (HWND child : children(window)) {
        if (class_name(child) == L"Button") {
            // The first Button child in z-order is pressed.
            press_button(window, GetDlgCtrlID(child));
            return;
        }
    }
}

// Posts SC_CLOSE and returns at once.
void close_window(HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

void press_key(HWND window, UINT virtual_key) {
    PostMessageW(window, WM_KEYDOWN, virtual_key, 1);
    // The lParam values give key down a repeat count of 1, and give key up the previous-state and
    // transition bits that a real release sets.
    PostMessageW(window, WM_KEYUP, virtual_key, 0xC0000001);
}

std::vector<message_box> run_answering_boxes(const std::function<void()>& action) {
    std::vector<message_box> boxes;
    // boxes is written only by the answerer thread, and is read here only after join.
    std::atomic<bool> done{false};
    std::thread answerer([&] {
        while (!done) {
            for (HWND window : visible_windows(GetCurrentProcessId())) {
                const auto box = read_message_box(window);
                // Dialogs without buttons are ignored.
                if (box && !box->buttons.empty()) {
                    boxes.push_back(*box);
                    dismiss_message_box(window);
                    // Waits for the box to go away before scanning again, so the same box is not
                    // recorded twice.
                    wait_until_closed(window, 5s);
                }
            }
            std::this_thread::sleep_for(10ms);
        }
    });
    // action runs on the calling thread, so any modal boxes it shows are answered by the other
    // thread.
    action();
    done = true;
    answerer.join();
    return boxes;
}

}  // namespace velm::test
