// Reading single values with read access only. Every failure (missing key, missing
// value, wrong type, value larger than the caller's limit) is an empty optional.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace velm::paths {

// A REG_SZ value of at most max_bytes bytes (terminator included, as the data is stored).
// An empty text is returned as such; callers that need a non-empty one check that.
std::optional<std::wstring> read_registry_text(HKEY hive, const wchar_t* key,
                                               const wchar_t* name, std::size_t max_bytes);

// A REG_DWORD value.
std::optional<std::uint32_t> read_registry_dword(HKEY hive, const wchar_t* key,
                                                 const wchar_t* name);

// Whether the key can be opened for reading.
bool registry_key_opens(HKEY hive, const wchar_t* key);

}  // namespace velm::paths
