// What the installer's dialogs show while minimised: their icon, centred.
#pragma once

#include <windows.h>

// Paints the icon centred in the window's client area; call for WM_PAINT while iconic.
void PaintMinimisedIcon(HWND window, HICON icon);
