// Registry access on opened keys, as the dictionary lists and the product records need it:
// opening has three outcomes (opened, missing, failed), text values are read into a
// bounded buffer, and deleting what is already gone succeeds.
#pragma once

#include "velm/unique_resource.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velm::profile {

enum class open_outcome { opened, missing, failed };

struct opened_key {
    open_outcome outcome = open_outcome::failed;
    unique_key key;

    bool opened() const noexcept { return outcome == open_outcome::opened; }
    bool missing() const noexcept { return outcome == open_outcome::missing; }
    HKEY get() const noexcept { return key.get(); }
};

opened_key OpenKey(HKEY parent, const std::wstring& path, REGSAM access);
// Creates the key when it is missing; failed otherwise.
opened_key CreateKey(HKEY parent, const std::wstring& path);

// A REG_SZ value whose text, with its terminator, fits a buffer of buffer_chars
// characters. None when it is missing, of another type or too long.
std::optional<std::wstring> ReadText(HKEY key, const std::wstring& name, std::size_t buffer_chars);
// A REG_DWORD value of exactly four bytes.
std::optional<std::uint32_t> ReadDword(HKEY key, const std::wstring& name);
// The raw bytes and type of any value, however long.
struct raw_value {
    DWORD type = REG_NONE;
    std::vector<std::uint8_t> bytes;
};
std::optional<raw_value> ReadRaw(HKEY key, const std::wstring& name);

bool WriteText(HKEY key, const std::wstring& name, const std::wstring& text);
bool WriteDword(HKEY key, const std::wstring& name, std::uint32_t value);
bool WriteRaw(HKEY key, const std::wstring& name, const raw_value& value);

// A missing value or subkey counts as deleted.
bool DeleteValue(HKEY key, const std::wstring& name);
// Deletes the subkey with everything below it.
bool DeleteSubkeyTree(HKEY key, const std::wstring& name);

// Whether the value exists, whatever its type.
bool ValueExists(HKEY key, const std::wstring& name);

// Names of the subkeys by index from 0, each read into a buffer of buffer_chars
// characters (terminator included). The walk ends at the end of the list; any other
// enumeration error (a name too long for the buffer included) is reported by
// complete = false, with the names read before it.
struct subkey_listing {
    std::vector<std::wstring> names;
    bool complete = false;
};
subkey_listing ListSubkeys(HKEY key, std::size_t buffer_chars);

}  // namespace velm::profile
