/*
 * Decides whether a version's acceptance can be asked of its host library, and turns the last
 * recorded installer message into display text.
 */
#include "host_answers.h"

#include "message_list.h"

namespace lexcheck {

std::optional<std::wstring> WhyUndecided(HostLibraryList& hosts, int version) {
    constexpr int kFirstLibraryVersion = 22;
    // Versions before 22 follow fixed rules, so they can always be asked.
    if (version < kFirstLibraryVersion) {
        return std::nullopt;
    }
    // Clearing first ensures that any message read after a failed load belongs to that load.
    ClearMessages();
    if (hosts.GetOrLoad(version)) {
        return std::nullopt;
    }
    const std::wstring why = DescribeLastMessage();
    ClearMessages();
    return std::wstring(kDecidedByInstalledVelm) + (why.empty() ? L"" : L": " + why);
}

std::wstring DescribeLastMessage() {
    const auto record = GetRecordedMessage(kLastRecord);
    if (!record) {
        return {};
    }
    // An unknown code gives empty text, but a detail is still appended in parentheses.
    std::wstring text = MessageText(record->code, record->versionParam).value_or(L"");
    if (record->detail) {
        text += L" (" + *record->detail + L")";
    }
    return text;
}

}  // namespace lexcheck
