// The setup description reader over generated and damaged descriptions. A load ends in
// success with a well-formed description, or in message 6, 9 or 1 with nothing kept.
#include "campaign.h"
#include "description_generator.h"

#include "message_list.h"
#include "setting_parser.h"

#include "velm/test/process_fixture.h"

namespace {

using velm::fuzz::outcome;

// What a loaded description may hold: known keys only, dictionary keys only in sections,
// closed sections of version 18 or more.
std::string check_loaded(const CSettingParser& parser) {
    // Global items must have a kind between kKindFolder and kKindOrvaneOnlineUpdate and must not
    // be a dictionary kind.
    for (const auto& item : parser.GetGlobalItems()) {
        if (item->GetKind() < kKindFolder || item->GetKind() > kKindOrvaneOnlineUpdate ||
            IsDictionaryKind(item->GetKind())) {
            return "global item of kind " + std::to_string(item->GetKind());
        }
    }
    for (const auto& section : parser.GetSections()) {
        // A section from "<Version=17>", or one never closed by "</Version>", must not survive a
        // successful load.
        if (section->GetVersion() < 18 || section->IsOpen()) {
            return "section of version " + std::to_string(section->GetVersion()) + " kept";
        }
        for (const auto& item : section->GetItems()) {
            // Section items may be dictionary kinds, unlike global items; only the range is
            // checked.
            if (item->GetKind() < kKindFolder || item->GetKind() > kKindOrvaneOnlineUpdate) {
                return "section item of kind " + std::to_string(item->GetKind());
            }
        }
    }
    // An empty string means no complaint.
    return {};
}

outcome one_case(velm::fuzz::campaign& run, const std::wstring& path, std::mt19937& random) {
    const std::string bytes = velm::fuzz::encode_and_damage(
        velm::fuzz::generate_description(random, {L"main.dic", L"abbr.dar"}), random);
    // Stored before the load, so a crash inside Load still saves these bytes.
    run.set_input(bytes);
    velm::test::write_file(path, bytes);
    // Cleared so that the last record can only come from this load.
    ClearMessages();
    CSettingParser parser;
    const bool loaded = parser.Load(path);
    const auto message = GetRecordedMessage(kLastRecord);
    if (loaded) {
        // A successful load must not record any message.
        if (message) {
            return outcome::fault("loaded with message " + std::to_string(message->code));
        }
        if (const std::string why = check_loaded(parser); !why.empty()) {
            return outcome::fault(why);
        }
        return outcome::ok(parser.GetSections().empty() ? "loaded, no section" : "loaded");
    }
    // A failure must end in exactly one of the three codes.
    if (!message || (message->code != 1 && message->code != 6 && message->code != 9)) {
        return outcome::fault("failed without message 1, 6 or 9");
    }
    // A failed load must leave the parser holding no sections and no global items.
    if (!parser.GetSections().empty() || !parser.GetGlobalItems().empty()) {
        return outcome::fault("a failed load kept items");
    }
    // A detail is optional, but when present it must start with "line " and be at most 1023
    // characters.
    if (message->detail &&
        (message->detail->rfind(L"line ", 0) != 0 || message->detail->size() > 1023)) {
        return outcome::fault("detail is no line reference");
    }
    return outcome::ok("message " + std::to_string(message->code));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    velm::fuzz::campaign run("setup_description", velm::fuzz::parse_options(argc, argv));
    // One file in the scratch folder is overwritten by every case.
    velm::test::scratch_folder folder(L"fuzzsetup");
    const std::wstring path = folder.file(L"SETUP.INI");
    return run.run([&](std::mt19937& random) { return one_case(run, path, random); });
}
