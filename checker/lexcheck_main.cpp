// LEXCHECK.EXE: checks a dictionary package before it ships, with the installer's own
// reader, probes and acceptance rules, or prints dictionary headers (/H).
//
//   LEXCHECK.EXE [/JSON] [folder]        exit 0: every named version installs; 1: not; 2: no
//                                        SETUP.INI (or a malformed command line)
//   LEXCHECK.EXE /H [/JSON] file...      exit 0: every header recognised; 1: not
#include "console_output.h"
#include "header_report.h"
#include "package_report.h"
#include "report_output.h"

#include <windows.h>

#include <cwctype>
#include <string>
#include <vector>

namespace {

constexpr int kUsageError = 2;

struct Arguments {
    bool headers = false;
    bool json = false;
    std::vector<std::wstring> operands;
};

// Accepts '/' or '-' and any letter case, so "-json" matches JSON. A lone "/" is not a switch.
bool IsSwitch(const std::wstring& arg, const wchar_t* name) {
    if (arg.size() < 2 || (arg[0] != L'/' && arg[0] != L'-')) {
        return false;
    }
    std::wstring upper = arg.substr(1);
    for (auto& c : upper) {
        c = static_cast<wchar_t>(std::towupper(c));
    }
    return upper == name;
}

bool ParseArguments(int argc, wchar_t** argv, Arguments& parsed) {
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (IsSwitch(arg, L"H")) {
            parsed.headers = true;
        } else if (IsSwitch(arg, L"JSON")) {
            parsed.json = true;
        } else if (arg.starts_with(L"/")) {
            return false;
        } else {
            parsed.operands.push_back(arg);
        }
    }
    // /H needs at least one file; a package check takes at most one folder.
    return parsed.headers ? !parsed.operands.empty() : parsed.operands.size() <= 1;
}

int CheckHeaders(const Arguments& args) {
    std::vector<lexcheck::HeaderReport> reports;
    bool allRecognised = true;
    // Every file is inspected even after one fails, so the report covers all of them.
    for (const auto& path : args.operands) {
        reports.push_back(lexcheck::InspectHeader(path));
        // Recognition means a kind was found; an opened file without one still counts as
        // unrecognised.
        allRecognised = allRecognised && reports.back().kind.has_value();
    }
    lexcheck::WriteOutput(args.json ? lexcheck::HeadersJson(reports)
                                    : lexcheck::HeadersText(reports));
    return allRecognised ? 0 : 1;
}

int CheckPackageFolder(const Arguments& args) {
    const auto report =
        lexcheck::CheckPackage(args.operands.empty() ? std::wstring(L".") : args.operands[0]);
    lexcheck::WriteOutput(args.json ? lexcheck::PackageJson(report)
                                    : lexcheck::PackageText(report));
    // The same ExitCode also feeds the JSON exit_code field, so output and status agree.
    return report.ExitCode();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        Arguments args;
        if (!ParseArguments(argc, argv, args)) {
            lexcheck::WriteOutput(
                L"usage: LEXCHECK.EXE [/JSON] [folder]\n"
                L"       LEXCHECK.EXE /H [/JSON] file...\n");
            return kUsageError;
        }
        return args.headers ? CheckHeaders(args) : CheckPackageFolder(args);
    } catch (...) {
        lexcheck::WriteOutput(L"LEXCHECK: internal failure\n");
        return 1;
    }
}
