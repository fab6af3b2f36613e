/*
 * Renders a PackageReport and a list of HeaderReports as plain text. PackageText builds the page
 * in a fixed order: the package folder, the setup errors, one block per section, the named files,
 * the version 21 and later settings, the per-version verdicts and the exit code. When no setup
 * description was found, it stops after the folder line. The helpers in the anonymous namespace
 * each write one block, and they share Column for alignment and DecisionLine for a verdict.
 * HeadersText writes one block per header, each ended by a blank line.
 */
#include "report_output.h"

#include <cwchar>

namespace lexcheck {
namespace {

// Left-aligned in a column of the width.
std::wstring Column(const std::wstring& text, size_t width) {
    // Text as wide as the column or wider still gets one trailing space, so the next column never
    // touches it. With width 9, "VELM 21" (7 characters) gets two spaces; with width 10, a
    // 10-character key gets one.
    return text.size() >= width ? text + L' ' : text + std::wstring(width - text.size(), L' ');
}

std::wstring Quoted(const std::optional<std::wstring>& text) {
    // A missing title prints unquoted as "(no title)", while a present but empty title prints as
    // "".
    return text ? L"\"" + *text + L"\"" : L"(no title)";
}

std::wstring VersionList(const std::vector<int>& versions) {
    std::wstring list;
    for (const int v : versions) {
        // The separator goes only before the second and later numbers, so {18, 21} gives "18, 21"
        // and an empty list gives an empty string.
        list += (list.empty() ? L"" : L", ") + std::to_wstring(v);
    }
    return list;
}

// `accepted` says what acceptance means where the line stands.
std::wstring DecisionLine(const VersionDecision& d, const wchar_t* indent, const wchar_t* accepted) {
    // The label is padded to 9 characters, so "VELM 7" gets three spaces and "VELM 123" gets one.
    std::wstring line = indent + Column(L"VELM " + std::to_wstring(d.version), 9);
    switch (d.decision) {
        case Decision::accepted: return line + accepted + L"\n";
        case Decision::refused: return line + L"refused: " + d.reason + L"\n";
        // An undecided reason is printed bare, while a refusal is prefixed with "refused: ".
        case Decision::undecided: return line + d.reason + L"\n";
    }
    // Reached only for a value outside the three enumerators; the line then ends right after the
    // label.
    return line + L"\n";
}

std::wstring ProbeText(const DictionaryFinding& d) {
    if (!d.found) {
        // A dictionary that was not found shows neither code nor title.
        return L"missing";
    }
    std::wstring text;
    if (d.formatCode) {
        // The same number is labelled "DAR type" for the SetAbbDic key and "format code" for every
        // other key.
        text += (d.key == L"SetAbbDic" ? L"DAR type " : L"format code ") +
                std::to_wstring(*d.formatCode) + L"  ";
    }
    if (d.drtValue) {
        // Only a value of exactly 256 gets the "(invalid)" mark.
        text += L"DRT value " + std::to_wstring(*d.drtValue) +
                (*d.drtValue == 256 ? L" (invalid)  " : L"  ");
    }
    return text + Quoted(d.title);
}

std::wstring SetupText(const PackageReport& report) {
    std::wstring text = L"Setup description  " + report.setupPath + L"\n";
    if (report.errors.empty()) {
        return text + L"  no errors\n";
    }
    for (const auto& error : report.errors) {
        // A line number of 0 stands for a section left open at the end of the file, and its error
        // text is not printed.
        text += error.line == 0 ? L"  end of file: a section is not closed with </Version>\n"
                                : L"  line " + std::to_wstring(error.line) + L": " +
                                      error.text + L"\n";
    }
    return text;
}

std::wstring SectionText(const SectionFinding& section) {
    std::wstring text = L"\nSection " + section.opener + L"  VELM " +
                        VersionList(section.versions) + L"\n  folder  " +
                        (section.folder.empty() ? L"(cannot be formed)" : section.folder) + L"\n";
    for (const auto& d : section.dictionaries) {
        text += L"  " + Column(d.key, 10) + Column(d.name, 14) + ProbeText(d) + L"\n";
        for (const auto& decision : d.acceptance) {
            // Decisions per dictionary are indented by six spaces and say "accepted", unlike the
            // package verdicts, which say "would install".
            text += DecisionLine(decision, L"      ", L"accepted");
        }
    }
    return text;
}

std::wstring FilesText(const PackageReport& report) {
    std::wstring text = L"\nFiles\n";
    // The heading stays even with no files, so the page always has the same blocks.
    if (report.files.empty()) {
        text += L"  none named\n";
    }
    for (const auto& file : report.files) {
        // A note is appended in parentheses only when it is non-empty.
        text += L"  " + Column(file.key, 19) + Column(FileStateName(file.state), 11) +
                file.path + (file.note.empty() ? L"" : L"  (" + file.note + L")") + L"\n";
    }
    return text;
}

std::wstring UpdateText(const PackageReport& report) {
    std::wstring text = L"\nVersion 21 and later\n  UseUninstaller  " +
                        std::wstring(report.useUninstaller ? L"true" : L"false") +
                        L"\n  ProductID       " + report.productId.value_or(L"(none)") +
                        L"\n  ProductName     " + report.productName.value_or(L"(none)") + L"\n";
    // ReadUpdateSetting adds no update findings when the path is empty, so nothing else is listed
    // here.
    if (report.updateSettingPath.empty()) {
        return text + L"  online update   none\n";
    }
    text += L"  online update   " + report.updateSettingPath + L"\n  MIRSEL.DLL      " +
            (report.updateLibraryPresent ? L"present" : L"missing") + L"\n";
    for (const auto& update : report.updates) {
        text += L"    " + Column(L"VELM " + std::to_wstring(update.version), 9);
        // Associations are listed below whichever of these three lines is written, including after
        // a failed read, because ReadForVersion keeps the records it got.
        if (!update.parsed) {
            text += L"refused: MIRSEL.DLL cannot read the setting file\n";
        } else if (update.associations.empty()) {
            text += L"no description for this version\n";
        } else {
            text += L"\n";
        }
        for (const auto& a : update.associations) {
            text += L"      " + a.text +
                    (a.fits ? L"  (fits)"
                            : a.keepable ? L"  (too long: MIRSEL.DLL shortens the caption)"
                                         : L"  (too long: cannot be registered)") +
                    L"\n";
        }
    }
    return text;
}

}  // namespace

const wchar_t* DecisionName(Decision decision) {
    switch (decision) {
        case Decision::accepted: return L"accepted";
        case Decision::refused: return L"refused";
        case Decision::undecided: return L"undecided";
    }
    // An empty text for an out-of-range value means callers always receive a usable pointer.
    return L"";
}

const wchar_t* FileStateName(FileState state) {
    switch (state) {
        case FileState::ok: return L"ok";
        case FileState::missing: return L"missing";
        case FileState::unreadable: return L"unreadable";
    }
    // An empty text for an out-of-range value means callers always receive a usable pointer.
    return L"";
}

std::wstring PackageText(const PackageReport& report) {
    std::wstring text = L"Package  " + report.folder + L"\n";
    if (!report.setupFound) {
        // Without a setup description, the page has no sections, no verdicts and no Result line.
        return text + L"No setup description: " + report.setupPath + L" is missing.\n";
    }
    text += SetupText(report);
    for (const auto& section : report.sections) {
        text += SectionText(section);
    }
    text += FilesText(report) + UpdateText(report) + L"\nVersions\n";
    if (report.verdicts.empty()) {
        text += L"  no section names a version\n";
    }
    for (const auto& verdict : report.verdicts) {
        text += DecisionLine(verdict, L"  ", L"would install");
    }
    // The page ends with the report's exit code.
    return text + L"\nResult  " + std::to_wstring(report.ExitCode()) + L"\n";
}

std::wstring HeadersText(const std::vector<HeaderReport>& reports) {
    std::wstring text;
    for (const auto& r : reports) {
        text += r.path + L"\n";
        if (!r.opened) {
            text += L"  cannot be opened\n\n";
            // An unopened file gets no kind line, no checks and no details.
            continue;
        }
        text += L"  kind          " +
                (r.kind ? std::to_wstring(*r.kind) + L" " + r.kindName + L" (" + r.accessClass + L")"
                        : std::wstring(L"not recognised")) +
                L"\n";
        for (const auto& kind : r.checks) {
            // With a recognised kind the name column is left blank; otherwise each check group's
            // row is labelled with its name.
            text += L"  checks " + Column(r.kind ? L"" : kind.name, 19);
            for (const auto& check : kind.checks) {
                text += check.name + (check.passed ? L" ok  "
                                                   : L" FAILED(" + std::to_wstring(check.code) +
                                                         L")  ");
            }
            text += L"\n";
        }
        if (r.kind) {
            wchar_t id[32] = L"(unreadable)";
            // The id is printed as four hex bytes only when exactly four bytes were read; the
            // 32-character buffer easily holds the 11 characters and the terminator.
            if (r.uniqueId && r.uniqueId->size() == 4) {
                const auto& b = *r.uniqueId;
                std::swprintf(id, 32, L"%02X %02X %02X %02X", b[0], b[1], b[2], b[3]);
            }
            text += L"  title         " + Quoted(r.title) + L"\n";
            text += L"  format code   " +
                    (r.typeCode ? std::to_wstring(*r.typeCode) : std::wstring(L"(unreadable)")) +
                    L"\n  type_version  " +
                    (r.typeVersion ? std::to_wstring(*r.typeVersion) : std::wstring(L"(unreadable)")) +
                    L"\n  made          " + r.madeDate.value_or(L"(unreadable)") +
                    L"\n  unique id     " + id + L"\n  kept flag     " +
                    (r.kept ? (*r.kept ? L"set" : L"clear") : L"(unreadable)") + L"\n";
        }
        text += L"\n";
    }
    return text;
}

}  // namespace lexcheck
