// The one way this system reads and writes the registry. Opening a key has three outcomes
// (opened, missing, failed); reads answer an empty optional for "not there or not usable";
// deleting what is already gone succeeds. Nothing here throws.
#pragma once

#include "velm/unique_resource.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velm {

enum class open_outcome { opened, missing, failed };

struct opened_key {
    open_outcome outcome = open_outcome::failed;
    unique_key key;

    bool opened() const noexcept { return outcome == open_outcome::opened; }
    bool missing() const noexcept { return outcome == open_outcome::missing; }
    HKEY get() const noexcept { return key.get(); }
};

// Missing when the key or a key on its path does not exist; failed for any other error
// (access denied included).
opened_key open_key(HKEY parent, const std::wstring& path, REGSAM access);
// Creates the key and the keys on its path when missing (non-volatile, no class) or opens
// it when it exists; anything else is failed.
opened_key create_key(HKEY parent, const std::wstring& path, REGSAM access);

// A REG_SZ value read into a buffer of buffer_chars characters. The text ends at its first
// null character or with the last whole character of the data (stored data need not carry
// a terminator nor have an even size). The rule for the length: the text and its
// terminator must fit the buffer, so at most buffer_chars - 1 characters are accepted.
// That is the contract of every fixed buffer VELM reads into (a path of 259 characters in a
// buffer of 260): a text that fills the buffer completely has no room for its terminator,
// and VELM's own readers would find it unterminated, so it is refused here too.
// None when the value is missing, of another type or too long.
std::optional<std::wstring> read_text(HKEY key, const std::wstring& name,
                                      std::size_t buffer_chars);
// A REG_SZ value of any length, with the same end rule.
std::optional<std::wstring> read_text(HKEY key, const std::wstring& name);
// A REG_DWORD value of exactly four bytes.
std::optional<std::uint32_t> read_dword(HKEY key, const std::wstring& name);

// The type and bytes of a value, however long.
struct raw_value {
    DWORD type = REG_NONE;
    std::vector<std::uint8_t> bytes;
};
// Any type; the size is asked first, and a value that grows before it is read is asked
// again.
std::optional<raw_value> read_binary(HKEY key, const std::wstring& name);
// The data as UTF-16 units, whole: embedded and trailing null characters stay, an odd last
// byte is dropped.
std::wstring utf16_units(std::span<const std::uint8_t> bytes);

// The text with its terminator.
bool write_text(HKEY key, const std::wstring& name, const std::wstring& text);
bool write_dword(HKEY key, const std::wstring& name, std::uint32_t value);
bool write_binary(HKEY key, const std::wstring& name, std::span<const std::uint8_t> bytes,
                  DWORD type = REG_BINARY);

// Whether the value exists, whatever its type.
bool value_exists(HKEY key, const std::wstring& name);

// A missing value (or a key without it) counts as deleted.
bool delete_value(HKEY key, const std::wstring& name);
// Deletes the key at path below parent with everything below it. A key already gone, or a
// path whose parents are gone, counts as deleted. An empty path is refused: it would empty
// the parent itself.
bool delete_tree(HKEY parent, const std::wstring& path);
// Deletes the key only when it has no subkeys; gone counts as deleted.
bool delete_empty_key(HKEY parent, const std::wstring& path);

// Names of the subkeys by index from 0, each read into a buffer of buffer_chars characters
// (terminator included). The walk ends at the end of the list; any other enumeration error
// (a name too long for the buffer included) stops it with complete = false and the names
// read before.
struct subkey_listing {
    std::vector<std::wstring> names;
    bool complete = false;
};
subkey_listing list_subkeys(HKEY key, std::size_t buffer_chars);

}  // namespace velm
