/*
 * Runs a modal dialog on the calling thread while a helper thread finds it by title and works it,
 * and checks a dialog's controls, font and client size against its template. drive_modal joins its
 * driver thread before it returns, so the state that thread captures by reference stays alive for
 * the whole run. eventually is the polling loop under wait_for_box_over. The layout checks convert
 * dialog units to pixels with MapDialogRect on the live dialog, so they compare against the font
 * the dialog was given.
 */
#include "velm/test/dialog_driver.h"

#include "velm/test/window_driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace velm::test {

using namespace std::chrono_literals;

INT_PTR drive_modal(const std::wstring& title, const std::function<INT_PTR()>& show,
                    const std::function<void(HWND)>& drive) {
    std::atomic<bool> shown{false};
    std::thread driver([&] {
        const auto dialog = wait_for_window(GetCurrentProcessId(), title, 10s);
        if (!dialog) {
            ADD_FAILURE() << "the dialog did not appear";
            return;
        }
        shown = true;
        drive(*dialog);
        // A dialog left open is cancelled, so show() returns and the join below finishes instead
        // of hanging the test.
        if (!wait_until_closed(*dialog, 5s)) {
            ADD_FAILURE() << "the dialog stayed open";
            // The command is posted rather than sent, because the dialog's modal loop runs on the
            // test thread and this thread must not block on it.
            PostMessageW(*dialog, WM_COMMAND, IDCANCEL, 0);
        }
    });
    // show blocks in its modal loop until the dialog ends, which is why the driver thread has to
    // be started first.
    const INT_PTR result = show();
    driver.join();
    return result;
}

std::optional<HWND> wait_for_box_over(HWND dialog, const std::wstring& title, DWORD timeout_ms) {
    std::optional<HWND> found;
    eventually(
        [&] {
            for (HWND window : visible_windows(GetCurrentProcessId())) {
                // The dialog itself is skipped, so a box with the same title is not taken for it.
                if (window != dialog && window_text(window) == title) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeout_ms);
    // Stays empty when the timeout passes; found alone records success, so eventually's result is
    // not needed.
    return found;
}

bool eventually(const std::function<bool()>& condition, DWORD timeout_ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition()) {
            return true;
        }
        // Unsigned DWORD subtraction keeps the elapsed time right even when the tick counter
        // wraps.
        if (GetTickCount() - start >= timeout_ms) {
            return false;
        }
        // The condition runs before the timeout test, so a timeout of 0 still checks it once.
        Sleep(20);
    }
}

namespace {

void expect_control(HWND dialog, HWND control, const control_layout& want) {
    EXPECT_EQ(class_name(control), want.class_name) << "control " << want.id;
    if (want.text) {
        EXPECT_EQ(window_text(control), want.text) << "control " << want.id;
    }
    // Position and size each map on their own, as the dialog manager maps them.
    RECT expected = want.dialog_units;
    // Each field is converted separately, so right and bottom, which hold width and height here,
    // become pixel sizes rather than corners.
    MapDialogRect(dialog, &expected);
    RECT actual;
    GetWindowRect(control, &actual);
    // The RECT is passed as two POINTs, turning its screen corners into the dialog's client
    // coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
    // False only for a Static whose required style includes SS_ICON; that control's size is not
    // checked.
    const bool sized =
        !(want.required_style & SS_ICON) || want.class_name != std::wstring(L"Static");
    EXPECT_EQ(actual.left, expected.left) << "control " << want.id;
    EXPECT_EQ(actual.top, expected.top) << "control " << want.id;
    const DWORD type = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & SS_TYPEMASK;
    if (want.class_name == std::wstring(L"Static") && type == SS_ETCHEDHORZ) {
        // The platform redraws an etched line as an edge around its own width: the
        // template's width is what lies inside the edge.
        RECT client;
        GetClientRect(control, &client);
        EXPECT_EQ(client.right - client.left, expected.right) << "control " << want.id;
    } else if (sized) {  // an icon control takes the size of its icon
        EXPECT_EQ(actual.right - actual.left, expected.right) << "control " << want.id;
        EXPECT_EQ(actual.bottom - actual.top, expected.bottom) << "control " << want.id;
    }
    const DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(control, GWL_EXSTYLE));
    // Every required bit must be set and every forbidden bit clear; all other bits may be either.
    EXPECT_EQ(style & want.required_style, want.required_style) << "control " << want.id;
    EXPECT_EQ(style & want.forbidden_style, 0u) << "control " << want.id;
    if (want.bordered) {  // the dialog manager draws a border as a sunken client edge
        EXPECT_TRUE((style & WS_BORDER) || (exStyle & WS_EX_CLIENTEDGE)) << "control " << want.id;
    }
}

}  // namespace

void expect_controls(HWND dialog, const control_layout* layouts, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        HWND control = GetDlgItem(dialog, layouts[i].id);
        EXPECT_NE(control, nullptr) << "control " << layouts[i].id;
        // A missing control is already a failure, so its remaining checks are skipped.
        if (control) {
            expect_control(dialog, control, layouts[i]);
        }
    }
}

void expect_unnamed_controls(HWND dialog, const control_layout* layouts, size_t count) {
    std::vector<HWND> unnamed;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        // A control given -1 as its id in the template reports 0xFFFF in the low word.
        if (static_cast<WORD>(GetDlgCtrlID(c)) == 0xFFFF) {
            unnamed.push_back(c);
        }
    }
    // ASSERT leaves the function on a count mismatch, so layouts is never indexed past the
    // controls found.
    ASSERT_EQ(unnamed.size(), count);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE("unnamed control " + std::to_string(i));
        expect_control(dialog, unnamed[i], layouts[i]);
    }
}

void expect_dialog_font(HWND dialog, const std::wstring& face_name, int points) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW face = {};
    ASSERT_NE(GetObjectW(font, sizeof face, &face), 0);
    EXPECT_EQ(std::wstring(face.lfFaceName), face_name);
    HDC dc = GetDC(dialog);
    // LOGFONT gives a character height as negative pixels: 9 points at 96 dpi is -MulDiv(9, 96,
    // 72) = -12.
    const int height = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(dialog, dc);
    EXPECT_EQ(face.lfHeight, height);
}

void expect_client_size(HWND dialog, int width, int height) {
    RECT expected = {0, 0, width, height};
    MapDialogRect(dialog, &expected);
    RECT actual;
    GetClientRect(dialog, &actual);
    // The expected rect starts at 0,0 like a client rect, so width and height convert straight to
    // its right and bottom.
    EXPECT_TRUE(EqualRect(&expected, &actual));
}

}  // namespace velm::test
