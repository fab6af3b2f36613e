// What the package checker found in one package folder, kept apart from how it is shown
// (plain text for people, JSON for build scripts).
#pragma once

#include "setting_parser.h"

#include <optional>
#include <string>
#include <vector>

namespace lexcheck {

enum class Decision { accepted, refused, undecided };

// Whether one VELM version takes something, and why not.
struct VersionDecision {
    int version = 0;
    Decision decision = Decision::undecided;
    std::wstring reason;  // empty when accepted
};

// One dictionary item of a section with what the installer's probes read from its file.
struct DictionaryFinding {
    std::wstring key;   // "SetDic", "SetAbbDic", ...
    std::wstring name;  // as written
    std::wstring path;  // section folder + name
    bool found = false;
    std::optional<unsigned> formatCode;  // SetDic: byte 19; SetAbbDic: the DAR type
    std::optional<std::wstring> title;
    std::optional<int> drtValue;  // SetDrtDic only
    // SetDic and SetAbbDic only: one per version the section applies to.
    std::vector<VersionDecision> acceptance;
};

struct SectionFinding {
    std::wstring opener;        // "<Version=20->"
    std::vector<int> versions;  // the VELM versions the section applies to
    std::wstring folder;        // empty when it cannot be formed
    std::vector<DictionaryFinding> dictionaries;
};

enum class FileState { ok, missing, unreadable };

// The agreement, the manual or the online-update setting file.
struct FileFinding {
    std::wstring key;   // "License", "Manual", "OrvaneOnlineUpdate"
    std::wstring path;  // resolved; the value as written when it cannot be resolved
    FileState state = FileState::ok;
    std::wstring note;
};

struct AssociationFinding {
    std::wstring text;
    bool fits = false;  // whether the text fits the 256 characters a registration answers
    // Whether MIRSEL.DLL can answer it at all: a text that does not fit gets its caption
    // shortened, but the fields after the caption must fit whole.
    bool keepable = false;
};

// MIRSEL.XML read for one version as MIRSEL.DLL reads it.
struct UpdateFinding {
    int version = 0;
    bool parsed = false;
    std::vector<AssociationFinding> associations;
};

struct PackageReport {
    std::wstring folder;
    std::wstring setupPath;
    bool setupFound = false;
    std::vector<SettingError> errors;
    std::vector<SectionFinding> sections;
    std::vector<FileFinding> files;
    bool useUninstaller = false;
    std::optional<std::wstring> productId;
    std::optional<std::wstring> productName;
    std::wstring updateSettingPath;  // empty when the package has none
    bool updateLibraryPresent = false;
    std::vector<UpdateFinding> updates;
    std::vector<VersionDecision> verdicts;  // per version named by a section, ascending

    // 0 when every version a section names would install the package and nothing else is
    // wrong, 1 otherwise, 2 without a setup description.
    int ExitCode() const;
};

// Checks the package in the folder with the installer's own reader, probes and rules.
PackageReport CheckPackage(const std::wstring& folder);

}  // namespace lexcheck
