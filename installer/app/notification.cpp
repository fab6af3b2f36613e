/*
 * Turns message records into warning boxes or, in silent mode, log lines, and at the end of a run
 * reports the driver's result and hands it back as the exit code.
 */
#include "notification.h"

#include "message_catalogue.h"
#include "run_settings.h"
#include "silent_log.h"

namespace {

constexpr size_t kMaxBoxChars = 1023;  // plus terminator: 1024

}  // namespace

const wchar_t* CurrentTitle() {
    return GetRunSettings().removalTitle ? kRemovalTitle : kInstallerTitle;
}

void ShowMessage(const MessageRecord& record, int defaultMode, UINT boxStyle) {
    const auto text = MessageText(record.code, record.versionParam);
    if (!text) {
        return;
    }
    const int mode = record.mode != kModeGiven ? record.mode : defaultMode;
    const RunSettings& settings = GetRunSettings();
    // Silent mode logs every record that has text, whatever its mode.
    if (settings.silentMode) {
        AppendLogEntry(settings.logFilePath, kLogFailurePrefix + *text, record.detail);
        return;
    }
    if (mode != kModeMessageBox) {
        return;
    }
    std::wstring boxText = *text;
    if (record.detail) {
        boxText += L"\n\n" + *record.detail;
    }
    if (boxText.size() > kMaxBoxChars) {
        // The last kept character is index 1022; if it is a high surrogate its pair would be
        // split, so only 1022 characters are kept.
        boxText.resize(IS_HIGH_SURROGATE(boxText[kMaxBoxChars - 1]) ? kMaxBoxChars - 1 : kMaxBoxChars);
    }
    MessageBoxW(nullptr, boxText.c_str(), CurrentTitle(), boxStyle);
}

void ShowMessageNow(message_code code) {
    ShowMessage(MakeMessageRecord(code, kModeMessageBox, L"", -1), kModeMessageBox, MB_ICONWARNING);
}

void ShowCancellationNotice() {
    MessageBoxW(nullptr, kCancellationNotice, kInstallerTitle, MB_ICONINFORMATION);
}

int ReportOutcome(int driverResult) {
    const RunSettings& settings = GetRunSettings();
    // Zero is success; negative results are neither logged nor shown but are still returned.
    if (driverResult == 0) {
        if (settings.silentMode) {
            AppendLogEntry(settings.logFilePath, kLogSuccess);
        }
    } else if (driverResult > 0 && !settings.finalMessageSuppressed) {
        const auto last = GetRecordedMessage(kLastRecord);
        // With no record at all, message 13 stands in for the missing failure text.
        ShowMessage(last ? *last : MakeMessageRecord(message_code::install_failed, kModeGiven, L"", -1), kModeMessageBox,
                    MB_ICONWARNING);
    }
    return driverResult;
}
