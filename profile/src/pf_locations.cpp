#include "pf_locations.h"

#include "velm/profile/text_compare.h"
#include "velm/registry_keys.h"

namespace velm::profile {
namespace {

using registry_keys::current_user_prefix;
using registry_keys::local_machine_prefix;

std::wstring swap_prefix(const std::wstring& location, std::wstring_view from,
                         std::wstring_view to) {
    if (!StartsWithIgnoringCase(location, from)) {
        return location;
    }
    return std::wstring(to) + location.substr(from.size());
}

}  // namespace

bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool IsMachineLocation(const std::wstring& location) {
    return StartsWithIgnoringCase(location, local_machine_prefix);
}

std::wstring ToUserLocation(const std::wstring& location) {
    return swap_prefix(location, local_machine_prefix, current_user_prefix);
}

std::wstring ToMachineLocation(const std::wstring& location) {
    return swap_prefix(location, current_user_prefix, local_machine_prefix);
}

}  // namespace velm::profile
