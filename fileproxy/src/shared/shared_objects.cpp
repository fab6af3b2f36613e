// Naming, creating and opening the family's shared mutexes and file mappings.
#include "velm/file_proxy/shared_objects.h"

#include "shared_object_state.h"
#include "velm/paths/os_checks.h"

namespace velm_file_proxy {
namespace {

// The label and the extra entry on a created object. They may change the last error, and
// callers of the creation test it for ERROR_ALREADY_EXISTS, so it is put back.
void open_to_restricted_processes(HANDLE object, shared_object_kind kind, DWORD creation_error) {
    set_low_integrity_label(object);
    grant_app_container_access(object, kind);
    ::SetLastError(creation_error);
}

}  // namespace

std::wstring make_object_name(std::wstring_view name, bool use_namespace) {
    return object_name_from(name, use_namespace, velm::paths::os_version(),
                            use_namespace && detail::namespace_mode_allows_now(),
                            [] { return detail::private_namespace_open(); });
}

bool create_mutex_object(SECURITY_ATTRIBUTES* attributes, bool initial_owner, const wchar_t* name,
                         bool use_namespace, HANDLE& handle, bool& created) {
    if (name == nullptr) {
        handle = ::CreateMutexA(attributes, initial_owner, nullptr);
        created = ::GetLastError() != ERROR_ALREADY_EXISTS;
        return handle != nullptr;
    }
    const std::wstring made = make_object_name(name, use_namespace);
    handle = ::CreateMutexW(attributes, initial_owner, made.c_str());
    const DWORD error = ::GetLastError();
    created = handle != nullptr && error != ERROR_ALREADY_EXISTS;
    if (created) {
        open_to_restricted_processes(handle, shared_object_kind::mutex, error);
    }
    return handle != nullptr;
}

bool open_mutex_object(DWORD desired_access, bool inherit, const wchar_t* name, bool use_namespace,
                       HANDLE& handle) {
    if (name == nullptr) {
        handle = nullptr;
        return false;
    }
    handle = ::OpenMutexW(desired_access, inherit, make_object_name(name, use_namespace).c_str());
    return handle != nullptr;
}

HANDLE create_file_mapping_object(HANDLE file, SECURITY_ATTRIBUTES* attributes, DWORD protection,
                                  DWORD size_high, DWORD size_low, const wchar_t* name,
                                  bool use_namespace) {
    if (name == nullptr) {
        return ::CreateFileMappingW(file, attributes, protection, size_high, size_low, nullptr);
    }
    const std::wstring made = make_object_name(name, use_namespace);
    const HANDLE mapping =
        ::CreateFileMappingW(file, attributes, protection, size_high, size_low, made.c_str());
    if (mapping != nullptr) {
        // An existing mapping is labelled too: its creator may have been an older process.
        open_to_restricted_processes(mapping, shared_object_kind::section, ::GetLastError());
    }
    return mapping;
}

}  // namespace velm_file_proxy
