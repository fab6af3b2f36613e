/*
 * These decisions turn raw platform answers into version numbers and process flags, with no
 * queries of their own. A build number is parsed from text, and an app-container token leads
 * through the package name to whether the process is restricted.
 */
#include "velm/paths/os_rules.h"

#include <limits>

namespace velm::paths {

std::uint32_t version_number(major_minor version) {
    return version.major * 256 + version.minor;
}

std::uint32_t build_number_from_text(const std::optional<std::wstring>& text) {
    if (!text) {
        return 0;
    }
    // The number is accumulated in 64 bits, so the overflow test fires before it can wrap.
    // "4294967296" gives 0, and "19045.1" stops at the dot with 19045.
    std::uint64_t number = 0;
    for (const wchar_t c : *text) {
        if (c < L'0' || c > L'9') {
            break;
        }
        number = number * 10 + static_cast<std::uint64_t>(c - L'0');
        if (number > std::numeric_limits<std::uint32_t>::max()) {
            return 0;
        }
    }
    return static_cast<std::uint32_t>(number);
}

std::uint32_t os_version_from(major_minor reported, std::optional<major_minor> workstation) {
    const std::uint32_t version = version_number(reported);
    // A reported 6.2 (0x0602 > 0x0601) with workstation 10.0 gives 0x0A00. A reported 6.1 keeps
    // 0x0601, whatever the workstation says.
    if (version > windows_7 && workstation) {
        return version_number(*workstation);
    }
    return version;
}

bool app_container_possible(std::uint32_t version) { return version > windows_7; }

bool app_container_from(std::uint32_t version, bool token_is_app_container) {
    return app_container_possible(version) && token_is_app_container;
}

bool package_query_applies(std::uint32_t version, std::uint32_t build, bool app_container) {
    return version >= windows_10 && build >= first_packaged_build && !app_container;
}

bool package_name_counts(std::wstring_view package_full_name) {
    return !package_full_name.starts_with(settings_app_package_prefix);
}

bool packaged_from(std::uint32_t version, std::uint32_t build, bool app_container,
                   const std::optional<std::wstring>& package_full_name) {
    return package_query_applies(version, build, app_container) && package_full_name &&
           package_name_counts(*package_full_name);
}

bool restricted_from(bool protected_mode, bool packaged) { return protected_mode || packaged; }

}  // namespace velm::paths
