/*
 * Converts registry location strings between their user and machine forms by swapping the leading
 * prefix, compared without regard to case. A location that does not start with the expected prefix
 * comes back unchanged. ReadWithHiveRule relies on that to tell that no counterpart exists.
 */
#include "pf_locations.h"

#include "velm/registry_keys.h"
#include "velm/text_compare.h"

namespace velm::profile {
namespace {

using registry_keys::current_user_prefix;
using registry_keys::local_machine_prefix;

// Only the matched prefix is replaced, by the target prefix's own spelling, and the rest of the
// location is kept as it is.
std::wstring swap_prefix(const std::wstring& location, std::wstring_view from,
                         std::wstring_view to) {
    if (!starts_with_ignoring_case(location, from)) {
        return location;
    }
    return std::wstring(to) + location.substr(from.size());
}

}  // namespace

bool IsMachineLocation(const std::wstring& location) {
    return starts_with_ignoring_case(location, local_machine_prefix);
}

std::wstring ToUserLocation(const std::wstring& location) {
    return swap_prefix(location, local_machine_prefix, current_user_prefix);
}

std::wstring ToMachineLocation(const std::wstring& location) {
    return swap_prefix(location, current_user_prefix, local_machine_prefix);
}

}  // namespace velm::profile
