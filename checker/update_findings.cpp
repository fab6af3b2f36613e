/*
 * Fills the online-update part of a PackageReport. ReadUpdateSetting resolves which setting file
 * the installer would hand on and records whether MIRSEL.DLL lies next to the program. When a
 * setting file was found, it reads the content once and parses it separately for each named
 * version of 21 or later. Each finding records whether the parse succeeded and, for each record,
 * whether its association text, or that text's tail, fits the result capacity.
 */
#include "update_findings.h"

#include "program_folder.h"
#include "request_build.h"
#include "ravisk_setup.h"
#include "setting_file.h"
#include "xml_access_utility.h"

#include "ravisk_result.h"

namespace lexcheck {
namespace {

// Versions below this one get no update finding.
constexpr int kFirstUpdateVersion = 21;

// The file the installer would hand on: the first OrvaneOnlineUpdate value, else
// "MIRSEL.XML" next to the program.
std::wstring UpdateSettingPath(const CSettingParser& parser) {
    // Global items are searched before every section's items, in section order, so a global value
    // takes precedence.
    auto lists = std::vector<const ItemList*>{&parser.GetGlobalItems()};
    for (const auto& section : parser.GetSections()) {
        lists.push_back(&section->GetItems());
    }
    for (const ItemList* items : lists) {
        for (const auto& item : *items) {
            std::wstring value = item->GetFirstValue().value_or(L"");
            if (item->GetKind() == kKindOrvaneOnlineUpdate && !value.empty()) {
                // Only the first such item with a non-empty value counts; if its path cannot be
                // resolved the answer is empty, with no fallback to MIRSEL.XML.
                return ResolveProgramRelativePath(value) ? value : std::wstring();
            }
        }
    }
    std::wstring found;
    return FindNextToProgram(L"MIRSEL.XML", found) ? found : std::wstring();
}

UpdateFinding ReadForVersion(const std::optional<std::string>& content, int version) {
    // A finding starts unparsed and without associations, and missing content leaves it so.
    UpdateFinding finding{version, false, {}};
    if (!content) {
        return finding;
    }
    xml_access_library::ravisk_setup setup(*content, version);
    finding.parsed = setup.parse();
    // Records are collected even when parse reports failure, so a partly read file still lists
    // what it yielded.
    for (const auto& record : setup.records()) {
        using xml_access_library::result_text_capacity;
        const std::wstring text = xml_access_library::make_association_text(record);
        const std::wstring tail = xml_access_library::association_tail(record);
        // The second flag compares only the tail, so a text longer than the capacity whose tail
        // fits is reported as shortened rather than unregistrable.
        finding.associations.push_back({text, text.size() <= result_text_capacity,
                                        tail.size() <= result_text_capacity});
    }
    return finding;
}

}  // namespace

void ReadUpdateSetting(const CSettingParser& parser, const std::vector<int>& versions,
                       PackageReport& report) {
    report.updateSettingPath = UpdateSettingPath(parser);
    std::wstring library;
    // Set before the early return, whatever the setting path turns out to be.
    report.updateLibraryPresent = FindNextToProgram(L"MIRSEL.DLL", library);
    if (report.updateSettingPath.empty()) {
        return;
    }
    // Read once and shared by every version's parse; a failed read reaches each finding as
    // unparsed.
    const auto content = xml_access_library::read_setting_content(
        report.updateSettingPath, xml_access_library::xml_access_utility::max_content_bytes);
    for (const int version : versions) {
        if (version >= kFirstUpdateVersion) {
            report.updates.push_back(ReadForVersion(content, version));
        }
    }
}

}  // namespace lexcheck
