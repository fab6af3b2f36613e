// Single values read at a key path with read access only. Every failure (missing key,
// missing value, wrong type, a text too long for its buffer) is an empty optional.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace velm::paths {

// A REG_SZ value read into a buffer of buffer_chars characters, terminator included (the
// registry layer's rule). An empty text is returned as such; callers that need a non-empty
// one check that.
std::optional<std::wstring> read_registry_text(HKEY hive, const wchar_t* key,
                                               const wchar_t* name, std::size_t buffer_chars);

// A REG_DWORD value.
std::optional<std::uint32_t> read_registry_dword(HKEY hive, const wchar_t* key,
                                                 const wchar_t* name);

// Whether the key can be opened for reading.
bool registry_key_opens(HKEY hive, const wchar_t* key);

}  // namespace velm::paths
