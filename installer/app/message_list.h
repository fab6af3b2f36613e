// Failures are recorded as numbered messages in one process-wide list; only the last one
// recorded is shown at the end of the run.
#pragma once

#include "message_catalogue.h"

#include <optional>
#include <string>

constexpr int kModeGiven = 0;       // use the mode given when the message is shown
constexpr int kModeMessageBox = 3;  // show as a message box (a log line in silent mode)

struct MessageRecord {
    int code = -1;                      // -1: empty record
    std::optional<std::wstring> detail;  // never an empty string
    int mode = kModeGiven;
    int versionParam = -1;  // the VELM version, for codes 20 and 21 only
};

// Builds a record the way RecordMessage stores it: codes outside 0 to 31 leave it empty,
// an empty detail is no detail.
MessageRecord MakeMessageRecord(message_code code, int mode, const std::wstring& detail, int versionParam);

// Appends a record; when memory for it cannot be had, nothing is appended.
void RecordMessage(message_code code, int mode = kModeMessageBox, const std::wstring& detail = L"",
                   int versionParam = -1);

constexpr int kFirstRecord = 0;
constexpr int kLastRecord = 1;
// The first (kFirstRecord) or last (kLastRecord) record; none when the list is empty.
std::optional<MessageRecord> GetRecordedMessage(int which);

void ClearMessages();
