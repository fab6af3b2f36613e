// Unregistering a product from the online-update service through the update library that
// was installed beside the removal tool.
#include "removal_procedure.h"

#include "uninstall_entry.h"

#include "mirsel/ravisk_interface.h"
#include "velm/proc_address.h"
#include "velm/registry.h"
#include "velm/text.h"
#include "velm/unique_resource.h"

#include <vector>

namespace {

constexpr std::size_t install_location_chars = 520;

std::optional<std::wstring> UpdateLibraryPath() {
    const velm::opened_key entry = velm::open_key(
        HKEY_LOCAL_MACHINE, std::wstring(uninstall_entry::entry_path), KEY_READ);
    if (!entry.opened()) {
        return std::nullopt;
    }
    std::optional<std::wstring> folder = velm::read_text(
        entry.get(), velm::registry_values::install_location, install_location_chars);
    if (!folder) {
        return std::nullopt;
    }
    if (folder->empty() || folder->back() != L'\\') {
        *folder += L'\\';
    }
    return *folder + uninstall_entry::update_library;
}

bool CallRemoveFunction(HMODULE library, const std::vector<std::wstring>& names) {
    if (const auto removeW =
            velm::proc_address<remove_ravisk_infoW_fn>(library, "remove_ravisk_infoW")) {
        for (const std::wstring& name : names) {
            removeW(name.c_str(), static_cast<int>(name.size()));
        }
        return true;
    }
    if (const auto removeA =
            velm::proc_address<remove_ravisk_info_fn>(library, "remove_ravisk_info")) {
        for (const std::wstring& name : names) {
            const std::string ansi = velm::narrow(name);
            removeA(ansi.c_str(), static_cast<int>(ansi.size()));
        }
        return true;
    }
    return false;
}

}  // namespace

bool UnregisterOnlineUpdate(const ProductRecord& record) {
    try {
        const std::vector<std::wstring> names = OnlineUpdateNames(record);
        if (names.empty()) {
            return false;
        }
        const std::optional<std::wstring> path = UpdateLibraryPath();
        if (!path) {
            return false;
        }
        // By full path, with the library's own folder first in the search for what it needs.
        const velm::unique_module library(
            ::LoadLibraryExW(path->c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
        return library && CallRemoveFunction(library.get(), names);
    } catch (...) {
        return false;  // the library is unloaded by its holder on the way out
    }
}
