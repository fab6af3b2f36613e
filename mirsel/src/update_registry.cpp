#include "update_registry.h"

#include "registry_access.h"
#include "velm/registry_keys.h"

#include <optional>
#include <stdexcept>

namespace xml_access_library {
namespace {

using mode = registry_access::mode;
namespace keys = velm::registry_keys;

std::wstring target_key(const std::wstring& name) {
    return std::wstring(keys::online_update_targets) + L"\\" + name;
}

std::wstring id_key(const std::wstring& name) {
    return target_key(name) + L"\\" + keys::online_update_id_subkey;
}

[[noreturn]] void fail_write() {
    throw std::runtime_error("ravisk_setup_utility::write_ravisk_info() : fault.");
}

// One level of key name: a backslash would make the registration a path of keys that its
// text, naming one key, could not remove again.
bool is_single_key_name(const std::wstring& name) {
    return !name.empty() && name.find(L'\\') == std::wstring::npos;
}

// The key the registration writes into must be the very key its text names later: a key
// spelled in another letter case would be opened instead, and removal would not find it.
void check_exact_name(const std::wstring& parent_path, const std::wstring& name) {
    const std::optional<registry_access> parent =
        registry_access::open_existing(HKEY_LOCAL_MACHINE, parent_path);
    // No parent yet: nothing to mistake the name for.
    if (parent && parent->has_subkey_in_other_case(name)) {
        fail_write();
    }
}

void write_keys(const association_data& record) {
    const bool has_module = !record.module_id.empty();
    if (!is_single_key_name(record.name) || (has_module && !is_single_key_name(record.module_id))) {
        fail_write();
    }
    if (!record.create_and_delete &&
        !registry_access(HKEY_LOCAL_MACHINE, keys::online_update_targets, mode::open)
             .has_subkey(record.name)) {
        fail_write();
    }
    if (record.create_and_delete) {
        // Its removal deletes the target only from a list key spelled exactly so.
        check_exact_name(keys::online_update_service, keys::online_update_targets_subkey);
    }
    check_exact_name(keys::online_update_targets, record.name);
    std::wstring path = id_key(record.name);
    if (has_module) {
        check_exact_name(path, record.module_id);
        path += L"\\" + record.module_id;
    }
    const registry_access key(HKEY_LOCAL_MACHINE, path, mode::create);
    if (has_module) {
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        key.set_string(velm::registry_values::caption_name, record.caption);
        key.set_string(velm::registry_values::time_stamp, format_time_stamp(now));
    }
}

// The target key exactly as registered; letter case that differs names another product.
bool target_registered(const std::wstring& name) {
    return registry_access(HKEY_LOCAL_MACHINE, keys::online_update_targets, mode::open)
        .has_subkey(name);
}

void remove_keys(const association_data& record) {
    if (record.create_and_delete) {
        // The whole target goes only from the service's own, exactly spelled list of targets.
        const registry_access service(HKEY_LOCAL_MACHINE, keys::online_update_service, mode::open);
        if (service.has_subkey(keys::online_update_targets_subkey) &&
            target_registered(record.name)) {
            registry_access(HKEY_LOCAL_MACHINE, keys::online_update_targets, mode::create)
                .delete_subkey_tree(record.name);
        }
        return;
    }
    // A module key is found below its target however the service spelled the list's key,
    // just as the registration found the target there.
    if (target_registered(record.name) &&
        registry_access(HKEY_LOCAL_MACHINE, id_key(record.name), mode::open)
            .has_subkey(record.module_id)) {
        registry_access(HKEY_LOCAL_MACHINE, id_key(record.name), mode::create)
            .delete_subkey_tree(record.module_id);
    }
}

}  // namespace

std::wstring format_time_stamp(const SYSTEMTIME& t) {
    return std::to_wstring(t.wYear) + L"." + std::to_wstring(t.wMonth) + L"." +
           std::to_wstring(t.wDay) + L" " + std::to_wstring(t.wHour) + L":" +
           std::to_wstring(t.wMinute);
}

bool write_ravisk_info(const association_data& record) noexcept {
    try {
        write_keys(record);
        return true;
    } catch (...) {
        return false;
    }
}

void remove_ravisk_registration(std::wstring_view association_text) noexcept {
    try {
        remove_keys(make_association_data(association_text));
    } catch (...) {
        // Removal has no one to report to; a failed removal leaves the registry as it was.
    }
}

}  // namespace xml_access_library
