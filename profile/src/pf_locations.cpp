#include "pf_locations.h"

#include "velm/paths/profile_registry.h"
#include "velm/text_compare.h"

namespace velm::profile {
namespace {

std::wstring swap_prefix(const std::wstring& location, std::wstring_view from,
                         std::wstring_view to) {
    if (!starts_with_ignoring_case(location, from)) {
        return location;
    }
    return std::wstring(to) + location.substr(from.size());
}

opened_key open_at(const std::wstring& location, const wchar_t* subkey, REGSAM access) {
    const paths::profile_registry_key root = paths::registry_key_of_location(location);
    std::wstring path = root.path;
    if (subkey != nullptr && *subkey != L'\0') {
        path += L'\\';
        path += subkey;
    }
    return access == KEY_ALL_ACCESS ? CreateKey(root.hive, path) : OpenKey(root.hive, path, access);
}

}  // namespace

bool IsMachineLocation(const std::wstring& location) {
    return starts_with_ignoring_case(location, machine_prefix);
}

std::wstring ToUserLocation(const std::wstring& location) {
    return swap_prefix(location, machine_prefix, user_prefix);
}

std::wstring ToMachineLocation(const std::wstring& location) {
    return swap_prefix(location, user_prefix, machine_prefix);
}

bool LocationValueExists(const std::wstring& location, const wchar_t* subkey,
                         const std::wstring& name) {
    const opened_key key = open_at(location, subkey, KEY_READ);
    return key.opened() && ValueExists(key.get(), name);
}

std::optional<raw_value> ReadLocationRaw(const std::wstring& location, const wchar_t* subkey,
                                         const std::wstring& name) {
    const opened_key key = open_at(location, subkey, KEY_READ);
    if (!key.opened()) {
        return std::nullopt;
    }
    return ReadRaw(key.get(), name);
}

bool WriteLocationRaw(const std::wstring& location, const wchar_t* subkey,
                      const std::wstring& name, const raw_value& value) {
    const opened_key key = open_at(location, subkey, KEY_ALL_ACCESS);
    return key.opened() && WriteRaw(key.get(), name, value);
}

}  // namespace velm::profile
