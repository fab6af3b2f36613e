// Whether "LEXINST.EXE /S /V=<version>" would install the package: the installer's own
// request build, run for that one version.
#pragma once

#include "package_report.h"

namespace lexcheck {

// The verdict for the version as if every version from 18 to highestNamed were installed.
// A refusal carries the installer's message; one by the acceptance rules also names the
// dictionaries the version refuses (taken from the report's sections).
VersionDecision JudgeVersion(const PackageReport& report, int version, int highestNamed);

}  // namespace lexcheck
