// Reaching VELM when it runs as a text service: its profile is activated in this thread's
// text-services thread manager and the escape command goes through the service itself or
// through the input-method manager, whichever the thread then uses.
#pragma once

#include <windows.h>

// The private command that asks VELM to let go of its dictionary files.
inline constexpr UINT release_dictionaries_command = 3601;

// Whether VELM's text service is loaded here or registered with a Japanese profile.
bool VelmRunsAsTextService();

// Activates VELM's text service for this thread and sends the command through the window,
// which gets the focus. False when the service cannot be activated.
bool SendThroughTextService(HWND window);
