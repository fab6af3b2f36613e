/*
 * Keeps failure records in a process-wide list of heap-allocated entries that grows in call order
 * until ClearMessages empties it; readers get a copy of the first or last entry.
 */
#include "message_list.h"

#include "message_catalogue.h"

#include <memory>
#include <new>
#include <vector>

namespace {

std::vector<std::unique_ptr<MessageRecord>>& Messages() {
    static std::vector<std::unique_ptr<MessageRecord>> messages;
    return messages;
}

}  // namespace

MessageRecord MakeMessageRecord(message_code code, int mode, const std::wstring& detail,
                                int versionParam) {
    MessageRecord record;
    const int number = static_cast<int>(code);
    // An out-of-range code becomes -1, which MessageText refuses, so such a record later shows
    // nothing.
    record.code = number >= 0 && number < kMessageCodeCount ? number : -1;
    if (!detail.empty()) {
        record.detail = detail;
    }
    record.mode = mode;
    record.versionParam = versionParam;
    return record;
}

void RecordMessage(message_code code, int mode, const std::wstring& detail, int versionParam) {
    try {
        auto record = std::make_unique<MessageRecord>(MakeMessageRecord(code, mode, detail, versionParam));
        // If push_back throws, the unique_ptr still owns the record and frees it.
        Messages().push_back(std::move(record));
    } catch (const std::bad_alloc&) {
        // The notifier never reports its own failures.
    }
}

std::optional<MessageRecord> GetRecordedMessage(int which) {
    const auto& messages = Messages();
    if (messages.empty()) {
        return std::nullopt;
    }
    // Any value other than kFirstRecord selects the last record.
    return which == kFirstRecord ? *messages.front() : *messages.back();
}

void ClearMessages() { Messages().clear(); }
