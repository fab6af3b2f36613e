// What a section's dictionary files are, read by the installer's own probes, and the
// package's other files.
#pragma once

#include "package_report.h"
#include "request_build.h"

namespace lexcheck {

// The section's folder and every dictionary item with its probe results and, for SetDic
// and SetAbbDic, whether each of the section's versions accepts it.
void ProbeSection(RequestBuild& build, const CElement& section, SectionFinding& found);

// The agreement, manual and online-update setting files the description names, each once.
std::vector<FileFinding> FindPackageFiles(const CSettingParser& parser);

}  // namespace lexcheck
