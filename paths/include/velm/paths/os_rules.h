// The decisions behind the operating-system checks, apart from the queries that feed them,
// so that they can be worked through for Windows versions this machine does not run.
// Versions are major * 256 + minor (0x0601 is Windows 7, 0x0A00 Windows 10).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velm::paths {

inline constexpr std::uint32_t windows_7 = 0x0601;
inline constexpr std::uint32_t windows_10 = 0x0A00;
// Packaged processes are recognised from this Windows 10 build on.
inline constexpr std::uint32_t first_packaged_build = 14393;
// The settings app is packaged but is never a process of ours.
inline constexpr wchar_t settings_app_package_prefix[] = L"windows.immersivecontrolpanel";

struct major_minor {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
};

std::uint32_t version_number(major_minor version);

// The build number text as the registry holds it: its leading decimal digits, 0 when
// there are none, when the text is missing or when the number does not fit.
std::uint32_t build_number_from_text(const std::optional<std::wstring>& text);

// The version query lies to programs that do not declare the newest systems; above
// Windows 7 the workstation information, when there is any, tells the truth.
std::uint32_t os_version_from(major_minor reported, std::optional<major_minor> workstation);

// App containers exist only above Windows 7; below, the token is not even asked.
bool app_container_possible(std::uint32_t version);
bool app_container_from(std::uint32_t version, bool token_is_app_container);

// Whether it is worth asking for the package name at all.
bool package_query_applies(std::uint32_t version, std::uint32_t build, bool app_container);
// A package name counts unless it is the settings app's (a case-sensitive prefix test,
// as package family names are written in lower case).
bool package_name_counts(std::wstring_view package_full_name);
// Both together; a missing name is a process without a package.
bool packaged_from(std::uint32_t version, std::uint32_t build, bool app_container,
                   const std::optional<std::wstring>& package_full_name);

bool restricted_from(bool protected_mode, bool packaged);

}  // namespace velm::paths
