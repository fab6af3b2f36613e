/*
 * Implements a GetPrivateProfileString-style read that serves both INI files and the registry. A
 * location that does not look like a registry location is handed to the Windows API unchanged. A
 * registry location is resolved to a catalogued item, and that item's text is copied with
 * truncation. Any failure along the way yields the caller's default text instead.
 */
#include "velm/profile/pf_profile_string.h"

#include "velm/profile/pf_manager.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <vector>

namespace velm::profile {
namespace {

// Copies at most size - 1 characters and always terminates. With default "abcdef" and size 4, the
// buffer holds "abc" and 3 is returned; a null default, a null buffer or a zero size returns 0
// untouched.
std::size_t copy_default(const wchar_t* defaultText, wchar_t* buffer, std::size_t size) {
    if (defaultText == nullptr || buffer == nullptr || size == 0) {
        return 0;
    }
    const std::size_t copied = std::min(std::wcslen(defaultText), size - 1);
    std::copy_n(defaultText, copied, buffer);
    buffer[copied] = L'\0';
    return copied;
}

// The setting as text, or none when it cannot be read (the caller then gives the default).
std::optional<std::wstring> registry_text(CPFItem& item, const std::wstring& location, int version,
                                          CProfDicSetCache* cache) {
    // First pass with no buffer asks only for the needed size; the second pass fills a scratch
    // vector of exactly that size. The length is taken from what the second pass reports as
    // placed.
    const std::optional<std::size_t> needed = item.GetText(nullptr, 0, location, version, true, cache);
    if (!needed) {
        return std::nullopt;
    }
    if (*needed == 0) {
        return std::wstring();
    }
    std::vector<wchar_t> scratch(*needed, L'\0');
    const std::optional<std::size_t> placed =
        item.GetText(scratch.data(), scratch.size(), location, version, true, cache);
    if (!placed) {
        return std::nullopt;
    }
    return std::wstring(scratch.data(), *placed);
}

}  // namespace

std::size_t PFGetPrivateProfileString(const wchar_t* section, const wchar_t* key,
                                      const wchar_t* defaultText, wchar_t* buffer,
                                      std::size_t size, const wchar_t* location, int version,
                                      CProfDicSetCache* dicSetCache) {
    // A missing section, key or location, or an empty location, cannot be resolved, so the default
    // is returned.
    if (section == nullptr || key == nullptr || location == nullptr || *location == L'\0') {
        return copy_default(defaultText, buffer, size);
    }
    if (!IsRegistryLocation(location)) {
        // The size is clamped to what a DWORD can carry before the Windows API gets it.
        const DWORD platform_size = static_cast<DWORD>(std::min<std::size_t>(size, UINT_MAX));
        return ::GetPrivateProfileStringW(section, key, defaultText, buffer, platform_size,
                                          location);
    }
    CPFItem* item = FindItemForLocation(location, section, key, version);
    // Unknown items and items whose version is older than the request are answered with the
    // default.
    if (item == nullptr) {
        return copy_default(defaultText, buffer, size);
    }
    const std::optional<std::wstring> text = registry_text(*item, location, version, dicSetCache);
    if (!text) {
        return copy_default(defaultText, buffer, size);
    }
    // An empty stored text clears the buffer and returns 0 rather than giving the default, because
    // the value was read successfully.
    if (text->empty() || buffer == nullptr || size == 0) {
        if (buffer != nullptr && size > 0) {
            buffer[0] = L'\0';
        }
        return 0;
    }
    const std::size_t copied = std::min(text->size(), size - 1);
    std::copy_n(text->data(), copied, buffer);
    buffer[copied] = L'\0';
    return copied;
}

}  // namespace velm::profile
