/*
 * Each function opens the key afresh with read access for this one call. A key that does not open
 * gives an empty optional or false, and no value is read.
 */
#include "registry_reads.h"

#include "velm/registry.h"

namespace velm::paths {

std::optional<std::wstring> read_registry_text(HKEY hive, const wchar_t* key,
                                               const wchar_t* name, std::size_t buffer_chars) {
    const opened_key opened = open_key(hive, key, KEY_READ);
    return opened.opened() ? read_text(opened.get(), name, buffer_chars) : std::nullopt;
}

std::optional<std::uint32_t> read_registry_dword(HKEY hive, const wchar_t* key,
                                                 const wchar_t* name) {
    const opened_key opened = open_key(hive, key, KEY_READ);
    return opened.opened() ? read_dword(opened.get(), name) : std::nullopt;
}

bool registry_key_opens(HKEY hive, const wchar_t* key) {
    return open_key(hive, key, KEY_READ).opened();
}

}  // namespace velm::paths
