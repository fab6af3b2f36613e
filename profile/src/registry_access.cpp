/*
 * Thin wrappers over the Windows registry API that report results as optionals, booleans or an
 * opened_key carrying an outcome. Opening distinguishes a missing key from other failures so that
 * callers can skip what does not exist. The readers check value type and size and return nothing
 * on any mismatch. The writers reject data too large for a DWORD size before calling the API.
 */
#include "velm/profile/registry_access.h"

#include <shlwapi.h>

#include <algorithm>
#include <cwchar>
#include <limits>

namespace velm::profile {
namespace {

// Not-found errors map to missing; every other error maps to failed, and the key handle is kept
// only on success.
opened_key outcome_of(LONG result, unique_key key) {
    opened_key opened;
    if (result == ERROR_SUCCESS) {
        opened.outcome = open_outcome::opened;
        opened.key = std::move(key);
    } else {
        opened.outcome = result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND
                             ? open_outcome::missing
                             : open_outcome::failed;
    }
    return opened;
}

// Sizes beyond a DWORD would be truncated by the cast, so they are refused instead.
bool set_value(HKEY key, const std::wstring& name, DWORD type, const void* data, std::size_t size) {
    if (size > std::numeric_limits<DWORD>::max()) {
        return false;
    }
    return ::RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data),
                            static_cast<DWORD>(size)) == ERROR_SUCCESS;
}

}  // namespace

opened_key OpenKey(HKEY parent, const std::wstring& path, REGSAM access) {
    unique_key key;
    const LONG result = ::RegOpenKeyExW(parent, path.c_str(), 0, access, key.put());
    return outcome_of(result, std::move(key));
}

// Creation cannot leave a key legitimately missing, so a not-found result from the API is reported
// as failed.
opened_key CreateKey(HKEY parent, const std::wstring& path) {
    unique_key key;
    const LONG result = ::RegCreateKeyExW(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                          nullptr, key.put(), nullptr);
    opened_key created = outcome_of(result, std::move(key));
    if (created.missing()) {
        created.outcome = open_outcome::failed;
    }
    return created;
}

std::optional<std::wstring> ReadText(HKEY key, const std::wstring& name, std::size_t buffer_chars) {
    // Zero or a count whose byte size would overflow a DWORD is refused.
    if (buffer_chars == 0 || buffer_chars > std::numeric_limits<DWORD>::max() / sizeof(wchar_t)) {
        return std::nullopt;
    }
    std::vector<wchar_t> buffer(buffer_chars, L'\0');
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(buffer_chars * sizeof(wchar_t));
    if (::RegQueryValueExW(key, name.c_str(), nullptr, &type,
                           reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    // Stored data need not carry its terminator nor an even size: the text ends at the
    // first terminator or with the last whole character. A text that fills the buffer
    // without leaving room for the terminator would not fit a caller's buffer either.
    const std::size_t chars = size / sizeof(wchar_t);
    // With a 4-character buffer: stored "abc" plus terminator gives "abc". Stored "abcd" without a
    // terminator reaches the limit and is refused. An odd 7-byte value yields 3 characters.
    const std::size_t length = ::wcsnlen(buffer.data(), chars);
    if (length >= buffer_chars) {
        return std::nullopt;
    }
    return std::wstring(buffer.data(), length);
}

std::optional<std::uint32_t> ReadDword(HKEY key, const std::wstring& name) {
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

std::optional<raw_value> ReadRaw(HKEY key, const std::wstring& name) {
    // Asked for the size first; a value that grows between the calls is asked again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        raw_value value;
        DWORD size = 0;
        if (::RegQueryValueExW(key, name.c_str(), nullptr, &value.type, nullptr, &size) !=
            ERROR_SUCCESS) {
            return std::nullopt;
        }
        value.bytes.resize(size);
        const LONG result = ::RegQueryValueExW(key, name.c_str(), nullptr, &value.type,
                                               value.bytes.data(), &size);
        if (result == ERROR_MORE_DATA) {
            continue;
        }
        if (result != ERROR_SUCCESS) {
            return std::nullopt;
        }
        // Shrinks to the size actually returned by the second query.
        value.bytes.resize(size);
        return value;
    }
    return std::nullopt;
}

bool WriteText(HKEY key, const std::wstring& name, const std::wstring& text) {
    // The size includes the terminator, so "ab" is stored as 6 bytes.
    return set_value(key, name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

bool WriteDword(HKEY key, const std::wstring& name, std::uint32_t value) {
    const DWORD stored = value;
    return set_value(key, name, REG_DWORD, &stored, sizeof(stored));
}

bool WriteRaw(HKEY key, const std::wstring& name, const raw_value& value) {
    return set_value(key, name, value.type, value.bytes.data(), value.bytes.size());
}

bool DeleteValue(HKEY key, const std::wstring& name) {
    const LONG result = ::RegDeleteValueW(key, name.c_str());
    // An already absent value counts as deleted, so the delete can be repeated.
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

bool DeleteSubkeyTree(HKEY key, const std::wstring& name) {
    if (name.empty()) {
        return false;  // an empty name would empty the parent itself
    }
    const DWORD result = ::SHDeleteKeyW(key, name.c_str());
    // A missing subkey or path counts as deleted.
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND ||
           result == ERROR_PATH_NOT_FOUND;
}

bool ValueExists(HKEY key, const std::wstring& name) {
    // Any failure, including denied access, reads as not existing.
    return ::RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

subkey_listing ListSubkeys(HKEY key, std::size_t buffer_chars) {
    subkey_listing listing;
    // Invalid sizes return an empty listing with complete left false.
    if (buffer_chars == 0 || buffer_chars > std::numeric_limits<DWORD>::max()) {
        return listing;
    }
    std::vector<wchar_t> buffer(buffer_chars, L'\0');
    for (DWORD index = 0;; ++index) {
        // Reset each pass, because the API overwrites it with the length of the name it returned.
        DWORD length = static_cast<DWORD>(buffer_chars);
        const LONG result = ::RegEnumKeyExW(key, index, buffer.data(), &length, nullptr, nullptr,
                                            nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) {
            listing.complete = true;
            return listing;
        }
        // A name longer than the buffer or any other error stops the listing with complete false,
        // keeping the names already read.
        if (result != ERROR_SUCCESS) {
            return listing;
        }
        listing.names.emplace_back(buffer.data(), std::min<std::size_t>(length, buffer_chars));
    }
}

}  // namespace velm::profile
