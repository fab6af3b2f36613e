// The checker's reports as plain text for people and as JSON for build scripts.
#pragma once

#include "header_report.h"
#include "package_report.h"

#include <string>
#include <vector>

namespace lexcheck {

std::wstring PackageText(const PackageReport& report);
std::wstring PackageJson(const PackageReport& report);
std::wstring HeadersText(const std::vector<HeaderReport>& reports);
std::wstring HeadersJson(const std::vector<HeaderReport>& reports);

// "accepted", "refused", "undecided".
const wchar_t* DecisionName(Decision decision);
// "ok", "missing", "unreadable".
const wchar_t* FileStateName(FileState state);

}  // namespace lexcheck
