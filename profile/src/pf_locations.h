// Location texts of the profile model: their hive prefixes, and value access at a
// location plus a section's subkey beyond the typed reads of the paths library.
#pragma once

#include "velm/profile/registry_access.h"
#include "velm/text_compare.h"

#include <optional>
#include <string>
#include <string_view>

namespace velm::profile {

inline constexpr wchar_t user_prefix[] = L"HKEY_CURRENT_USER\\";
inline constexpr wchar_t machine_prefix[] = L"HKEY_LOCAL_MACHINE\\";
inline constexpr wchar_t velm_root[] = L"Software\\Orvane\\VELM\\";

bool IsMachineLocation(const std::wstring& location);
// The same location under the other hive; a location without the expected prefix stays
// as it is.
std::wstring ToUserLocation(const std::wstring& location);
std::wstring ToMachineLocation(const std::wstring& location);

bool LocationValueExists(const std::wstring& location, const wchar_t* subkey,
                         const std::wstring& name);
std::optional<raw_value> ReadLocationRaw(const std::wstring& location, const wchar_t* subkey,
                                         const std::wstring& name);
bool WriteLocationRaw(const std::wstring& location, const wchar_t* subkey,
                      const std::wstring& name, const raw_value& value);

}  // namespace velm::profile
