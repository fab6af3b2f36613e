#include "velm/paths/profile_registry.h"

#include "registry_locations.h"
#include "text_compare.h"
#include "velm/unique_resource.h"

#include <algorithm>
#include <cwchar>
#include <limits>

namespace velm::paths {
namespace {

const wchar_t* key_name(const wchar_t* subkey) { return subkey == nullptr ? L"" : subkey; }

unique_key open_for_reading(std::wstring_view location, const wchar_t* subkey) {
    const profile_registry_key root = registry_key_of_location(location);
    unique_key base;
    unique_key opened;
    if (::RegOpenKeyExW(root.hive, root.path.c_str(), 0, KEY_READ, base.put()) != ERROR_SUCCESS ||
        ::RegOpenKeyExW(base.get(), key_name(subkey), 0, KEY_READ, opened.put()) != ERROR_SUCCESS) {
        opened.reset();
    }
    return opened;
}

unique_key open_for_writing(std::wstring_view location, const wchar_t* subkey) {
    const profile_registry_key root = registry_key_of_location(location);
    unique_key base;
    unique_key opened;
    if (::RegCreateKeyExW(root.hive, root.path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          base.put(), nullptr) != ERROR_SUCCESS ||
        ::RegCreateKeyExW(base.get(), key_name(subkey), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          opened.put(), nullptr) != ERROR_SUCCESS) {
        opened.reset();
    }
    return opened;
}

// The value's bytes when it has the given type. The size is asked first; should the value
// grow between the two calls, it is asked again.
std::optional<std::vector<std::uint8_t>> read_value(HKEY key, const wchar_t* name,
                                                    DWORD wanted_type) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0;
        DWORD size = 0;
        if (::RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            type != wanted_type) {
            return std::nullopt;
        }
        std::vector<std::uint8_t> bytes(size);
        const LONG result =
            ::RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size);
        if (result == ERROR_MORE_DATA) {
            continue;
        }
        if (result != ERROR_SUCCESS || type != wanted_type) {
            return std::nullopt;
        }
        bytes.resize(size);
        return bytes;
    }
    return std::nullopt;
}

bool set_value(std::wstring_view location, const wchar_t* subkey, const wchar_t* name, DWORD type,
               const void* data, std::size_t size) {
    if (size > std::numeric_limits<DWORD>::max()) {
        return false;
    }
    const unique_key key = open_for_writing(location, subkey);
    return key && ::RegSetValueExW(key.get(), name, 0, type, static_cast<const BYTE*>(data),
                                   static_cast<DWORD>(size)) == ERROR_SUCCESS;
}

bool delete_value(std::wstring_view location, const wchar_t* subkey, const wchar_t* name) {
    // Opened without creating anything: a missing key holds no value to delete.
    const profile_registry_key root = registry_key_of_location(location);
    unique_key base;
    LONG result = ::RegOpenKeyExW(root.hive, root.path.c_str(), 0, KEY_SET_VALUE, base.put());
    unique_key key;
    if (result == ERROR_SUCCESS) {
        result = ::RegOpenKeyExW(base.get(), key_name(subkey), 0, KEY_SET_VALUE, key.put());
    }
    if (result == ERROR_SUCCESS) {
        result = ::RegDeleteValueW(key.get(), name);
    }
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

}  // namespace

profile_registry_key registry_key_of_location(std::wstring_view location) {
    const std::wstring_view user = registry::current_user_prefix;
    const std::wstring_view machine = registry::local_machine_prefix;
    if (starts_with_ignoring_case(location, user)) {
        return {HKEY_CURRENT_USER, std::wstring(location.substr(user.size()))};
    }
    if (starts_with_ignoring_case(location, machine)) {
        return {HKEY_LOCAL_MACHINE, std::wstring(location.substr(machine.size()))};
    }
    std::wstring path = registry::default_profile_key;
    path += L'\\';
    path += location;
    return {HKEY_CURRENT_USER, std::move(path)};
}

VelmProfilePath common_store_location() {
    VelmProfilePath location;
    location.set(registry::current_user_prefix);
    location.append(registry::common_store_key);
    return location;
}

std::optional<std::wstring> read_profile_text(std::wstring_view location, const wchar_t* subkey,
                                              const wchar_t* name) {
    const unique_key key = open_for_reading(location, subkey);
    if (!key) {
        return std::nullopt;
    }
    const auto bytes = read_value(key.get(), name, REG_SZ);
    if (!bytes) {
        return std::nullopt;
    }
    // Stored texts need not end with a terminator, nor have an even size; the text ends
    // at the first terminator or with the last whole character.
    std::wstring text(bytes->size() / sizeof(wchar_t), L'\0');
    std::copy_n(bytes->data(), text.size() * sizeof(wchar_t),
                reinterpret_cast<std::uint8_t*>(text.data()));
    text.resize(::wcsnlen(text.c_str(), text.size()));
    return text;
}

std::optional<std::uint32_t> read_profile_dword(std::wstring_view location, const wchar_t* subkey,
                                                const wchar_t* name) {
    const unique_key key = open_for_reading(location, subkey);
    if (!key) {
        return std::nullopt;
    }
    const auto bytes = read_value(key.get(), name, REG_DWORD);
    if (!bytes || bytes->size() != sizeof(std::uint32_t)) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    std::copy_n(bytes->data(), sizeof(value), reinterpret_cast<std::uint8_t*>(&value));
    return value;
}

std::optional<std::vector<std::uint8_t>> read_profile_binary(std::wstring_view location,
                                                             const wchar_t* subkey,
                                                             const wchar_t* name) {
    const unique_key key = open_for_reading(location, subkey);
    if (!key) {
        return std::nullopt;
    }
    return read_value(key.get(), name, REG_BINARY);
}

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
    return set_value(location, subkey, name, REG_BINARY, bytes.data(), bytes.size());
}

bool write_profile_dword(std::wstring_view location, const wchar_t* subkey, const wchar_t* name,
                         std::uint32_t value) {
    return set_value(location, subkey, name, REG_DWORD, &value, sizeof(value));
}

bool write_profile_text(std::wstring_view location, const wchar_t* subkey, const wchar_t* name,
                        const wchar_t* text) {
    if (text == nullptr) {
        return delete_value(location, subkey, name);
    }
    return set_value(location, subkey, name, REG_SZ, text,
                     (std::wcslen(text) + 1) * sizeof(wchar_t));
}

}  // namespace velm::paths
