// The installer's command line: argument vectors built from its switches, then damaged.
// Every parse must end in proceed, help or one of messages 3, 4 and 5, with settings that
// keep their limits.
#include "campaign.h"

#include "command_line.h"
#include "message_list.h"
#include "run_settings.h"

#include "velm/test/mutation.h"
#include "velm/text.h"

#include <vector>

namespace {

using velm::fuzz::outcome;

// Fragments that mutate_wide may splice into an argument: switch prefixes with and without values,
// the equals and quote signs, relative, root and share path pieces, file names and a space.
const std::vector<std::string> kKeywords = {
    "/", "/S", "/s=", "/F=", "/f=", "/V=", "/v=N", "/P=", "/U", "/A", "/?", "/H", "=", "\"",
    "..\\", ".\\", "\\\\", "C:\\", ".", "..", "SETUP.INI", "log.txt", " "};

// Seed arguments, good and bad: each switch with plausible values, parent and dotted folders,
// versions on both sides of the limit, an unclosed quote, a bare /F, an unknown /X and a bare file
// name.
const wchar_t* const kArguments[] = {
    L"/S", L"/S=log.txt", L"/s=..\\log.txt", L"/F=SETUP.INI", L"/F=..\\..\\x.ini",
    L"/F=a.b\\setup.ini", L"/F=.hidden\\setup.ini", L"/V=N", L"/V=34", L"/v=512", L"/V=17",
    L"/P=\"ABC\"", L"/P=\"", L"/P=ID-1", L"/U", L"/A", L"/?", L"/H", L"/X", L"setup.ini", L"/F"};

// One argument per line as UTF-8, so a finding records the exact vector that produced it.
std::string listing(const std::vector<std::wstring>& arguments) {
    std::string text;
    for (const auto& a : arguments) {
        text += velm::narrow(a, velm::cp_utf8) + "\n";
    }
    return text;
}

// The limits every accepted parse keeps.
std::string check_settings(int result, const RunSettings& settings, const ParsedCommandLine& parsed) {
    // A help result carries no settings worth checking.
    if (result == kParseHelp) {
        return {};
    }
    // Each of the three texts is held to kMaxPathChars, whatever switch supplied it.
    if (settings.logFilePath.size() > kMaxPathChars || parsed.setupFilePath.size() > kMaxPathChars ||
        parsed.productId.size() > kMaxPathChars) {
        return "a path or product ID longer than 259 characters was accepted";
    }
    const int v = parsed.requestedVersion;
    // Any number but the two special values must be at least 18; for example, the seeded /V=17
    // must be refused while /V=34 may pass.
    if (v != VERSION_NEWEST && v != VERSION_ASK && v < 18) {
        return "version " + std::to_string(v) + " was accepted";
    }
    // An accepted log path must come with silent mode set.
    if (!settings.logFilePath.empty() && !settings.silentMode) {
        return "a log file without silent mode";
    }
    return {};
}

outcome one_case(velm::fuzz::campaign& run, std::mt19937& random) {
    // argv[0] is the program name, so zero to five switches follow it.
    std::vector<std::wstring> arguments{L"LEXINST.EXE"};
    for (auto n = random() % 6; n > 0; --n) {
        std::wstring a = kArguments[random() % std::size(kArguments)];
        // Two seeds in three are mutated; the rest go in unchanged so that valid parses keep
        // appearing.
        if (random() % 3 != 0) {
            a = velm::test::mutate_wide(a, random, kKeywords);
        }
        arguments.push_back(a);
    }
    run.set_input(listing(arguments));
    // argv points into arguments, which must stay alive and unchanged until the parse returns.
    std::vector<const wchar_t*> argv;
    for (const auto& a : arguments) {
        argv.push_back(a.c_str());
    }
    // The record list is cleared so that kLastRecord can only be something this parse recorded.
    ClearMessages();
    RunSettings settings;
    ParsedCommandLine parsed;
    const int result = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), settings, parsed);
    const auto message = GetRecordedMessage(kLastRecord);
    // A failure must leave code 3, 4 or 5 as the last record; no record, or any other code, is a
    // finding.
    if (result == kParseFailed) {
        if (!message || (message->code != 3 && message->code != 4 && message->code != 5)) {
            return outcome::fault("failed without message 3, 4 or 5");
        }
        return outcome::ok("message " + std::to_string(message->code));
    }
    if (result != kParseProceed && result != kParseHelp) {
        return outcome::fault("result " + std::to_string(result));
    }
    // Proceed and help must record no message at all.
    if (message) {
        return outcome::fault("accepted with message " + std::to_string(message->code));
    }
    if (const std::string why = check_settings(result, settings, parsed); !why.empty()) {
        return outcome::fault(why);
    }
    return outcome::ok(result == kParseHelp ? "help" : "proceed");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    velm::fuzz::campaign run("command_line", velm::fuzz::parse_options(argc, argv));
    return run.run([&](std::mt19937& random) { return one_case(run, random); });
}
