#include "registry_reads.h"

#include "velm/unique_resource.h"

#include <cwchar>
#include <vector>

namespace velm::paths {
namespace {

unique_key open_for_reading(HKEY hive, const wchar_t* key) {
    unique_key opened;
    if (::RegOpenKeyExW(hive, key, 0, KEY_READ, opened.put()) != ERROR_SUCCESS) {
        opened.reset();
    }
    return opened;
}

}  // namespace

std::optional<std::wstring> read_registry_text(HKEY hive, const wchar_t* key,
                                               const wchar_t* name, std::size_t max_bytes) {
    const unique_key opened = open_for_reading(hive, key);
    if (!opened) {
        return std::nullopt;
    }
    // One spare character beyond the limit, so that data stored without a terminator
    // still ends inside the buffer.
    std::vector<wchar_t> buffer(max_bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(max_bytes);
    if (::RegQueryValueExW(opened.get(), name, nullptr, &type,
                           reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    return std::wstring(buffer.data(), ::wcsnlen(buffer.data(), size / sizeof(wchar_t)));
}

std::optional<std::uint32_t> read_registry_dword(HKEY hive, const wchar_t* key,
                                                 const wchar_t* name) {
    const unique_key opened = open_for_reading(hive, key);
    if (!opened) {
        return std::nullopt;
    }
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (::RegQueryValueExW(opened.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value),
                           &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value)) {
        return std::nullopt;
    }
    return value;
}

bool registry_key_opens(HKEY hive, const wchar_t* key) {
    return static_cast<bool>(open_for_reading(hive, key));
}

}  // namespace velm::paths
