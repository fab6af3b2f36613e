// Drives windows of the programs under test: finds top-level windows by title and owning
// process, reads message boxes and controls, presses buttons. Works across processes
// (end-to-end tests) and from a second thread of the same process (in-process dialogs).
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velm::test {

using namespace std::chrono_literals;

constexpr DWORD any_process = 0;

// Visible top-level windows of a process (any_process: of every process).
std::vector<HWND> visible_windows(DWORD process_id);

// Waits for a visible top-level window with exactly this title; none after the timeout.
std::optional<HWND> wait_for_window(DWORD process_id, const std::wstring& title,
                                    std::chrono::milliseconds timeout = 15s);

// Waits until the window is gone (destroyed or hidden).
bool wait_until_closed(HWND window, std::chrono::milliseconds timeout = 15s);

std::wstring window_text(HWND window);
std::wstring class_name(HWND window);
std::wstring control_text(HWND dialog, int control_id);

enum class box_icon { none, information, warning, error, question, unknown };

struct message_box {
    HWND window = nullptr;
    std::wstring title;
    std::wstring text;
    std::vector<std::wstring> buttons;  // texts, in window order
    bool shows_icon = false;
    // Which icon is shown; only known when the box belongs to the calling process (icon
    // handles do not cross processes), else unknown when an icon is shown.
    box_icon icon = box_icon::none;
};

// Reads a message box (a "#32770" dialog with a static text and buttons).
std::optional<message_box> read_message_box(HWND window);

// Waits for a message box of the process with this title and reads it.
std::optional<message_box> wait_for_message_box(DWORD process_id, const std::wstring& title,
                                                std::chrono::milliseconds timeout = 15s);

// Clicks a control of a dialog as a user would (the click is posted, never waited for).
void press_button(HWND dialog, int control_id);
// Answers a message box by pressing its first button (OK for MB_OK boxes).
void dismiss_message_box(HWND window);
// Asks a window to close through its system menu (the close box).
void close_window(HWND window);
// Posts a key press (down and up) to a control or window.
void press_key(HWND window, UINT virtual_key);

// Runs `action` on this thread while a second thread reads and dismisses every message
// box this process shows meanwhile; returns the boxes in the order they appeared.
std::vector<message_box> run_answering_boxes(const std::function<void()>& action);

}  // namespace velm::test
