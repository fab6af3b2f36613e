/*
 * The application-data resolver relies on these side-effect-free decisions. They settle when the
 * app-container mode overrides the setting and which mode the registry values configure. They also
 * fix the order in which the folder strategies are tried, and how an expanded variable or a folder
 * inside the system directory is rejected.
 */
#include "velm/paths/app_data.h"

#include "velm/text_compare.h"

#include <algorithm>

namespace velm::paths {

bool app_container_mode_applies(bool in_app_container,
                                std::optional<std::uint32_t> use_desktop_data_folder) {
    return in_app_container && use_desktop_data_folder.value_or(0) == 0;
}

int configured_folder_mode(std::optional<std::uint32_t> user_value,
                           std::optional<std::uint32_t> machine_value, bool nt_family) {
    // The user value wins even when it is out of range: a user value of 7 with a machine value of
    // 2 gives the default, not 2.
    const std::optional<std::uint32_t> found = user_value ? user_value : machine_value;
    if (found && *found < 6) {
        return static_cast<int>(*found);
    }
    return nt_family ? 0 : 1;
}

std::vector<int> strategy_order(int mode) {
    // Mode 2 gives 2, 4, 1, 3 and mode 3 gives 3, 4, 1. Mode 0 or any other mode outside 1 to 4
    // keeps 4, 1, 3.
    std::vector<int> order{4, 1, 3};
    const int first = mode == app_container_mode ? 4 : mode;
    if (first < 1 || first > 4) {
        return order;
    }
    order.erase(std::remove(order.begin(), order.end(), first), order.end());
    order.insert(order.begin(), first);
    return order;
}

bool expansion_accepted(std::wstring_view expanded, std::wstring_view unexpanded) {
    return !expanded.empty() && !equal_ignoring_case(expanded, unexpanded);
}

bool lies_inside(std::wstring_view path, std::wstring_view directory) {
    return starts_with_ignoring_case(path, directory);
}

}  // namespace velm::paths
