// The removal dialog's own messages: shown by the dialog at once, each with its icon,
// owned by the dialog and titled as the removal run.
#pragma once

#include <windows.h>

// The numbers index the dialog's message table.
enum class removal_message : int {
    records_unreadable = 0,  // the product records could not be listed
    nothing_installed = 1,
    nothing_selected = 3,
    not_removed = 4,
    removal_done = 5,
    record_not_deleted = 9,
    tool_not_removed = 10,  // the removal tool's own uninstall entry stayed
};

// Shows the message in a box owned by `owner`.
void ShowRemovalMessage(HWND owner, removal_message message);
