/*
 * Runs the package check and collects everything into one report. It resolves the folder, reads
 * SETUP.INI with the installer's parser and works out which VELM versions each section names. It
 * then probes each section's dictionaries, collects product, file and online-update findings, and
 * judges each named version. Sections are listed and their versions gathered first, because the
 * parser's installed range is set from the highest named version before any section is probed or
 * any version judged. ExitCode condenses the finished report into the process exit status.
 */
#include "package_report.h"

#include "dictionary_findings.h"
#include "installed_versions.h"
#include "message_list.h"
#include "program_folder.h"
#include "request_build.h"
#include "update_findings.h"
#include "version_verdict.h"

#include <windows.h>

#include <algorithm>
#include <set>

namespace lexcheck {
namespace {

constexpr int kLastFixedRuleVersion = 21;

std::wstring FullFolder(const std::wstring& folder) {
    std::wstring full(MAX_PATH * 4, L'\0');
    const DWORD length = ::GetFullPathNameW(folder.c_str(), static_cast<DWORD>(full.size()),
                                            full.data(), nullptr);
    // When the call fails (0) or needs a larger buffer (length at least the buffer size), the
    // folder is used as given.
    full.resize(length < full.size() ? length : 0);
    if (full.empty()) {
        full = folder;
    }
    // The trailing backslash lets file names be appended directly, as in folder + L"SETUP.INI".
    if (full.back() != L'\\') {
        full += L'\\';
    }
    return full;
}

// The highest VELM version the input method's version list reports; 0 without one.
int HighestInstalledVersion() {
    std::vector<VMDELIB_VERSION_ENTRY> installed;
    int highest = 0;
    if (GetInstalledVersions(installed)) {
        for (const auto& entry : installed) {
            highest = std::max(highest, static_cast<int>(entry.version));
        }
    }
    // Drops messages recorded by the version query so they are not read as a later failure's
    // reason.
    ClearMessages();
    return highest;
}

std::wstring OpenerText(const CElement& section) {
    // Rebuilds the section's opener; version 20 marked and-later gives "<Version=20->".
    const std::wstring n = std::to_wstring(section.GetVersion());
    if (section.IsAndEarlier()) {
        return L"<Version=-" + n + L">";
    }
    if (section.IsAndLater()) {
        return L"<Version=" + n + L"->";
    }
    return L"<Version=" + n + L">";
}

// An open-ended section reaches the versions whose rules are fixed and whatever newer
// version is installed.
std::vector<int> SectionVersions(const CElement& section, int highestInstalled) {
    const int n = section.GetVersion();
    int first = n;
    int last = n;
    // <Version=-18> gives kOldestVelmVersion through 18. <Version=20-> gives 20 through 24 when 24
    // is installed, and 20 through 21 when nothing newer is.
    if (section.IsAndEarlier()) {
        first = kOldestVelmVersion;
    } else if (section.IsAndLater()) {
        last = std::max({n, kLastFixedRuleVersion, highestInstalled});
    }
    std::vector<int> versions;
    for (int v = first; v <= last; ++v) {
        versions.push_back(v);
    }
    return versions;
}

std::optional<std::wstring> FirstValue(const CSettingParser& parser, int kind) {
    auto lists = std::vector<const ItemList*>{&parser.GetGlobalItems()};
    for (const auto& section : parser.GetSections()) {
        lists.push_back(&section->GetItems());
    }
    for (const ItemList* items : lists) {
        for (const auto& item : *items) {
            // The first non-empty value wins, searching global items before sections.
            if (item->GetKind() == kind && !item->GetFirstValue().value_or(L"").empty()) {
                return item->GetFirstValue();
            }
        }
    }
    return std::nullopt;
}

void ReadProduct(const CSettingParser& parser, PackageReport& report) {
    // Only the exact text "true" counts; an absent item compares unequal and gives false.
    report.useUninstaller = FirstValue(parser, kKindUseUninstaller) == L"true";
    report.productId = FirstValue(parser, kKindProductID);
    report.productName = FirstValue(parser, kKindProductName);
}

}  // namespace

PackageReport CheckPackage(const std::wstring& folder) {
    PackageReport report;
    report.folder = FullFolder(folder);
    UseAsProgramFolder(report.folder);
    report.setupPath = report.folder + L"SETUP.INI";
    report.setupFound = IsReadableFile(report.setupPath);
    if (!report.setupFound) {
        return report;
    }
    const int highestInstalled = HighestInstalledVersion();
    RequestBuild listing;
    // Parse errors are gathered into the report rather than stopping the check.
    listing.parser.LoadCollectingErrors(report.setupPath, report.errors);
    std::set<int> named;
    for (const auto& section : listing.parser.GetSections()) {
        SectionFinding found;
        found.opener = OpenerText(*section);
        found.versions = SectionVersions(*section, highestInstalled);
        named.insert(found.versions.begin(), found.versions.end());
        report.sections.push_back(std::move(found));
    }
    // The set is ordered, so rbegin is the highest named version. Without sections, the oldest
    // version stands in.
    const int highestNamed = named.empty() ? kOldestVelmVersion : *named.rbegin();
    listing.parser.SetInstalledRange(kOldestVelmVersion, highestNamed);
    // Index i pairs the parser's i-th section with the finding built for it in the loop above,
    // which walked the same list in the same order.
    for (size_t i = 0; i < report.sections.size(); ++i) {
        ProbeSection(listing, *listing.parser.GetSections()[i], report.sections[i]);
    }
    ReadProduct(listing.parser, report);
    report.files = FindPackageFiles(listing.parser);
    ReadUpdateSetting(listing.parser, std::vector<int>(named.begin(), named.end()), report);
    // Verdicts come out ascending because the set iterates in order.
    for (const int version : named) {
        report.verdicts.push_back(JudgeVersion(report, version, highestNamed));
    }
    ClearMessages();
    return report;
}

int PackageReport::ExitCode() const {
    if (!setupFound) {
        return 2;
    }
    // Only refusals count against the package; undecided verdicts do not.
    const auto refused = [](const VersionDecision& v) { return v.decision == Decision::refused; };
    const auto fileFault = [](const FileFinding& f) { return f.state != FileState::ok; };
    const auto updateFault = [](const UpdateFinding& u) {
        // An update fails when it did not parse, yields no associations, or has any association
        // MIRSEL.DLL cannot keep.
        return !u.parsed || u.associations.empty() ||
               std::any_of(u.associations.begin(), u.associations.end(),
                           [](const AssociationFinding& a) { return !a.keepable; });
    };
    // Any parse error, an empty list of named versions, or any fault below gives 1.
    const bool faulty = !errors.empty() || verdicts.empty() ||
                        std::any_of(verdicts.begin(), verdicts.end(), refused) ||
                        std::any_of(files.begin(), files.end(), fileFault) ||
                        std::any_of(updates.begin(), updates.end(), updateFault);
    return faulty ? 1 : 0;
}

}  // namespace lexcheck
