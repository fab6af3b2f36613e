// What the installer's dialogs show while minimised (their icon, centred) and the other
// window messages they answer alike.
#pragma once

#include <windows.h>

// Paints the icon centred in the window's client area; call for WM_PAINT while iconic.
void PaintMinimisedIcon(HWND window, HICON icon);

// The messages both installer dialogs answer the same way: the icon painted while
// minimised and handed out for dragging, and no help or context menu. True when the
// message was answered (`result` then holds the answer where one is needed).
bool AnswerIconDialogMessage(HWND dialog, HICON icon, UINT message, LRESULT* result);
