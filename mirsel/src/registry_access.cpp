/*
 * Wraps the velm registry calls in registry_access and turns each failed open, create, listing,
 * value write or subtree delete into a std::runtime_error through fail(). A key is opened or
 * created in the constructor and held by key_ for the object's life. open_existing is the one path
 * that tells a missing key (an empty optional) apart from one that cannot be opened, which still
 * throws. The subkey checks list the names again on every call, so each answers from the registry
 * as it is at that moment.
 */
#include "registry_access.h"

#include "velm/registry.h"
#include "velm/text_compare.h"

#include <algorithm>
#include <stdexcept>

namespace xml_access_library {
namespace {

[[noreturn]] void fail() { throw std::runtime_error("registry_access::registry_access() : fault."); }

// Longest key name the registry allows, plus the terminator.
constexpr std::size_t max_key_name = 256;

// Takes over the key only when it opened; every other outcome throws.
velm::unique_key opened_or_fail(velm::opened_key opened) {
    if (!opened.opened()) {
        fail();
    }
    return std::move(opened.key);
}

}  // namespace

registry_access::registry_access(HKEY hive, const std::wstring& path, mode how)
    : key_(opened_or_fail(how == mode::open
                              ? velm::open_key(hive, path, KEY_READ)
                              : velm::create_key(hive, path,
                                                 KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE))) {}

registry_access::registry_access(velm::unique_key key) noexcept : key_(std::move(key)) {}

std::optional<registry_access> registry_access::open_existing(HKEY hive,
                                                              const std::wstring& path) {
    velm::opened_key opened = velm::open_key(hive, path, KEY_READ);
    // Only a missing key gives none; any other failure still reaches opened_or_fail and throws.
    if (opened.missing()) {
        return std::nullopt;
    }
    return registry_access(opened_or_fail(std::move(opened)));
}

std::vector<std::wstring> registry_access::subkey_names() const {
    velm::subkey_listing listing = velm::list_subkeys(key_.get(), max_key_name);
    // A listing that stopped partway throws rather than answering from an incomplete set of names.
    if (!listing.complete) {
        fail();
    }
    return std::move(listing.names);
}

bool registry_access::has_subkey(std::wstring_view name) const {
    const std::vector<std::wstring> names = subkey_names();
    // std::find compares exactly, so a name differing only in letter case is no match.
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool registry_access::has_subkey_in_other_case(std::wstring_view name) const {
    const std::vector<std::wstring> names = subkey_names();
    return std::any_of(names.begin(), names.end(), [&](const std::wstring& n) {
        // Ordinal, case-insensitive: the way the registry itself compares key names.
        return n != name && velm::equal_ignoring_case(n, name);
    });
}

void registry_access::set_string(const std::wstring& name, const std::wstring& value) const {
    if (!velm::write_text(key_.get(), name, value)) {
        fail();
    }
}

void registry_access::delete_subkey_tree(const std::wstring& name) const {
    // An empty name or a path would reach the key itself or keys below another name.
    if (name.empty() || name.find(L'\\') != std::wstring::npos) {
        fail();
    }
    // Reached only for a single, non-empty subkey name.
    if (!velm::delete_tree(key_.get(), name)) {
        fail();
    }
}

}  // namespace xml_access_library
