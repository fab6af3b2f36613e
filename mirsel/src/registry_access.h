// An open registry key of the update service, in one of the two ways the library uses keys.
// A thin adapter over the common registry layer that turns its failures into exceptions,
// the way the library's registration steps report them.
#pragma once

#include "velm/unique_resource.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xml_access_library {

class registry_access {
public:
    enum class mode {
        open,    // existing key, read access
        create,  // created when missing; read, create-subkey and set-value access
    };

    // Throws std::runtime_error when the key cannot be opened or created. The key is
    // opened without a view flag, so a 32-bit build sees the 32-bit view as the update
    // service's other 32-bit components do.
    registry_access(HKEY hive, const std::wstring& path, mode how);

    // The existing key for reading, or none when it (or a key on its path) is missing.
    // Throws when it exists but cannot be opened.
    static std::optional<registry_access> open_existing(HKEY hive, const std::wstring& path);

    // Names of the direct subkeys, in the registry's order. Throws when listing fails.
    std::vector<std::wstring> subkey_names() const;
    // Exact, case-sensitive match against the listed names: the registry itself would
    // match letter case loosely, and a registration names its key exactly.
    bool has_subkey(std::wstring_view name) const;
    // A subkey whose name differs from the given one in letter case only: opening the name
    // would reach that key, which belongs to another name.
    bool has_subkey_in_other_case(std::wstring_view name) const;

    // Writes a REG_SZ value; throws on failure.
    void set_string(const std::wstring& name, const std::wstring& value) const;
    // Deletes a subkey with everything below it; a subkey already gone is success.
    // Throws on any other failure.
    void delete_subkey_tree(const std::wstring& name) const;

private:
    explicit registry_access(velm::unique_key key) noexcept;

    velm::unique_key key_;
};

}  // namespace xml_access_library
