/*
 * Registry helpers for tests: they create, read, enumerate and delete keys and values under a root
 * and path. The view argument adds REGSAM view flags to every access mask. The writers create the
 * key on demand and throw on failure. The readers open the key read-only and return nullopt, or an
 * empty list, when the key or value is missing or has the wrong type. scoped_key and
 * registry_sandbox delete their key trees both on construction and on destruction, so each test
 * starts and ends with those keys absent. The sandbox also prunes empty parent keys below the
 * first path level.
 */
#include "velm/test/registry_fixture.h"

#include "velm/registry.h"
#include "velm/unique_resource.h"

#include <shlwapi.h>

#include <stdexcept>

namespace velm::test {
namespace {

// Uses KEY_ALL_ACCESS plus the view flags. Missing intermediate keys are created, and an existing
// key is opened as it is.
unique_key create_key(HKEY root, const std::wstring& path, REGSAM view) {
    unique_key key;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr,
                        key.put(), nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("test fixture: cannot create a registry key");
    }
    return key;
}

unique_key open_key(HKEY root, const std::wstring& path, REGSAM view) {
    unique_key key;
    // On failure, reset discards whatever put() left, so callers only need to test the key for
    // validity.
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, key.put()) != ERROR_SUCCESS) {
        key.reset();
    }
    return key;
}

}  // namespace

void delete_key_tree(HKEY root, const std::wstring& path, REGSAM view) {
    // With no view flag, SHDeleteKeyW removes the key and all its subkeys in one call. Its result,
    // including the error for a missing key, is ignored.
    if (view == 0) {
        SHDeleteKeyW(root, path.c_str());
        return;
    }
    unique_key parent;
    const auto slash = path.rfind(L'\\');
    // The path is split at its last backslash: Software\\A\\B gives parent Software\\A and leaf B.
    // A path with no backslash is deleted directly under root.
    const std::wstring parent_path = slash == std::wstring::npos ? L"" : path.substr(0, slash);
    const std::wstring leaf = slash == std::wstring::npos ? path : path.substr(slash + 1);
    if (RegOpenKeyExW(root, parent_path.c_str(), 0, KEY_ALL_ACCESS | view, parent.put()) ==
        ERROR_SUCCESS) {
        // The leaf is removed through a parent opened in the same view, and both results are
        // ignored.
        RegDeleteTreeW(parent.get(), leaf.c_str());
        RegDeleteKeyExW(parent.get(), leaf.c_str(), view, 0);
    }
}

void write_raw(HKEY root, const std::wstring& path, const std::wstring& name, DWORD type,
               const std::vector<uint8_t>& bytes, REGSAM view) {
    auto key = create_key(root, path, view);
    // The type is stored as given and the bytes are not checked against it, so tests can plant
    // malformed values.
    if (RegSetValueExW(key.get(), name.c_str(), 0, type, bytes.data(),
                       static_cast<DWORD>(bytes.size())) != ERROR_SUCCESS) {
        throw std::runtime_error("test fixture: cannot write a registry value");
    }
}

void write_string(HKEY root, const std::wstring& path, const std::wstring& name,
                  const std::wstring& value, REGSAM view) {
    const auto* p = reinterpret_cast<const uint8_t*>(value.c_str());
    // The size counts the terminating null: L"ab" stores (2 + 1) * 2 = 6 bytes.
    write_raw(root, path, name, REG_SZ,
              std::vector<uint8_t>(p, p + (value.size() + 1) * sizeof(wchar_t)), view);
}

void write_dword(HKEY root, const std::wstring& path, const std::wstring& name, uint32_t value,
                 REGSAM view) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    // Stores the 4 bytes of value in memory order, which on Windows is the little-endian layout
    // REG_DWORD uses.
    write_raw(root, path, name, REG_DWORD, std::vector<uint8_t>(p, p + 4), view);
}

std::optional<std::wstring> read_string(HKEY root, const std::wstring& path,
                                        const std::wstring& name, REGSAM view) {
    auto key = open_key(root, path, view);
    if (!key) {
        return std::nullopt;
    }
    DWORD type = 0;
    DWORD size = 0;
    // The first call only asks for the size in bytes and the type. REG_EXPAND_SZ data is returned
    // unexpanded.
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    // One wchar_t beyond the reported size leaves room for a terminator if the stored data lacks
    // one: 6 bytes gives 4 characters.
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(value.data()), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // size now holds the bytes actually returned, and the string is cut at the first null within
    // them. For L"ab\0" that is 6 bytes, leaving ab.
    value.resize(wcsnlen(value.c_str(), size / sizeof(wchar_t)));
    return value;
}

std::optional<std::vector<uint8_t>> read_raw(HKEY root, const std::wstring& path,
                                             const std::wstring& name, REGSAM view) {
    auto key = open_key(root, path, view);
    DWORD size = 0;
    // Any value type is accepted. The size query fails when the value is missing.
    if (!key ||
        RegQueryValueExW(key.get(), name.c_str(), nullptr, nullptr, nullptr, &size) !=
            ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(size);
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, nullptr, bytes.data(), &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The second query can report fewer bytes than the first, so the vector is trimmed to match.
    bytes.resize(size);
    return bytes;
}

std::optional<uint32_t> read_dword(HKEY root, const std::wstring& path, const std::wstring& name,
                                   REGSAM view) {
    auto key = open_key(root, path, view);
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    // A value that is missing, longer than 4 bytes (the query then fails), or not REG_DWORD gives
    // nullopt.
    if (!key ||
        RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                         &size) != ERROR_SUCCESS ||
        type != REG_DWORD) {
        return std::nullopt;
    }
    return value;
}

bool key_exists(HKEY root, const std::wstring& path, REGSAM view) {
    // A key that exists but cannot be opened for KEY_READ counts as absent.
    return static_cast<bool>(open_key(root, path, view));
}

std::vector<std::wstring> value_names(HKEY root, const std::wstring& path, REGSAM view) {
    std::vector<std::wstring> names;
    auto key = open_key(root, path, view);
    // Enumerates by index until RegEnumValueW stops succeeding, which it does after the last
    // value. A missing key gives an empty list. The 16384-character buffer covers the registry's
    // maximum value-name length.
    for (DWORD i = 0; key; ++i) {
        wchar_t name[16384];
        DWORD len = 16384;
        if (RegEnumValueW(key.get(), i, name, &len, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        // On success len holds the name length without the terminator.
        names.emplace_back(name, len);
    }
    return names;
}

std::vector<std::wstring> subkey_names(HKEY root, const std::wstring& path, REGSAM view) {
    const auto key = open_key(root, path, view);
    // A missing key gives an empty list rather than an error.
    return key ? velm::list_subkeys(key.get(), 256).names : std::vector<std::wstring>{};
}

scoped_key::scoped_key(HKEY root, std::wstring path, REGSAM view)
    : root_(root), path_(std::move(path)), view_(view) {
    // Deleting on construction removes anything left by an earlier run that stopped midway.
    delete_key_tree(root_, path_, view_);
}

scoped_key::~scoped_key() { delete_key_tree(root_, path_, view_); }

registry_sandbox::registry_sandbox(std::vector<sandbox_key> keys) : keys_(std::move(keys)) {
    for (const sandbox_key& key : keys_) {
        // Sandbox keys pass no view, so they go through the SHDeleteKeyW path.
        delete_key_tree(key.root, key.path);
    }
}

registry_sandbox::~registry_sandbox() {
    for (const sandbox_key& key : keys_) {
        delete_key_tree(key.root, key.path);
    }
    for (const sandbox_key& key : keys_) {
        // Walks up from the parent; the first level ("Software") stays.
        std::wstring parent = key.path;
        // Each pass strips the last segment. Software\\A\\B\\C tries Software\\A\\B, then
        // Software\\A, and stops at Software.
        for (auto slash = parent.rfind(L'\\'); slash != std::wstring::npos;
             slash = parent.rfind(L'\\')) {
            parent.resize(slash);
            if (parent.find(L'\\') == std::wstring::npos) {
                break;
            }
            // SHDeleteEmptyKeyW removes a parent only when it has no subkeys or values, so parents
            // that still hold other data survive.
            SHDeleteEmptyKeyW(key.root, parent.c_str());
        }
    }
}

}  // namespace velm::test
