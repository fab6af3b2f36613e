// Which VELM versions are installed, as the input method's version-list library reports
// them. Both of the input method's libraries are loaded only for the one query.
#pragma once

#include "velm/hostif/vmdelib.h"

#include <vector>

// True with the installed versions in the order the library gives them. On failure a
// message has been recorded (7: libraries or entry points missing; 0: the library
// refused the interface or the count; 1: memory), except when the library's fill query
// itself fails, which is reported by nothing but the false result.
bool GetInstalledVersions(std::vector<VMDELIB_VERSION_ENTRY>& versions);
