/*
 * Turns a profile location text into a registry hive and key path, and reads or writes one typed
 * value under a subkey of that key. Each read opens the location's key and then the subkey with
 * read access, and gives an empty optional or false when either step fails. Each write first
 * creates both keys with full access. A location that starts with the current-user or
 * local-machine prefix (case ignored) goes to that hive; any other location is placed under the
 * current user's default profile key.
 */
#include "velm/paths/profile_registry.h"

#include "velm/text_compare.h"
#include "velm/registry_keys.h"

#include <algorithm>
#include <cwchar>

namespace velm::paths {
namespace {

// A null subkey becomes an empty name, so open_at and create_at then open the location's key
// itself.
std::wstring subkey_name(const wchar_t* subkey) { return subkey == nullptr ? L"" : subkey; }

// The location's key, then the subkey below it (an empty subkey opens the key itself).
// Either step may answer missing or failed; the outcome is the first that did not open.
opened_key open_at(std::wstring_view location, const wchar_t* subkey, REGSAM access) {
    const profile_registry_key root = registry_key_of_location(location);
    const opened_key base = open_key(root.hive, root.path, access);
    if (!base.opened()) {
        // Passing the base's outcome on, rather than an empty key, is what lets write_profile_text
        // tell a missing location from a failed open.
        return opened_key{base.outcome, {}};
    }
    return open_key(base.get(), subkey_name(subkey), access);
}

// Unlike open_at, a failure at the base gives a default opened_key and drops the outcome, because
// write callers only test opened().
opened_key create_at(std::wstring_view location, const wchar_t* subkey) {
    const profile_registry_key root = registry_key_of_location(location);
    const opened_key base = create_key(root.hive, root.path, KEY_ALL_ACCESS);
    if (!base.opened()) {
        return opened_key{};
    }
    return create_key(base.get(), subkey_name(subkey), KEY_ALL_ACCESS);
}

// The value is read raw and accepted only when its registry type equals wanted_type. A value
// stored with any other type reads as none and is not converted.
std::optional<std::vector<std::uint8_t>> read_typed(std::wstring_view location,
                                                    const wchar_t* subkey, const wchar_t* name,
                                                    DWORD wanted_type) {
    std::optional<raw_value> value = read_profile_value(location, subkey, name);
    if (!value || value->type != wanted_type) {
        return std::nullopt;
    }
    // Moves the bytes out of the optional instead of copying them.
    return std::move(value->bytes);
}

}  // namespace

// The user prefix is tested before the machine prefix. Example: a location "Settings" with neither
// prefix becomes HKEY_CURRENT_USER with default_profile + "\Settings".
profile_registry_key registry_key_of_location(std::wstring_view location) {
    const std::wstring_view user = registry_keys::current_user_prefix;
    const std::wstring_view machine = registry_keys::local_machine_prefix;
    if (starts_with_ignoring_case(location, user)) {
        return {HKEY_CURRENT_USER, std::wstring(location.substr(user.size()))};
    }
    if (starts_with_ignoring_case(location, machine)) {
        return {HKEY_LOCAL_MACHINE, std::wstring(location.substr(machine.size()))};
    }
    std::wstring path = registry_keys::default_profile;
    path += L'\\';
    path += location;
    return {HKEY_CURRENT_USER, std::move(path)};
}

// Built with the current-user prefix, so registry_key_of_location strips that prefix and resolves
// the store under HKEY_CURRENT_USER.
VelmProfilePath common_store_location() {
    VelmProfilePath location;
    location.set(registry_keys::current_user_prefix);
    location.append(registry_keys::common_store);
    return location;
}

bool profile_value_exists(std::wstring_view location, const wchar_t* subkey,
                          const std::wstring& name) {
    const opened_key key = open_at(location, subkey, KEY_READ);
    return key.opened() && value_exists(key.get(), name);
}

std::optional<raw_value> read_profile_value(std::wstring_view location, const wchar_t* subkey,
                                            const std::wstring& name) {
    const opened_key key = open_at(location, subkey, KEY_READ);
    return key.opened() ? read_binary(key.get(), name) : std::nullopt;
}

// The bytes are written with the registry type carried in value, so a value read by
// read_profile_value can be written back unchanged.
bool write_profile_value(std::wstring_view location, const wchar_t* subkey,
                         const std::wstring& name, const raw_value& value) {
    const opened_key key = create_at(location, subkey);
    return key.opened() && write_binary(key.get(), name, value.bytes, value.type);
}

std::optional<std::wstring> read_profile_text(std::wstring_view location, const wchar_t* subkey,
                                              const wchar_t* name) {
    const opened_key key = open_at(location, subkey, KEY_READ);
    return key.opened() ? read_text(key.get(), name) : std::nullopt;
}

std::optional<std::uint32_t> read_profile_dword(std::wstring_view location, const wchar_t* subkey,
                                                const wchar_t* name) {
    const opened_key key = open_at(location, subkey, KEY_READ);
    return key.opened() ? read_dword(key.get(), name) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> read_profile_binary(std::wstring_view location,
                                                             const wchar_t* subkey,
                                                             const wchar_t* name) {
    return read_typed(location, subkey, name, REG_BINARY);
}

// The text is cut to size - 1 characters without reporting it. Example: size 5 and the text
// "abcdefg" give "abcd" plus a terminator, and the call returns true. An empty text yields just
// the terminator.
bool read_profile_text(std::wstring_view location, const wchar_t* subkey, const wchar_t* name,
                       wchar_t* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return false;
    }
    const std::optional<std::wstring> text = read_profile_text(location, subkey, name);
    if (!text) {
        return false;
    }
    const std::size_t copied = std::min(text->size(), size - 1);
    std::copy_n(text->data(), copied, buffer);
    buffer[copied] = L'\0';
    return true;
}

bool write_profile_binary(std::wstring_view location, const wchar_t* subkey, const wchar_t* name,
                          std::span<const std::uint8_t> bytes) {
    const opened_key key = create_at(location, subkey);
    return key.opened() && write_binary(key.get(), name, bytes, REG_BINARY);
}

bool write_profile_dword(std::wstring_view location, const wchar_t* subkey, const wchar_t* name,
                         std::uint32_t value) {
    const opened_key key = create_at(location, subkey);
    return key.opened() && write_dword(key.get(), name, value);
}

bool write_profile_text(std::wstring_view location, const wchar_t* subkey, const wchar_t* name,
                        const wchar_t* text) {
    // A null text deletes the value. This needs only KEY_SET_VALUE, and the key is not created
    // first.
    if (text == nullptr) {
        // Opened without creating anything: a missing key holds no value to delete.
        const opened_key key = open_at(location, subkey, KEY_SET_VALUE);
        // A missing location counts as success. Any other open failure, or a failed delete,
        // returns false.
        return key.missing() || (key.opened() && delete_value(key.get(), name));
    }
    const opened_key key = create_at(location, subkey);
    return key.opened() && write_text(key.get(), name, text);
}

}  // namespace velm::paths
