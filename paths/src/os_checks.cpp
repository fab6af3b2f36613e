// The platform queries behind the operating-system checks. The decisions themselves are
// in os_rules.cpp; here each fact is asked once and kept in a function-local constant,
// whose initialisation the compiler makes thread-safe.
#include "velm/paths/os_checks.h"

#include "velm/proc_address.h"
#include "registry_reads.h"
#include "velm/registry_keys.h"
#include "velm/paths/os_rules.h"
#include "velm/unique_resource.h"

#include <windows.h>
#include <lm.h>

#include <vector>

namespace velm::paths {
namespace {

major_minor reported_version() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!::GetVersionExW(&info)) {
        return {};
    }
    return {info.dwMajorVersion, info.dwMinorVersion};
}

// The workstation information is not subject to the compatibility shims that make the
// version query report an older system to programs without the newest manifest entries.
std::optional<major_minor> workstation_version() {
    using get_info_fn = NET_API_STATUS(WINAPI*)(LPWSTR, DWORD, LPBYTE*);
    using free_fn = NET_API_STATUS(WINAPI*)(LPVOID);
    const unique_module netapi(::LoadLibraryW(L"netapi32.dll"));
    const auto get_info = proc_address<get_info_fn>(netapi.get(), "NetWkstaGetInfo");
    const auto free_buffer = proc_address<free_fn>(netapi.get(), "NetApiBufferFree");
    if (get_info == nullptr || free_buffer == nullptr) {
        return std::nullopt;
    }
    LPBYTE buffer = nullptr;
    if (get_info(nullptr, 100, &buffer) != NERR_Success || buffer == nullptr) {
        return std::nullopt;
    }
    const auto* info = reinterpret_cast<const WKSTA_INFO_100*>(buffer);
    const major_minor version{info->wki100_ver_major, info->wki100_ver_minor};
    free_buffer(buffer);
    return version;
}

bool token_is_app_container() {
    unique_handle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put())) {
        return false;
    }
    DWORD is_container = 0;
    DWORD size = 0;
    return ::GetTokenInformation(token.get(), TokenIsAppContainer, &is_container,
                                 sizeof(is_container), &size) &&
           is_container != 0;
}

// GetPackageFullName exists only from Windows 8 on, hence the run-time lookup.
std::optional<std::wstring> package_full_name() {
    using get_name_fn = LONG(WINAPI*)(HANDLE, UINT32*, PWSTR);
    const auto get_name =
        proc_address<get_name_fn>(::GetModuleHandleW(L"kernel32.dll"), "GetPackageFullName");
    if (get_name == nullptr) {
        return std::nullopt;
    }
    std::vector<wchar_t> name(128, L'\0');
    UINT32 length = static_cast<UINT32>(name.size());
    LONG result = get_name(::GetCurrentProcess(), &length, name.data());
    if (result == ERROR_INSUFFICIENT_BUFFER && length > name.size()) {
        name.assign(length, L'\0');
        result = get_name(::GetCurrentProcess(), &length, name.data());
    }
    if (result != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(name.data(), ::wcsnlen(name.data(), name.size()));
}

// Only a browser that already runs us can put us in protected mode, so the library is
// asked only when it is already loaded; loading it here would prove nothing.
bool in_protected_mode() {
    using is_protected_fn = HRESULT(WINAPI*)(BOOL*);
    const auto is_protected = proc_address<is_protected_fn>(::GetModuleHandleW(L"IEFRAME.DLL"),
                                                            "IEIsProtectedModeProcess");
    BOOL result = FALSE;
    return is_protected != nullptr && SUCCEEDED(is_protected(&result)) && result != FALSE;
}

}  // namespace

std::uint32_t os_build_number() {
    static const std::uint32_t build = build_number_from_text(read_registry_text(
        HKEY_LOCAL_MACHINE, registry_keys::windows_version, registry_values::build_number, 32));
    return build;
}

std::uint32_t os_version() {
    static const std::uint32_t version = [] {
        const major_minor reported = reported_version();
        return os_version_from(reported, version_number(reported) > windows_7
                                             ? workstation_version()
                                             : std::nullopt);
    }();
    return version;
}

bool is_app_container() {
    static const bool container = [] {
        const std::uint32_t version = os_version();
        return app_container_from(version,
                                  app_container_possible(version) && token_is_app_container());
    }();
    return container;
}

bool is_packaged_process() {
    static const bool packaged = [] {
        const std::uint32_t version = os_version();
        const std::uint32_t build = os_build_number();
        const bool container = is_app_container();
        if (!package_query_applies(version, build, container)) {
            return false;
        }
        return packaged_from(version, build, container, package_full_name());
    }();
    return packaged;
}

bool is_restricted_process() {
    static const bool restricted = restricted_from(in_protected_mode(), is_packaged_process());
    return restricted;
}

}  // namespace velm::paths
