/*
 * Turns the setup description into an install request. ReadInstallRequest sets the parser's
 * installed range from the installed versions, loads the description and checks that the relevant
 * sections' dictionary files can be read. It then marks every installed version that some section
 * covers and can serve, lets SelectVersion pick one, and fills the request from the global items
 * and the first usable covering section. RequestBuild carries the parser and the host library list
 * through all these steps.
 */
#include "install_request.h"
#include "request_build.h"

#include "dic_probes.h"
#include "installed_versions.h"
#include "message_list.h"
#include "program_folder.h"
#include "property_list.h"
#include "run_settings.h"
#include "select_version.h"

#include <algorithm>
#include <map>

namespace {

// Paths handed around here fit a buffer of 260 characters with its terminator.
constexpr size_t kPathBufferChars = 260;

bool EndsWithBackslash(const std::wstring& path) { return !path.empty() && path.back() == L'\\'; }

// The first "Folder" item with a non-empty value in the list, or null.
const CItem* FirstFolderItem(const ItemList& items) {
    for (const auto& item : items) {
        // value_or lets an item with no value be skipped like one with an empty value.
        if (item->GetKind() == kKindFolder && !item->GetFirstValue().value_or(L"").empty()) {
            return item.get();
        }
    }
    return nullptr;
}

// Compares with the range, not with each installed version: with 19 and 22 installed, 20 passes.
bool IsInstalled(const RequestBuild& build, int version) {
    return version >= build.parser.GetLowestVersion() &&
           version <= build.parser.GetHighestVersion();
}

// Whether the file check looks at the section: with a specific request only its own
// exact section and the ranged sections that reach into the installed versions.
bool IsSectionChecked(const RequestBuild& build, int requested, const CElement& section) {
    if (!IsSpecificVersion(requested)) {
        return true;
    }
    const int n = section.GetVersion();
    // A ranged section is checked only when its own number equals the request: one for 20 and
    // later is skipped for a request of 22.
    if (n != requested) {
        return false;
    }
    // Example with 19 to 22 installed: a request of 21 checks a section for 21 and earlier, since
    // 21 is at least 19.
    if (section.IsAndEarlier()) {
        return n >= build.parser.GetLowestVersion();
    }
    if (section.IsAndLater()) {
        return n <= build.parser.GetHighestVersion();
    }
    return true;
}

// Whether the section's version condition covers the version.
bool SectionCovers(const CElement& section, int version) {
    const int n = section.GetVersion();
    // Example: a section for 20 and later covers 22 but not 19; a plain section for 20 covers only
    // 20.
    if (section.IsAndEarlier()) {
        return version <= n;
    }
    if (section.IsAndLater()) {
        return version >= n;
    }
    return version == n;
}

// The full path of a dictionary item, or none when it would not fit a path buffer.
std::optional<std::wstring> DictionaryPath(const std::wstring& folder, const std::wstring& name) {
    std::wstring path = folder + name;
    // The terminator needs one place: 259 characters pass, 260 do not.
    if (path.size() >= kPathBufferChars) {
        return std::nullopt;
    }
    return path;
}

bool IsItemAccepted(RequestBuild& build, int version, const std::wstring& folder,
                    const CItem& item) {
    const auto name = item.GetFirstValue();
    if (!name) {
        return true;
    }
    const auto path = DictionaryPath(folder, *name);
    if (!path) {
        return false;
    }
    // SetDic files are judged by format code and SetAbbDic files by DAR type, through the host
    // list, which may load the version's library.
    if (item.GetKind() == kKindSetDic) {
        CDicComs probe;
        probe.SetFilePath(path->c_str());
        return build.hosts.IsDicKindAccepted(version, probe.GetFormatCode()) != 0;
    }
    if (item.GetKind() == kKindSetAbbDic) {
        CDarComs probe;
        probe.SetFilePath(path->c_str());
        return build.hosts.IsDarTypeAccepted(version, probe.GetFormatCode()) != 0;
    }
    return true;
}

void MarkIfUsable(RequestBuild& build, int requested, int version, const CElement& section,
                  std::map<int, bool>& marks) {
    // With a specific request only that version can be marked; otherwise each version reached may
    // be.
    if (IsSpecificVersion(requested) && requested != version) {
        return;
    }
    if (IsSectionUsable(build, version, section)) {
        marks[version] = true;
    }
}

// Everything the setup description fills starts out empty; the selector mode keeps what
// it was given at construction.
void ResetRequest(CPropertyListW& request) {
    request.dicList.ClearAll();
    request.updateOnly = false;
    request.forceUserDir = false;
    request.useNetDic = false;
    request.useUninstaller = false;
    request.dicSetNo = -1;
    request.dicSetNoEx = -1;
    request.productID.reset();
    request.productName.reset();
    request.folder.clear();
    request.license.clear();
    request.manual.clear();
    request.raviskSettingFile.clear();
}

}  // namespace

bool IsSpecificVersion(int requested) {
    return requested != VERSION_NEWEST && requested != VERSION_ASK;
}

bool GetSectionFolder(const RequestBuild& build, const CElement& section, std::wstring& folder) {
    const CItem* item = FirstFolderItem(section.GetItems());
    if (!item) {
        item = FirstFolderItem(build.parser.GetGlobalItems());
    }
    if (!item) {
        // Without any folder item the program folder is used as is, with no length check or added
        // backslash.
        folder = ProgramFolder();
        return true;
    }
    std::wstring value = *item->GetFirstValue();
    // The length is checked before ResolveProgramRelativePath changes the value.
    if (value.size() >= kPathBufferChars) {
        RecordMessage(message_code::setting_file_invalid);
        return false;
    }
    if (!ResolveProgramRelativePath(value)) {
        return false;
    }
    // The trailing backslash lets folder and name be joined directly: a folder C:\Dics becomes
    // C:\Dics\, so A.DIC gives C:\Dics\A.DIC.
    if (!EndsWithBackslash(value)) {
        value += L'\\';
    }
    folder = value;
    return true;
}

bool CheckDictionaryFiles(RequestBuild& build, int requested) {
    for (const auto& section : build.parser.GetSections()) {
        if (!IsSectionChecked(build, requested, *section)) {
            continue;
        }
        std::wstring folder;
        if (!GetSectionFolder(build, *section, folder)) {
            RecordMessage(message_code::file_access_failed);
            return false;
        }
        for (const auto& item : section->GetItems()) {
            const auto name = item->GetFirstValue();
            // Only dictionary kinds with a value are checked; the first unreadable path stops the
            // check with its name.
            if (!IsDictionaryKind(item->GetKind()) || !name) {
                continue;
            }
            const auto path = DictionaryPath(folder, *name);
            if (!path || !IsReadableFile(*path)) {
                RecordMessage(message_code::dictionary_file_missing, kModeMessageBox, *name);
                return false;
            }
        }
    }
    return true;
}

bool IsSectionUsable(RequestBuild& build, int version, const CElement& section) {
    std::wstring folder;
    // A version outside the installed range, or a section whose folder cannot be settled, makes
    // the section unusable.
    if (!IsInstalled(build, version) || !GetSectionFolder(build, section, folder)) {
        return false;
    }
    // all_of stops at the first rejected item, so the items after it are not probed.
    return std::all_of(section.GetItems().begin(), section.GetItems().end(), [&](const auto& item) {
        return IsItemAccepted(build, version, folder, *item);
    });
}

void CollectAcceptableVersions(RequestBuild& build, int requested, std::vector<int>& versions) {
    const int lowest = build.parser.GetLowestVersion();
    const int highest = build.parser.GetHighestVersion();
    std::map<int, bool> marks;
    for (const auto& section : build.parser.GetSections()) {
        const int n = section->GetVersion();
        if (section->IsAndEarlier()) {
            // Ranged sections are walked only within the installed range: with 19 to 22 installed,
            // 20 and earlier tries 20 and 19.
            for (int j = std::min(n, highest); j >= lowest; --j) {
                MarkIfUsable(build, requested, j, *section, marks);
            }
        } else if (section->IsAndLater()) {
            for (int j = std::max(n, lowest); j <= highest; ++j) {
                MarkIfUsable(build, requested, j, *section, marks);
            }
        } else {
            // A plain section tries only its own number; IsSectionUsable rejects it when it is
            // outside the installed range.
            MarkIfUsable(build, requested, n, *section, marks);
        }
    }
    versions.clear();
    for (const auto& [version, marked] : marks) {
        if (marked) {
            versions.push_back(version);
        }
    }
}

bool FillRequest(RequestBuild& build, int version, CPropertyListW& request) {
    ResetRequest(request);
    if (!ApplyItems(build, version, build.parser.GetGlobalItems(), request)) {
        return false;
    }
    // Only the first covering, usable section is applied; if none fits, the result is false.
    for (const auto& section : build.parser.GetSections()) {
        if (SectionCovers(*section, version) && IsSectionUsable(build, version, *section)) {
            return ApplyItems(build, version, section->GetItems(), request);
        }
    }
    return false;
}

bool ReadInstallRequest(const std::wstring& setupFilePath, int& version, CPropertyListW& request) {
    std::vector<VMDELIB_VERSION_ENTRY> installed;
    if (!GetInstalledVersions(installed)) {
        return false;
    }
    std::vector<int> usable;
    for (const auto& entry : installed) {
        // Versions below kOldestVelmVersion are dropped before the range is set, so they never
        // count as installed.
        if (entry.version >= kOldestVelmVersion) {
            usable.push_back(entry.version);
        }
    }
    if (usable.empty()) {
        RecordMessage(message_code::not_installable);
        return false;
    }
    RequestBuild build;
    const auto [lowest, highest] = std::minmax_element(usable.begin(), usable.end());
    build.parser.SetInstalledRange(*lowest, *highest);
    // The file check uses the requested value, which may still be VERSION_NEWEST or VERSION_ASK.
    if (!build.parser.Load(setupFilePath) || !CheckDictionaryFiles(build, version)) {
        return false;
    }
    std::vector<int> acceptable;
    CollectAcceptableVersions(build, version, acceptable);
    if (acceptable.empty()) {
        RecordMessage(message_code::not_installable);
        return false;
    }
    const int chosen = SelectVersion(version, acceptable);
    if (chosen == -1 || !FillRequest(build, chosen, request)) {
        return false;
    }
    version = chosen;
    // version already holds the choice even if the checks for 21 and later then fail.
    return chosen < 21 || CheckNewerVersionRequirements(request);
}
