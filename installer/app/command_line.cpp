/*
 * Turns the installer's arguments into run settings and a parsed request. ParseCommandLine first
 * tokenises every argument into a SwitchRecord and fails on the first malformed one. It then scans
 * the records in passes: help wins, the first silent switch sets silent mode and its log path, and
 * a final pass applies version, setup file, admin, removal and product id. When neither a setup
 * file nor removal was given, SETUP.INI next to the program is used. Each failure records a
 * message-box message and returns kParseFailed.
 */
#include "command_line.h"

#include "message_list.h"
#include "program_folder.h"

#include "velm/decimal.h"
#include "velm/text_compare.h"

#include <cwctype>
#include <optional>
#include <vector>

namespace {

enum SwitchKind {
    kHelp = 1,
    kSetupFile = 2,
    kVersion = 4,
    kSilent = 8,
    kAdmin = 16,
    kRemoval = 32,
    kProductId = 64,
};

struct SwitchRecord {
    int kind = 0;
    std::wstring text;  // kinds 2, 8 and 64
    int number = 0;     // kind 4
};

constexpr int kMinimumVersion = 18;

bool EqualsN(const std::wstring& value) { return velm::equal_ignoring_case(value, L"N"); }

bool EndsAfterLetter(const std::wstring& arg) { return arg.size() == 2; }
bool HasEquals(const std::wstring& arg) { return arg.size() >= 3 && arg[2] == L'='; }

// One argument; none when it is malformed. `ignored` is set for a value too long to keep.
std::optional<SwitchRecord> Tokenise(const std::wstring& arg, bool& ignored) {
    ignored = false;
    if (arg.size() < 2 || arg[0] != L'/') {
        return std::nullopt;
    }
    // The value is whatever follows "/X=", so "/F=setup.ini" gives "setup.ini". The letter-only
    // switches reject any extra characters, so only F, P, S and V use the value.
    const std::wstring value = arg.size() > 3 ? arg.substr(3) : L"";
    switch (std::towupper(arg[1])) {
    case L'?':
    case L'H':
        return EndsAfterLetter(arg) ? std::optional(SwitchRecord{kHelp, L"", 0}) : std::nullopt;
    case L'A':
        return EndsAfterLetter(arg) ? std::optional(SwitchRecord{kAdmin, L"", 0}) : std::nullopt;
    case L'U':
        return EndsAfterLetter(arg) ? std::optional(SwitchRecord{kRemoval, L"", 0}) : std::nullopt;
    case L'F':
        if (!HasEquals(arg)) {
            return std::nullopt;
        }
        // A setup-file path longer than kMaxPathChars is dropped by the caller instead of failing
        // the parse.
        ignored = value.size() > kMaxPathChars;
        return SwitchRecord{kSetupFile, value, 0};
    case L'P': {
        if (!HasEquals(arg)) {
            return std::nullopt;
        }
        ignored = value.size() > kMaxPathChars;
        if (value.empty()) {
            return std::nullopt;
        }
        std::wstring id = value;
        // Surrounding double quotes are stripped, so "/P=\"ABC\"" gives ABC. A lone quote
        // character is kept, because the size must exceed 1.
        if (id.size() > 1 && id.front() == L'"' && id.back() == L'"') {
            id = id.substr(1, id.size() - 2);
        }
        return SwitchRecord{kProductId, id, 0};
    }
    case L'S':
        if (!EndsAfterLetter(arg) && !HasEquals(arg)) {
            return std::nullopt;
        }
        // "/S" alone or "/S=" gives an empty log path. An over-long path is replaced by an empty
        // one, and silent mode still applies.
        return SwitchRecord{kSilent, value.size() > kMaxPathChars ? L"" : value, 0};
    case L'V':
        if (!HasEquals(arg)) {
            return std::nullopt;
        }
        // N in either case asks for the newest version. Any other value goes through
        // decimal_value, and its range is checked only in ParseCommandLine.
        return SwitchRecord{kVersion, L"",
                            EqualsN(value) ? VERSION_NEWEST : velm::decimal_value(value)};
    default:
        return std::nullopt;
    }
}

bool IsValidVersion(int version) {
    // Apart from the two markers, only versions of 18 and above pass, so /V=17 fails with
    // version_invalid.
    return version == VERSION_NEWEST || version == VERSION_ASK || version >= kMinimumVersion;
}

int FailWith(message_code code, const std::wstring& detail = L"") {
    RecordMessage(code, kModeMessageBox, detail);
    return kParseFailed;
}

int UseDefaultSetupFile(ParsedCommandLine& parsed) {
    if (!FindNextToProgram(L"SETUP.INI", parsed.setupFilePath)) {
        return FailWith(message_code::setting_file_missing);
    }
    return kParseProceed;
}

bool AcceptSetupFile(const std::wstring& value, ParsedCommandLine& parsed) {
    std::wstring path = value;
    if (path.empty() || !ResolveProgramRelativePath(path) || !IsReadableFile(path)) {
        return false;
    }
    parsed.setupFilePath = path;
    return true;
}

}  // namespace

int ParseCommandLine(int argc, const wchar_t* const* argv, RunSettings& settings,
                     ParsedCommandLine& parsed) {
    std::vector<SwitchRecord> records;
    for (int i = 1; i < argc; ++i) {
        bool ignored = false;
        const std::wstring arg = argv[i];
        auto record = Tokenise(arg, ignored);
        if (!record) {
            return FailWith(message_code::parameter_malformed, arg);
        }
        if (!ignored) {
            records.push_back(*record);
        }
    }
    // With no arguments, the loop above does nothing. The installer then asks for the version and
    // uses the default SETUP.INI.
    if (argc <= 1) {
        parsed.requestedVersion = VERSION_ASK;
        return UseDefaultSetupFile(parsed);
    }
    for (const auto& r : records) {
        // Help wins over any other switch, but only after every argument has tokenised.
        if (r.kind == kHelp) {
            return kParseHelp;
        }
    }
    bool silent = false;
    // Only the first /S counts. Silent mode is settled before the version pass, because it decides
    // the default version.
    for (const auto& r : records) {
        if (r.kind == kSilent) {
            silent = settings.silentMode = true;
            std::wstring log = r.text;
            if (!log.empty()) {
                ResolveProgramRelativePath(log);  // a path that cannot be resolved stays as written
            }
            settings.logFilePath = log;
            break;
        }
    }
    bool versionSeen = false;
    bool setupSeen = false;
    for (const auto& r : records) {
        // Only the first /V and the first /F are applied; later ones match no branch and are
        // skipped. Admin, removal and product id apply every time, so the last /P wins.
        if (r.kind == kVersion && !versionSeen) {
            versionSeen = true;
            if (!IsValidVersion(r.number)) {
                return FailWith(message_code::version_invalid);
            }
            parsed.requestedVersion = r.number;
        } else if (r.kind == kSetupFile && !setupSeen) {
            setupSeen = true;
            if (!AcceptSetupFile(r.text, parsed)) {
                return FailWith(message_code::setting_file_missing);
            }
        } else if (r.kind == kAdmin) {
            settings.adminMode = true;
        } else if (r.kind == kRemoval) {
            settings.removalRequested = true;
        } else if (r.kind == kProductId) {
            parsed.productId = r.text;
        }
    }
    if (!versionSeen) {
        parsed.requestedVersion = silent ? VERSION_NEWEST : VERSION_ASK;
    }
    // A removal run or an explicit setup file skips the default SETUP.INI lookup.
    if (settings.removalRequested || setupSeen) {
        return kParseProceed;
    }
    return UseDefaultSetupFile(parsed);
}
