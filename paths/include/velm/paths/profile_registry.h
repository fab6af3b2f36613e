// Registry values addressed the way VELM's settings profile names them: a location text
// (a registry path with its hive spelled out, or a bare profile name) plus a subkey for
// the section. Every operation answers success or failure; none shows anything.
#pragma once

#include "velm/paths/velm_file_path.h"
#include "velm/registry.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velm::paths {

// The hive and key path a location text names. "HKEY_CURRENT_USER\..." and
// "HKEY_LOCAL_MACHINE\..." (any letter case) name the rest under that hive; any other
// text is a profile name under the current user's VELM 34 "Profile" key.
struct profile_registry_key {
    HKEY hive = nullptr;
    std::wstring path;
};
profile_registry_key registry_key_of_location(std::wstring_view location);

// The location of VELM 34's Common store under the current user.
VelmProfilePath common_store_location();

// Reads, with read access only. A null or empty subkey is the location's key itself.
bool profile_value_exists(std::wstring_view location, const wchar_t* subkey,
                          const std::wstring& name);
// Any type, however long.
std::optional<raw_value> read_profile_value(std::wstring_view location, const wchar_t* subkey,
                                            const std::wstring& name);
std::optional<std::wstring> read_profile_text(std::wstring_view location, const wchar_t* subkey,
                                              const wchar_t* name);
std::optional<std::uint32_t> read_profile_dword(std::wstring_view location, const wchar_t* subkey,
                                                const wchar_t* name);
std::optional<std::vector<std::uint8_t>> read_profile_binary(std::wstring_view location,
                                                             const wchar_t* subkey,
                                                             const wchar_t* name);
// The text into the caller's buffer of size characters, cut to size - 1 and always
// terminated. Fails for a buffer without room for the terminator.
bool read_profile_text(std::wstring_view location, const wchar_t* subkey, const wchar_t* name,
                       wchar_t* buffer, std::size_t size);

// Writes create the location's key and the subkey when missing.
bool write_profile_value(std::wstring_view location, const wchar_t* subkey,
                         const std::wstring& name, const raw_value& value);
bool write_profile_binary(std::wstring_view location, const wchar_t* subkey, const wchar_t* name,
                          std::span<const std::uint8_t> bytes);
bool write_profile_dword(std::wstring_view location, const wchar_t* subkey, const wchar_t* name,
                         std::uint32_t value);
// A missing text (null) deletes the value; a value or key that is already gone is success.
bool write_profile_text(std::wstring_view location, const wchar_t* subkey, const wchar_t* name,
                        const wchar_t* text);

}  // namespace velm::paths
