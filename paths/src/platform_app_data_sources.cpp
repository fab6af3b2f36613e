// The real system's answers for the application-data resolution.
#include "platform_sources.h"

#include "velm/proc_address.h"
#include "registry_reads.h"
#include "velm/registry_keys.h"
#include "velm/paths/os_checks.h"
#include "velm/unique_resource.h"

#include <windows.h>
#include <shlobj.h>

namespace velm::paths {
namespace {

// Folder texts are read into the same 260-character buffers as every other path.
constexpr std::size_t folder_text_chars = MAX_PATH;

// Returns at most capacity characters, stopping at the first terminator, so a full buffer with no
// terminator still yields text. It never returns nullopt.
std::optional<std::wstring> terminated_text(const wchar_t* buffer, std::size_t capacity) {
    return std::wstring(buffer, ::wcsnlen(buffer, capacity));
}

// shfolder.dll stays loaded for the rest of the process once its function was found.
struct shfolder_library {
    using get_folder_path_fn = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);

    // The library is loaded and the function looked up once, at the first shfolder_app_data call,
    // through its function-local static.
    shfolder_library()
        : module(::LoadLibraryW(L"shfolder.dll")),
          get_folder_path(proc_address<get_folder_path_fn>(module.get(), "SHGetFolderPathW")) {}

    unique_module module;
    // This is null when the function was not found, and shfolder_app_data then reports no folder.
    get_folder_path_fn get_folder_path;
};

}  // namespace

// One instance serves the whole process and is built on first use.
platform_app_data_sources& process_app_data_sources() {
    static platform_app_data_sources sources;
    return sources;
}

bool platform_app_data_sources::in_app_container() { return is_app_container(); }

std::optional<std::uint32_t> platform_app_data_sources::use_desktop_data_folder() {
    // The value is read once and kept for the life of the process, so later registry changes are
    // not seen. The two folder-mode values below are read again on every call.
    static const std::optional<std::uint32_t> value = read_registry_dword(
        HKEY_LOCAL_MACHINE, registry_keys::velm34, registry_values::use_desktop_data_folder);
    return value;
}

std::optional<std::uint32_t> platform_app_data_sources::user_folder_mode() {
    return read_registry_dword(HKEY_CURRENT_USER, registry_keys::velm34,
                               registry_values::folder_mode);
}

std::optional<std::uint32_t> platform_app_data_sources::machine_folder_mode() {
    return read_registry_dword(HKEY_LOCAL_MACHINE, registry_keys::velm34,
                               registry_values::folder_mode);
}

// GetVersion sets the top bit on systems outside the NT family, so a clear bit means NT.
bool platform_app_data_sources::nt_family() { return (::GetVersion() & 0x80000000u) == 0; }

std::optional<std::wstring> platform_app_data_sources::shell_folders_app_data() {
    return read_registry_text(HKEY_CURRENT_USER, registry_keys::shell_folders,
                              registry_values::app_data, folder_text_chars);
}

std::optional<std::wstring> platform_app_data_sources::image_app_data_folder() {
    return read_registry_text(HKEY_CURRENT_USER, registry_keys::velm34,
                              registry_values::image_app_data_folder, folder_text_chars);
}

std::optional<std::wstring> platform_app_data_sources::expanded_app_data() {
    wchar_t buffer[MAX_PATH] = {};
    const DWORD needed = ::ExpandEnvironmentStringsW(app_data_variable, buffer, MAX_PATH);
    // ExpandEnvironmentStringsW returns the size it needs including the terminator, so exactly
    // MAX_PATH still fits. Anything larger means the buffer holds incomplete text.
    if (needed == 0 || needed > MAX_PATH) {
        return std::nullopt;  // failed, or longer than a path may be
    }
    return terminated_text(buffer, MAX_PATH);
}

std::wstring platform_app_data_sources::system_directory() {
    wchar_t buffer[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(buffer, MAX_PATH);
    // On success GetSystemDirectoryW returns the length without the terminator. When the buffer is
    // too small it returns the size it needs, so MAX_PATH or more is treated as failure and gives
    // empty text.
    if (length == 0 || length >= MAX_PATH) {
        return {};
    }
    return std::wstring(buffer, length);
}

std::optional<std::wstring> platform_app_data_sources::shell_app_data() {
    wchar_t buffer[MAX_PATH] = {};
    // TRUE asks the shell to create the folder when it is missing.
    if (!::SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_APPDATA, TRUE)) {
        return std::nullopt;
    }
    return terminated_text(buffer, MAX_PATH);
}

std::optional<std::wstring> platform_app_data_sources::shfolder_app_data() {
    static const shfolder_library library;
    if (library.get_folder_path == nullptr) {
        return std::nullopt;
    }
    wchar_t buffer[MAX_PATH] = {};
    // CSIDL_FLAG_CREATE likewise creates the folder, and SHGFP_TYPE_CURRENT asks for its present
    // location rather than the default one.
    if (FAILED(library.get_folder_path(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                       SHGFP_TYPE_CURRENT, buffer))) {
        return std::nullopt;
    }
    return terminated_text(buffer, MAX_PATH);
}

}  // namespace velm::paths
