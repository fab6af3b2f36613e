#include "registry_access.h"

#include <shlwapi.h>

#include <algorithm>
#include <stdexcept>

namespace xml_access_library {
namespace {

[[noreturn]] void fail() { throw std::runtime_error("registry_access::registry_access() : fault."); }

// Longest key name the registry allows, plus the terminator.
constexpr DWORD max_key_name = 256;

}  // namespace

registry_access::registry_access(HKEY hive, const std::wstring& path, mode how) {
    LSTATUS status = ERROR_SUCCESS;
    if (how == mode::open) {
        status = ::RegOpenKeyExW(hive, path.c_str(), 0, KEY_READ, key_.put());
    } else {
        status = ::RegCreateKeyExW(hive, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr,
                                   key_.put(), nullptr);
    }
    if (status != ERROR_SUCCESS) {
        fail();
    }
}

std::vector<std::wstring> registry_access::subkey_names() const {
    std::vector<std::wstring> names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[max_key_name];
        DWORD length = max_key_name;
        const LSTATUS status =
            ::RegEnumKeyExW(key_.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) {
            return names;
        }
        if (status != ERROR_SUCCESS) {
            fail();
        }
        names.emplace_back(name, length);
    }
}

bool registry_access::has_subkey(std::wstring_view name) const {
    const std::vector<std::wstring> names = subkey_names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool registry_access::has_subkey_in_other_case(std::wstring_view name) const {
    const std::vector<std::wstring> names = subkey_names();
    return std::any_of(names.begin(), names.end(), [&](const std::wstring& n) {
        // Ordinal, case-insensitive: the way the registry itself compares key names.
        return n != name && ::CompareStringOrdinal(n.data(), static_cast<int>(n.size()), name.data(),
                                                   static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
    });
}

void registry_access::set_string(const std::wstring& name, const std::wstring& value) const {
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    const LSTATUS status = ::RegSetValueExW(key_.get(), name.c_str(), 0, REG_SZ,
                                            reinterpret_cast<const BYTE*>(value.c_str()), bytes);
    if (status != ERROR_SUCCESS) {
        fail();
    }
}

void registry_access::delete_subkey_tree(const std::wstring& name) const {
    // An empty name or a path would reach the key itself or keys below another name.
    if (name.empty() || name.find(L'\\') != std::wstring::npos) {
        fail();
    }
    const LSTATUS status = ::SHDeleteKeyW(key_.get(), name.c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        fail();
    }
}

}  // namespace xml_access_library
