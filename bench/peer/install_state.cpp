/*
 * Collects, erases and prints what an installation left in fixed places: three registry roots and
 * the "\Orvane" folder of two shell folders. read_install_state walks each key root recursively
 * into state_key entries, then each folder recursively into state_file entries with size and
 * FNV-1a digest. erase_install_state deletes the same roots, and describe turns a state into
 * sorted text lines. Because reading and erasing share the root tables, a place added to them is
 * both dumped and reset.
 */
#include "install_state.h"

#include "velm/registry.h"
#include "velm/registry_keys.h"
#include "velm/unique_resource.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace velm::bench {
namespace {

struct key_root {
    HKEY hive;
    const wchar_t* hive_name;
    const wchar_t* path;
};
// The maker's keys in both hives and the removal tool's uninstall entry.
const key_root kKeyRoots[] = {
    {HKEY_CURRENT_USER, L"HKCU", L"Software\\Orvane"},
    {HKEY_LOCAL_MACHINE, L"HKLM", L"Software\\Orvane"},
    {HKEY_LOCAL_MACHINE, L"HKLM", registry_keys::removal_tool_uninstall},
};

// script_name becomes each file's root, so the peer's script writes the file below the same
// shell-folder variable.
struct folder_root {
    int csidl;
    const wchar_t* script_name;
};
// The user's dictionary folders and the removal tool's folder, both below "Orvane".
const folder_root kFolderRoots[] = {
    {CSIDL_APPDATA, L"$APPDATA"},
    {CSIDL_PROGRAM_FILES, L"$PROGRAMFILES"},
};
// The leading backslash lets this be appended directly to a shell folder path, and it also starts
// each file's subfolder.
constexpr wchar_t kMakerFolder[] = L"\\Orvane";

std::wstring ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    // A failure throws instead of being skipped, so both reading and erasing stop when a folder
    // cannot be located.
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) {
        throw std::runtime_error("a shell folder cannot be found");
    }
    return path;
}

std::vector<state_value> ReadValues(HKEY key) {
    std::vector<state_value> values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[16384];
        // The length is reset on every turn because RegEnumValueW takes it as the buffer size and
        // writes back the name's length.
        DWORD length = 16384;
        const LSTATUS status =
            ::RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) {
            return values;
        }
        // Only the name comes from the enumeration. The type and bytes are read again by name, and
        // a failure of either step throws.
        const auto raw = status == ERROR_SUCCESS ? read_binary(key, name) : std::nullopt;
        if (!raw) {
            throw std::runtime_error("a registry value cannot be read");
        }
        values.push_back({name, raw->type, raw->bytes});
    }
}

void ReadKey(HKEY hive, const std::wstring& hiveName, const std::wstring& path,
             std::vector<state_key>& keys) {
    const opened_key key = open_key(hive, path, KEY_READ);
    // An absent key is simply not part of the state, while a key that exists but will not open is
    // an error.
    if (key.missing()) {
        return;
    }
    if (!key.opened()) {
        throw std::runtime_error("a registry key cannot be opened");
    }
    const subkey_listing subkeys = list_subkeys(key.get(), 256);
    if (!subkeys.complete) {
        throw std::runtime_error("a registry key cannot be listed");
    }
    // The key is pushed before its subkeys, so a parent always precedes its children in
    // state.keys. has_subkeys lets the peer's script accept a key without values, because its
    // children's writes create it.
    keys.push_back({hiveName, path, ReadValues(key.get()), !subkeys.names.empty()});
    for (const auto& name : subkeys.names) {
        ReadKey(hive, hiveName, path + L"\\" + name, keys);
    }
}

std::uint64_t Digest(const std::wstring& path, std::uint64_t& size) {
    unique_file file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        throw std::runtime_error("a file cannot be read");
    }
    std::uint64_t hash = 14695981039346656037ull;
    size = 0;
    unsigned char buffer[65536];
    DWORD read = 0;
    // Each byte is XORed into the hash, which is then multiplied by the FNV-1a prime modulo 2^64.
    // The loop ends when ReadFile hands back no bytes.
    while (::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
        for (DWORD i = 0; i < read; ++i) {
            hash = (hash ^ buffer[i]) * 1099511628211ull;
        }
        size += read;
    }
    return hash;
}

// Files below full_path, which is the root's subfolder.
void ReadFolder(const std::wstring& full_path, const std::wstring& root,
                const std::wstring& subfolder, std::vector<state_file>& files) {
    WIN32_FIND_DATAW data;
    unique_find find(::FindFirstFileW((full_path + L"\\*").c_str(), &data));
    if (!find) {
        return;
    }
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        const std::wstring child = full_path + L"\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ReadFolder(child, root, subfolder + L"\\" + name, files);
        } else {
            state_file file{root, subfolder, name, child, 0, 0};
            file.digest = Digest(child, file.size);
            files.push_back(file);
        }
    } while (::FindNextFileW(find.get(), &data));
}

bool RemoveFolder(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    unique_find find(::FindFirstFileW((path + L"\\*").c_str(), &data));
    if (find) {
        do {
            const std::wstring name = data.cFileName;
            const std::wstring child = path + L"\\" + name;
            if (name == L"." || name == L"..") {
                continue;
            }
            // Files have their attributes cleared first, since a read-only file would refuse
            // DeleteFileW. These deletes go unchecked, because anything that stays makes the final
            // RemoveDirectoryW fail.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveFolder(child);
            } else {
                ::SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(child.c_str());
            }
        } while (::FindNextFileW(find.get(), &data));
    }
    // The search is closed before the folder itself is removed. Success is judged only by
    // RemoveDirectoryW, and a folder that is already gone counts as removed.
    find.reset();
    return ::RemoveDirectoryW(path.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND ||
           ::GetLastError() == ERROR_PATH_NOT_FOUND;
}

std::wstring Hex(const std::vector<std::uint8_t>& bytes) {
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring text;
    for (auto byte : bytes) {
        // The high nibble comes first, so byte 0xA5 gives "a5". An empty value gives an empty
        // string.
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

}  // namespace

install_state read_install_state() {
    install_state state;
    for (const auto& root : kKeyRoots) {
        ReadKey(root.hive, root.hive_name, root.path, state.keys);
    }
    for (const auto& root : kFolderRoots) {
        ReadFolder(ShellFolder(root.csidl) + kMakerFolder, root.script_name, kMakerFolder,
                   state.files);
    }
    return state;
}

bool erase_install_state() {
    bool erased = true;
    for (const auto& root : kKeyRoots) {
        // The call is written before erased so that every root is attempted even after an earlier
        // one failed.
        erased = delete_tree(root.hive, root.path) && erased;
    }
    for (const auto& root : kFolderRoots) {
        erased = RemoveFolder(ShellFolder(root.csidl) + kMakerFolder) && erased;
    }
    return erased;
}

std::vector<std::wstring> describe(const install_state& state) {
    std::vector<std::wstring> lines;
    for (const auto& key : state.keys) {
        const std::wstring where = key.root + L"\\" + key.path;
        lines.push_back(L"key " + where);
        for (const auto& value : key.values) {
            lines.push_back(L"value " + where + L" | " + value.name + L" | " +
                            std::to_wstring(value.type) + L" | " + Hex(value.bytes));
        }
    }
    for (const auto& file : state.files) {
        wchar_t digest[17];
        std::swprintf(digest, 17, L"%016llx", static_cast<unsigned long long>(file.digest));
        lines.push_back(L"file " + file.root + file.subfolder + L"\\" + file.name + L" | " +
                        std::to_wstring(file.size) + L" | " + digest);
    }
    // Sorting makes the lines independent of registry and folder enumeration order, so two
    // installations' dumps can be compared line by line.
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace velm::bench
