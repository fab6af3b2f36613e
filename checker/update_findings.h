// The online-update setting file of a package, read by MIRSEL.DLL's own reader for every
// version from 21 on, with the association texts a registration would answer.
#pragma once

#include "package_report.h"

namespace lexcheck {

// Fills the report's update setting path, whether MIRSEL.DLL lies next to it, and one
// finding per version of 21 or later among versions.
void ReadUpdateSetting(const CSettingParser& parser, const std::vector<int>& versions,
                       PackageReport& report);

}  // namespace lexcheck
