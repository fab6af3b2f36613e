/*
 * Gathers what the installer would see of a package's files. For each section, the dictionary
 * items are located in the section folder and read with the installer's probe classes. SetDic and
 * SetAbbDic items are also put to each of the section's versions for acceptance. Separately, the
 * License, Manual and OrvaneOnlineUpdate items anywhere in the description are resolved and
 * checked on disk. The message list is cleared after the folder lookup and after each acceptance
 * query, so messages recorded by one step do not surface in a later one.
 */
#include "dictionary_findings.h"

#include "dic_probes.h"
#include "file_access.h"
#include "host_answers.h"
#include "message_list.h"
#include "program_folder.h"

#include <algorithm>
#include <map>

namespace lexcheck {
namespace {

// Names the dictionary item kinds that ProbeSection reports; items of any other kind are skipped.
const std::map<int, std::wstring> kDictionaryKeys = {
    {kKindSetDic, L"SetDic"},       {kKindSetAbbDic, L"SetAbbDic"},
    {kKindSetAcsDic, L"SetAcsDic"}, {kKindSetDrtDic, L"SetDrtDic"},
    {kKindSetExmDic, L"SetExmDic"},
};

// Fills the finding from the probe class that matches the item kind. SetDic and SetExmDic share
// one class, but only SetDic records a format code. A kind outside the switch leaves the finding
// untouched.
void Probe(int kind, DictionaryFinding& found) {
    // The path points into found.path, which no case assigns, so it stays valid for each
    // SetFilePath call.
    const wchar_t* path = found.path.c_str();
    switch (kind) {
        case kKindSetDic:
        case kKindSetExmDic: {
            CDicComs probe;
            probe.SetFilePath(path);
            if (kind == kKindSetDic) {
                found.formatCode = probe.GetFormatCode();
            }
            found.title = probe.GetTitle();
            break;
        }
        case kKindSetAbbDic: {
            CDarComs probe;
            probe.SetFilePath(path);
            found.formatCode = probe.GetFormatCode();
            found.title = probe.GetTitle();
            break;
        }
        case kKindSetAcsDic: {
            CDsyComs probe;
            probe.SetFilePath(path);
            found.title = probe.GetTitle();
            break;
        }
        case kKindSetDrtDic: {
            CDrtComs probe;
            probe.SetFilePath(path);
            found.drtValue = probe.GetDrtValue();
            found.title = probe.GetTitle();
            break;
        }
    }
}

VersionDecision Acceptance(RequestBuild& build, int kind, unsigned code, int version) {
    // Versions whose host library cannot be asked come back undecided, with the reason
    // WhyUndecided gives.
    if (auto why = WhyUndecided(build.hosts, version)) {
        return {version, Decision::undecided, *why};
    }
    const bool dic = kind == kKindSetDic;
    const bool accepted = dic ? build.hosts.IsDicKindAccepted(version, code)
                              : build.hosts.IsDarTypeAccepted(version, code);
    // Clears whatever the acceptance query recorded, so a later DescribeLastMessage does not
    // report it. For example, a refusal reads "format code 7 is not taken by VELM 23".
    ClearMessages();
    if (accepted) {
        return {version, Decision::accepted, {}};
    }
    return {version, Decision::refused,
            std::wstring(dic ? L"format code " : L"DAR type ") + std::to_wstring(code) +
                L" is not taken by VELM " + std::to_wstring(version)};
}

// Only License items come here. A readable file the text reader cannot open is marked unreadable,
// with a note saying the agreement box would be empty.
FileState AgreementState(const std::wstring& path, std::wstring& note) {
    if (!IsReadableFile(path)) {
        return FileState::missing;
    }
    CFileAccess file;
    if (!file.Open(path, false)) {
        note = L"cannot be read as text (UTF-16 big-endian?): the agreement box would be empty";
        return FileState::unreadable;
    }
    return FileState::ok;
}

}  // namespace

void ProbeSection(RequestBuild& build, const CElement& section, SectionFinding& found) {
    // When the folder cannot be formed it is left empty, and every item below is then marked not
    // found.
    if (!GetSectionFolder(build, section, found.folder)) {
        found.folder.clear();
    }
    // Drops messages left by the folder lookup before any acceptance query records its own.
    ClearMessages();
    for (const auto& item : section.GetItems()) {
        const auto key = kDictionaryKeys.find(item->GetKind());
        const auto name = item->GetFirstValue();
        if (key == kDictionaryKeys.end() || !name) {
            continue;
        }
        DictionaryFinding dictionary;
        dictionary.key = key->second;
        dictionary.name = *name;
        // With an empty folder the path is just the name as written; found is false regardless.
        dictionary.path = found.folder + *name;
        dictionary.found = !found.folder.empty() && IsReadableFile(dictionary.path);
        if (dictionary.found) {
            Probe(item->GetKind(), dictionary);
        }
        // Acceptance is asked even for a missing file or an absent code, with code 0 in place.
        // This yields one decision per section version, in the section's order.
        if (item->GetKind() == kKindSetDic || item->GetKind() == kKindSetAbbDic) {
            for (const int version : found.versions) {
                dictionary.acceptance.push_back(Acceptance(
                    build, item->GetKind(), dictionary.formatCode.value_or(0), version));
            }
        }
        found.dictionaries.push_back(std::move(dictionary));
    }
}

std::vector<FileFinding> FindPackageFiles(const CSettingParser& parser) {
    const std::map<int, std::wstring> keys = {
        {kKindLicense, L"License"}, {kKindManual, L"Manual"},
        {kKindOrvaneOnlineUpdate, L"OrvaneOnlineUpdate"}};
    // Global items come first, then each section's items in order, so the first occurrence of a
    // file decides its place in the list.
    auto lists = std::vector<const ItemList*>{&parser.GetGlobalItems()};
    for (const auto& section : parser.GetSections()) {
        lists.push_back(&section->GetItems());
    }
    std::vector<FileFinding> files;
    for (const ItemList* items : lists) {
        for (const auto& item : *items) {
            const auto key = keys.find(item->GetKind());
            const auto value = item->GetFirstValue();
            // An item with an empty value produces no finding at all.
            if (key == keys.end() || !value || value->empty()) {
                continue;
            }
            FileFinding file{key->second, *value, FileState::ok, {}};
            const bool resolved = ResolveProgramRelativePath(file.path);
            // The duplicate test follows the resolve call, so it compares paths as resolved. A
            // second item with the same key and path is dropped.
            const bool seen = std::any_of(files.begin(), files.end(), [&](const FileFinding& f) {
                return f.key == file.key && f.path == file.path;
            });
            if (seen) {
                continue;
            }
            // An unresolved path is marked missing without touching the disk. A License also has
            // to open as text, while other files only have to be readable.
            if (!resolved) {
                file.state = FileState::missing;
                file.note = L"the path cannot be resolved against the package folder";
            } else if (item->GetKind() == kKindLicense) {
                file.state = AgreementState(file.path, file.note);
            } else if (!IsReadableFile(file.path)) {
                file.state = FileState::missing;
            }
            files.push_back(std::move(file));
        }
    }
    return files;
}

}  // namespace lexcheck
