// Presenting recorded messages: a warning box, or a log entry in silent mode; and the
// end-of-run report that turns the driver's result into the exit code.
#pragma once

#include "message_list.h"

#include <windows.h>

// The title of every box of this run.
const wchar_t* CurrentTitle();

// Shows one record (nothing when its code has no text). In silent mode the record goes
// to the log instead of a box.
void ShowMessage(const MessageRecord& record, int defaultMode, UINT boxStyle);

// Shows a catalogue message at once as a warning box, before the command line is read.
void ShowMessageNow(message_code code);

// "インストールを中止しました。" with the installer title and the information icon.
void ShowCancellationNotice();

// End of run: logs success, or shows the last recorded failure (message 13 when none was
// recorded) unless the run suppressed its final message. Returns the exit code.
int ReportOutcome(int driverResult);
