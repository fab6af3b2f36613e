/*
 * Thin registry helpers over the Win32 calls: opening and creating keys with an outcome that tells
 * "missing" from other failures, reading and writing string, DWORD and raw values, deleting values
 * and keys, and listing subkeys. Deletions treat an already missing target as success. Readers
 * return none on any failure or on a value of the wrong type.
 */
#include "velm/registry.h"

#include <shlwapi.h>

#include <algorithm>
#include <cwchar>
#include <limits>

namespace velm {
namespace {

bool is_gone(LONG result) {
    return result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND;
}

opened_key outcome_of(LONG result, unique_key key) {
    opened_key opened;
    if (result == ERROR_SUCCESS) {
        opened.outcome = open_outcome::opened;
        opened.key = std::move(key);
    } else {
        // Both not-found codes count as missing; every other error, access denied included, is a
        // failure.
        opened.outcome = is_gone(result) ? open_outcome::missing : open_outcome::failed;
    }
    return opened;
}

// The text of UTF-16 units up to the first null character.
std::wstring up_to_terminator(const wchar_t* units, std::size_t count) {
    return std::wstring(units, ::wcsnlen(units, count));
}

}  // namespace

opened_key open_key(HKEY parent, const std::wstring& path, REGSAM access) {
    unique_key key;
    const LONG result = ::RegOpenKeyExW(parent, path.c_str(), 0, access, key.put());
    return outcome_of(result, std::move(key));
}

opened_key create_key(HKEY parent, const std::wstring& path, REGSAM access) {
    unique_key key;
    const LONG result = ::RegCreateKeyExW(parent, path.c_str(), 0, nullptr,
                                          REG_OPTION_NON_VOLATILE, access, nullptr, key.put(),
                                          nullptr);
    opened_key created = outcome_of(result, std::move(key));
    if (created.missing()) {
        // Callers of creation only need to tell success from failure.
        created.outcome = open_outcome::failed;  // creating answers no "missing"
    }
    return created;
}

std::optional<std::wstring> read_text(HKEY key, const std::wstring& name,
                                      std::size_t buffer_chars) {
    // The byte count handed to the platform is a DWORD, so the character count times two must fit
    // in one.
    if (buffer_chars == 0 || buffer_chars > std::numeric_limits<DWORD>::max() / sizeof(wchar_t)) {
        return std::nullopt;
    }
    std::vector<wchar_t> buffer(buffer_chars, L'\0');
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(buffer_chars * sizeof(wchar_t));
    // A value larger than the buffer makes the call fail with ERROR_MORE_DATA, which also ends in
    // none here.
    if (::RegQueryValueExW(key, name.c_str(), nullptr, &type,
                           reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    std::wstring text = up_to_terminator(buffer.data(), size / sizeof(wchar_t));
    // Example: with buffer_chars 4, a value stored as "abcd" with no terminator fills all 4 units
    // and is refused.
    if (text.size() >= buffer_chars) {
        return std::nullopt;  // no room left for the terminator
    }
    return text;
}

std::optional<std::wstring> read_text(HKEY key, const std::wstring& name) {
    const std::optional<raw_value> value = read_binary(key, name);
    if (!value || value->type != REG_SZ) {
        return std::nullopt;
    }
    // An odd trailing byte of the raw value is dropped before the text is cut at its first null.
    const std::wstring units = utf16_units(value->bytes);
    return up_to_terminator(units.c_str(), units.size());
}

std::optional<std::uint32_t> read_dword(HKEY key, const std::wstring& name) {
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (::RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                           &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<raw_value> read_binary(HKEY key, const std::wstring& name) {
    // Another writer may make the value larger between asking its size and reading it;
    // a few rounds settle any ordinary race, and a value that keeps growing is refused.
    constexpr int attempts = 4;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        raw_value value;
        DWORD size = 0;
        if (::RegQueryValueExW(key, name.c_str(), nullptr, &value.type, nullptr, &size) !=
            ERROR_SUCCESS) {
            return std::nullopt;
        }
        // A first call with no buffer answered only the size; this buffer takes the value itself.
        value.bytes.resize(size);
        const LONG result = ::RegQueryValueExW(key, name.c_str(), nullptr, &value.type,
                                               value.bytes.data(), &size);
        if (result == ERROR_MORE_DATA) {
            continue;
        }
        if (result != ERROR_SUCCESS) {
            return std::nullopt;
        }
        // The second call may answer fewer bytes than first reported, so the vector shrinks to
        // what was written.
        value.bytes.resize(size);
        return value;
    }
    return std::nullopt;
}

std::wstring utf16_units(std::span<const std::uint8_t> bytes) {
    // Whole units only: 5 bytes give 2 units and the last byte is ignored.
    std::wstring units(bytes.size() / sizeof(wchar_t), L'\0');
    std::copy_n(bytes.data(), units.size() * sizeof(wchar_t),
                reinterpret_cast<std::uint8_t*>(units.data()));
    return units;
}

bool write_text(HKEY key, const std::wstring& name, const std::wstring& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.c_str());
    // The byte count includes the terminating null, so "ab" is stored as 6 bytes.
    return write_binary(key, name, {bytes, (text.size() + 1) * sizeof(wchar_t)}, REG_SZ);
}

bool write_dword(HKEY key, const std::wstring& name, std::uint32_t value) {
    const DWORD stored = value;
    // The DWORD is stored in the machine's native byte order, as REG_DWORD expects.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&stored);
    return write_binary(key, name, {bytes, sizeof(stored)}, REG_DWORD);
}

bool write_binary(HKEY key, const std::wstring& name, std::span<const std::uint8_t> bytes,
                  DWORD type) {
    if (bytes.size() > std::numeric_limits<DWORD>::max()) {
        return false;
    }
    return ::RegSetValueExW(key, name.c_str(), 0, type, bytes.data(),
                            static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

bool value_exists(HKEY key, const std::wstring& name) {
    // Any error, not only absence, answers false.
    return ::RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

bool delete_value(HKEY key, const std::wstring& name) {
    const LONG result = ::RegDeleteValueW(key, name.c_str());
    return result == ERROR_SUCCESS || is_gone(result);
}

bool delete_tree(HKEY parent, const std::wstring& path) {
    // An empty path is refused before it reaches the platform.
    if (path.empty()) {
        return false;
    }
    const LONG result = static_cast<LONG>(::SHDeleteKeyW(parent, path.c_str()));
    return result == ERROR_SUCCESS || is_gone(result);
}

bool delete_empty_key(HKEY parent, const std::wstring& path) {
    if (path.empty()) {
        return false;
    }
    const LONG result = ::RegDeleteKeyW(parent, path.c_str());
    return result == ERROR_SUCCESS || is_gone(result);
}

subkey_listing list_subkeys(HKEY key, std::size_t buffer_chars) {
    subkey_listing listing;
    // RegEnumKeyExW takes the name length in characters as a DWORD.
    if (buffer_chars == 0 || buffer_chars > std::numeric_limits<DWORD>::max()) {
        return listing;
    }
    std::vector<wchar_t> buffer(buffer_chars, L'\0');
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(buffer_chars);
        const LONG result = ::RegEnumKeyExW(key, index, buffer.data(), &length, nullptr, nullptr,
                                            nullptr, nullptr);
        // Only running out of subkeys marks the listing complete; any other error, such as a name
        // longer than the buffer, returns the names gathered so far with complete left false.
        if (result == ERROR_NO_MORE_ITEMS) {
            listing.complete = true;
            return listing;
        }
        if (result != ERROR_SUCCESS) {
            return listing;
        }
        // On success length holds the name's characters without its terminator; the clamp keeps
        // the copy inside the buffer.
        listing.names.emplace_back(buffer.data(), std::min<std::size_t>(length, buffer_chars));
    }
}

}  // namespace velm
