// Folders that installations registered in the registry, and the program's own folder.
#include "velm/paths/folders.h"

#include "registry_reads.h"
#include "velm/registry_keys.h"

#include "velm/module_path.h"

#include <windows.h>
#include <shlobj.h>

#include <optional>

namespace velm::paths {
namespace {

// The buffers the two lists have always been read with (522 and 520 bytes): VELM's own
// list takes a path of 260 characters, the shared list one of 259.
constexpr std::size_t velm_list_chars = 261;
constexpr std::size_t shared_list_chars = 260;

constexpr wchar_t info_ovuser_name[] = L"InfoOvuser";
constexpr wchar_t info_ovuser_subfolder[] = L"Orvane\\INFO\\OVUSER";

// Compared as whole strings with the system locale, ignoring case. The -1 length means the
// constant is read up to its terminator.
bool is_info_ovuser(const std::wstring& name) {
    return ::CompareStringW(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, name.c_str(),
                            static_cast<int>(name.size()), info_ovuser_name, -1) == CSTR_EQUAL;
}

// InfoOvuser is never looked up in the registry. It is the common program-files folder plus a
// fixed subfolder, and none when the shell gives no folder or an empty one.
std::optional<std::wstring> info_ovuser_folder() {
    wchar_t common[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, common, CSIDL_PROGRAM_FILES_COMMON, FALSE) ||
        common[0] == L'\0') {
        return std::nullopt;
    }
    VelmFilePath folder(common);
    folder.append_component(info_ovuser_subfolder);
    return folder.text();
}

// A value that is present but empty counts as none, so lookup falls through to the next list.
std::optional<std::wstring> non_empty(std::optional<std::wstring> text) {
    if (text && text->empty()) {
        return std::nullopt;
    }
    return text;
}

// The shared list is kept per user only when the machine says so and the user has one.
HKEY shared_list_hive() {
    const std::optional<std::uint32_t> per_user = read_registry_dword(
        HKEY_LOCAL_MACHINE, registry_keys::user_custom_flag, registry_values::user_custom_flag);
    // A missing flag compares unequal to 1, so the machine list is used.
    if (per_user == 1u && registry_key_opens(HKEY_CURRENT_USER, registry_keys::shared_folders)) {
        return HKEY_CURRENT_USER;
    }
    return HKEY_LOCAL_MACHINE;
}

// Lookup order: InfoOvuser first, then VELM's own list under the local machine, then the shared
// list in whichever hive shared_list_hive picks.
std::optional<std::wstring> lookup(const std::wstring& name) {
    if (is_info_ovuser(name)) {
        return info_ovuser_folder();
    }
    if (auto velm = non_empty(read_registry_text(HKEY_LOCAL_MACHINE, registry_keys::velm_folders,
                                                 name.c_str(), velm_list_chars))) {
        return velm;
    }
    return non_empty(read_registry_text(shared_list_hive(), registry_keys::shared_folders,
                                        name.c_str(), shared_list_chars));
}

}  // namespace

std::size_t find_registered_folder(const std::wstring& name, VelmFilePath& out) {
    const std::optional<std::wstring> found = lookup(name);
    // When nothing is found the path is emptied, so a return of 0 means "not registered". Any
    // other length is the stored path's length after VelmFilePath's cap.
    out.assign(found ? std::wstring_view(*found) : std::wstring_view());
    return out.length();
}

VelmFilePath program_folder() {
    const std::optional<std::wstring> folder = velm::program_folder();
    return folder ? VelmFilePath(*folder) : VelmFilePath();
}

VelmFilePath base_program_folder() {
    VelmFilePath registered;
    // A registered BaseProgram folder is used only when it exists as a directory. Otherwise the
    // folder is built from PROGRAMFILES.
    if (find_registered_folder(L"BaseProgram", registered) != 0 && registered.is_directory()) {
        return registered;
    }
    wchar_t program_files[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"PROGRAMFILES", program_files, MAX_PATH);
    // The call returns 0 when the variable is unset, and the needed size (at least MAX_PATH) when
    // the buffer is too small. Both cases give an empty path.
    if (length == 0 || length >= MAX_PATH) {
        return {};
    }
    VelmFilePath folder(std::wstring_view(program_files, length));
    if (!folder.is_directory()) {
        return {};
    }
    // Only PROGRAMFILES itself is checked for existence; the appended Orvane folder is not.
    folder.append_component(L"Orvane");
    return folder;
}

}  // namespace velm::paths
