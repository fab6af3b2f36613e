// Who answers for a VELM version: the fixed rules up to version 21, the version's own host
// library from 22 on, found and loaded as the installer finds and loads it.
#pragma once

#include "host_library.h"

#include <optional>
#include <string>

namespace lexcheck {

inline constexpr wchar_t kDecidedByInstalledVelm[] = L"decided by the installed VELM";

// None when the version's acceptance can be asked here; otherwise the reason it cannot,
// which starts with kDecidedByInstalledVelm. Leaves no message recorded.
std::optional<std::wstring> WhyUndecided(HostLibraryList& hosts, int version);

// The last recorded message as the installer shows it, its detail in parentheses; empty
// when nothing was recorded.
std::wstring DescribeLastMessage();

}  // namespace lexcheck
