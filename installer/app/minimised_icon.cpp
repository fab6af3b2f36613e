/*
 * Paints a centred icon for a minimised dialog and answers the window messages that the
 * installer's dialogs share.
 */
#include "minimised_icon.h"

void PaintMinimisedIcon(HWND window, HICON icon) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // The dialog is asked to erase the background under the icon with the paint DC before the icon
    // is drawn.
    SendMessageW(window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(window, &client);
    // Adding 1 rounds the half up: a 33-pixel client width with a 32-pixel icon gives x = (33 - 32
    // + 1) / 2 = 1.
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, icon);
    EndPaint(window, &paint);
}

bool AnswerIconDialogMessage(HWND dialog, HICON icon, UINT message, LRESULT* result) {
    switch (message) {
    case WM_PAINT:
        if (!IsIconic(dialog)) {
            return false;
        }
        PaintMinimisedIcon(dialog, icon);
        return true;
    case WM_QUERYDRAGICON:
        *result = reinterpret_cast<LRESULT>(icon);
        return true;
    case WM_HELP:
    case WM_CONTEXTMENU:
        return true;  // neither dialog offers help or a context menu
    default:
        return false;
    }
}
