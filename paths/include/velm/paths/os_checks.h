// Facts about the running system and process that decide how files are reached. Each is
// worked out once per process, on first use, safely from any thread.
#pragma once

#include <cstdint>

namespace velm::paths {

// Windows' build number (CurrentBuildNumber); 0 when it cannot be read.
std::uint32_t os_build_number();
// The true Windows version as major * 256 + minor.
std::uint32_t os_version();
// The process runs in an app container.
bool is_app_container();
// The process belongs to an app package (other than the settings app's) on Windows 10
// build 14393 or later, outside an app container.
bool is_packaged_process();
// The process runs in the browser's protected mode, or is packaged.
bool is_restricted_process();

}  // namespace velm::paths
