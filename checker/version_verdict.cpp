/*
 * Decides for each version whether the installer would accept the package, by running its
 * request-build steps in order. The steps load the setup description, check whether the hosts
 * leave the version undecided, check the dictionary files, collect the acceptable versions and
 * fill the request. From version 21 on, they also check the newer requirements. The first failing
 * step gives a refusal carrying the last recorded message. Messages are cleared at the start and
 * after every result, so no judgment sees another's messages.
 */
#include "version_verdict.h"

#include "host_answers.h"
#include "message_list.h"
#include "property_list.h"
#include "request_build.h"

#include <algorithm>

namespace lexcheck {
namespace {

// The refusals the sections' dictionaries met under the version.
std::wstring DictionaryRefusals(const PackageReport& report, int version) {
    std::wstring reasons;
    for (const auto& section : report.sections) {
        for (const auto& dictionary : section.dictionaries) {
            for (const auto& decision : dictionary.acceptance) {
                // Only refusals for this exact version count. Each is appended as "; key=name:
                // reason", so the text can follow the installer's message directly.
                if (decision.version == version && decision.decision == Decision::refused) {
                    reasons += L"; " + dictionary.key + L"=" + dictionary.name + L": " +
                               decision.reason;
                }
            }
        }
    }
    return reasons;
}

// A failure without a message of its own ends the installer's run with its fallback text.
VersionDecision Refused(int version, std::wstring reason) {
    // Cleared after the caller has already turned the last message into reason, so the next
    // judgment starts clean.
    ClearMessages();
    if (reason.empty()) {
        // If the fallback message has no text either, the reason stays empty.
        reason = MessageText(message_code::install_failed).value_or(L"");
    }
    return {version, Decision::refused, std::move(reason)};
}

}  // namespace

VersionDecision JudgeVersion(const PackageReport& report, int version, int highestNamed) {
    ClearMessages();
    RequestBuild build;
    // The installed range reaches the larger of the two versions; for example, version 19 with
    // highestNamed 23 is judged with versions up to 23 installed.
    build.parser.SetInstalledRange(kOldestVelmVersion, std::max(version, highestNamed));
    if (!build.parser.Load(report.setupPath)) {
        return Refused(version, DescribeLastMessage());
    }
    if (auto why = WhyUndecided(build.hosts, version)) {
        // Undecided is not a refusal: the reason is returned as given, and the dictionary checks
        // never run.
        return {version, Decision::undecided, *why};
    }
    if (!CheckDictionaryFiles(build, version)) {
        return Refused(version, DescribeLastMessage());
    }
    std::vector<int> acceptable;
    CollectAcceptableVersions(build, version, acceptable);
    if (acceptable.empty()) {
        // Recorded so that DescribeLastMessage yields this message, to which the report's
        // dictionary refusals are then appended.
        RecordMessage(message_code::not_installable);
        return Refused(version, DescribeLastMessage() + DictionaryRefusals(report, version));
    }
    CPropertyListW request;
    if (!FillRequest(build, version, request)) {
        return Refused(version, DescribeLastMessage());
    }
    constexpr int kFirstVersionWithUninstaller = 21;
    // Versions below 21 skip this requirement check.
    if (version >= kFirstVersionWithUninstaller && !CheckNewerVersionRequirements(request)) {
        return Refused(version, DescribeLastMessage());
    }
    // Cleared so that an accepted version leaves no messages behind.
    ClearMessages();
    return {version, Decision::accepted, {}};
}

}  // namespace lexcheck
