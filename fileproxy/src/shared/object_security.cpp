// The security treatment that lets restricted processes of the family use a named object:
// a low-integrity label, and full access for all application packages.
#include "velm/file_proxy/shared_objects.h"

#include "shared_object_state.h"
#include "velm/paths/os_checks.h"
#include "velm/unique_resource.h"

#include <aclapi.h>
#include <sddl.h>

namespace velm_file_proxy {
namespace {

// Yields an empty holder when the text does not parse; the platform allocates the descriptor for
// LocalFree, which is why it goes into the local holder.
velm::unique_local descriptor_from_text(const std::wstring& text) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                                &descriptor, nullptr)) {
        return {};
    }
    return velm::unique_local(descriptor);
}

}  // namespace

// With labelling off it reports success without touching the object, so a null object is refused
// only when labelling is on.
bool set_low_integrity_label(HANDLE object) {
    if (!detail::low_integrity_labelling_enabled()) {
        return true;
    }
    if (object == nullptr) {
        return false;
    }
    // Low mandatory level; writes from below it are refused.
    const velm::unique_local descriptor = descriptor_from_text(L"S:(ML;;NW;;;LW)");
    if (!descriptor) {
        return false;
    }
    // The label travels in the parsed descriptor's SACL; only LABEL_SECURITY_INFORMATION is set,
    // so owner, group and DACL stay as they are.
    PACL sacl = nullptr;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    if (!::GetSecurityDescriptorSacl(descriptor.get(), &present, &sacl, &defaulted) || !present) {
        return false;
    }
    return ::SetSecurityInfo(object, SE_KERNEL_OBJECT, LABEL_SECURITY_INFORMATION, nullptr,
                             nullptr, nullptr, sacl) == ERROR_SUCCESS;
}

// Rebuilds the DACL as text: an entry for all packages in front, then the current entries, parsed
// back and written. It is refused below namespace_min_version or for a null object.
bool grant_app_container_access(HANDLE object, shared_object_kind kind) {
    if (velm::paths::os_version() < namespace_min_version || object == nullptr) {
        return false;
    }
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR current = nullptr;
    const DWORD read = ::GetSecurityInfo(object, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION,
                                         nullptr, nullptr, &dacl, nullptr, &current);
    // Owns the descriptor GetSecurityInfo allocated, so it is freed on every return below; dacl
    // points into it and is valid only while it lives.
    const velm::unique_local current_owner(current);
    if (read != ERROR_SUCCESS || dacl == nullptr) {
        return false;
    }
    const velm::unique_local wanted =
        descriptor_from_text(app_container_descriptor_text(*dacl, kind));
    if (!wanted) {
        return false;
    }
    PACL new_dacl = nullptr;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    if (!::GetSecurityDescriptorDacl(wanted.get(), &present, &new_dacl, &defaulted) || !present) {
        return false;
    }
    // Only the DACL is written, so the owner and any label set earlier stay.
    return ::SetSecurityInfo(object, SE_KERNEL_OBJECT,
                             DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION,
                             nullptr, nullptr, new_dacl, nullptr) == ERROR_SUCCESS;
}

}  // namespace velm_file_proxy
