// Works a program's dialogs in-process: the dialog runs modally on the test thread while
// a second thread finds it by its title and acts as the user. Also checks a dialog's
// controls, font and size against its template.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace velm::test {

// Runs `show` (a DoModal call) on this thread while `drive` works the dialog from a
// second thread once a window of this process titled `title` appears. A dialog the
// driver leaves open is cancelled after a few seconds, so a wrong behaviour fails the
// test instead of hanging it. Returns what `show` returned.
INT_PTR drive_modal(const std::wstring& title, const std::function<INT_PTR()>& show,
                    const std::function<void(HWND)>& drive);

// Another visible window of this process titled `title` (a box the dialog shows); none
// after the timeout.
std::optional<HWND> wait_for_box_over(HWND dialog, const std::wstring& title,
                                      DWORD timeout_ms = 5000);

// Polls `condition` for up to timeout_ms; true as soon as it holds.
bool eventually(const std::function<bool()>& condition, DWORD timeout_ms = 5000);

// A control as the dialog template defines it: position and size in dialog units,
// style bits that must be set and bits that must be clear.
struct control_layout {
    int id;
    const wchar_t* class_name;
    const wchar_t* text;  // nullptr: not checked
    RECT dialog_units;    // left, top, width, height
    DWORD required_style;
    DWORD forbidden_style;
    bool bordered;
};

// Checks each control's class, text, placement and style against the want.
void expect_controls(HWND dialog, const control_layout* layouts, size_t count);

// The same for the controls without an id of their own (labels, lines), which have no id
// to find them by: they are taken in window order, and there must be exactly `count`.
// The ids in `layouts` are not used.
void expect_unnamed_controls(HWND dialog, const control_layout* layouts, size_t count);

// The dialog is set in the font `face` at `points` points.
void expect_dialog_font(HWND dialog, const std::wstring& face, int points);

// The dialog's client area is `width` x `height` dialog units, as its template says.
void expect_client_size(HWND dialog, int width, int height);

}  // namespace velm::test
