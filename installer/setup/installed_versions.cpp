#include "installed_versions.h"

#include "message_list.h"

#include "velm/hostif/velmlib.h"
#include "velm/proc_address.h"
#include "velm/unique_resource.h"

#include <windows.h>

#include <new>
#include <stdexcept>

namespace {

using velm::proc_address;

// The input method's own library must be there with all four entry points: without it
// the version list would speak of an input method that cannot be used. It is not called.
velm::unique_module ProbeVelmlib() {
    velm::unique_module module(::LoadLibraryW(kVelmlibName));
    if (!module) {
        return module;
    }
    for (const char* name : {kVmGetVELMLatestInstallVersion, kVmGetVELMHkl, kVmGetCurrentIME,
                             kVmSetCurrentIME}) {
        if (!proc_address<FARPROC>(module.get(), name)) {
            module.reset();
            break;
        }
    }
    return module;
}

// vmdelib.dll bound with all four entry points. Once bound, the library is told of the
// end before it is freed, whatever way the query ends.
class VmdelibBinding {
public:
    VmdelibBinding() = default;
    VmdelibBinding(const VmdelibBinding&) = delete;
    VmdelibBinding& operator=(const VmdelibBinding&) = delete;
    ~VmdelibBinding() {
        if (notifyTermination) {
            notifyTermination();
        }
    }  // then module_ frees the library

    bool Bind() {
        module_.reset(::LoadLibraryW(kVmdelibName));
        if (!module_) {
            return false;
        }
        const HMODULE m = module_.get();
        const auto interfaceVersion = proc_address<VMDELIB_notifyInterfaceVersion_t>(m, kVmdelibNotifyInterfaceVersion);
        const auto versionList = proc_address<VMDELIB_getAvailableVelmVersionList_t>(m, kVmdelibGetAvailableVelmVersionList);
        const auto termination = proc_address<VMDELIB_notifyTermination_t>(m, kVmdelibNotifyTermination);
        const auto target = proc_address<VMDELIB_setTargetVelmVersion_t>(m, kVmdelibSetTargetVelmVersion);
        if (!interfaceVersion || !versionList || !termination || !target) {
            return false;
        }
        notifyInterfaceVersion = interfaceVersion;
        getAvailableVelmVersionList = versionList;
        notifyTermination = termination;
        return true;
    }

    VMDELIB_notifyInterfaceVersion_t notifyInterfaceVersion = nullptr;
    VMDELIB_getAvailableVelmVersionList_t getAvailableVelmVersionList = nullptr;
    VMDELIB_notifyTermination_t notifyTermination = nullptr;

private:
    velm::unique_module module_;
};

// Entries for `count` versions, plus one spare so the array handed to the library is
// never null (a null array would ask for the count again). None when memory fails.
bool AllocateEntries(int32_t count, std::vector<VMDELIB_VERSION_ENTRY>& entries) {
    if (count < 0) {
        return false;
    }
    try {
        entries.assign(static_cast<size_t>(count) + 1, VMDELIB_VERSION_ENTRY{});
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

bool QueryVersions(VmdelibBinding& vmdelib, std::vector<VMDELIB_VERSION_ENTRY>& versions) {
    if (!vmdelib.notifyInterfaceVersion(kVmdelibInterfaceVersion)) {
        RecordMessage(message_code::initialisation_failed);
        return false;
    }
    VMDELIB_VERSION_LIST list{nullptr, 0};
    if (!vmdelib.getAvailableVelmVersionList(&list)) {
        RecordMessage(message_code::initialisation_failed);
        return false;
    }
    const int32_t count = list.count;
    std::vector<VMDELIB_VERSION_ENTRY> entries;
    if (!AllocateEntries(count, entries)) {
        RecordMessage(message_code::resources);
        return false;
    }
    list.entries = entries.data();
    list.count = count;
    if (!vmdelib.getAvailableVelmVersionList(&list)) {
        return false;
    }
    entries.resize(static_cast<size_t>(count));
    versions = std::move(entries);
    return true;
}

}  // namespace

bool GetInstalledVersions(std::vector<VMDELIB_VERSION_ENTRY>& versions) {
    versions.clear();
    // Declared first, so it is freed last: after vmdelib.dll has been told of the end
    // and freed.
    const velm::unique_module velmlib = ProbeVelmlib();
    if (!velmlib) {
        RecordMessage(message_code::not_installable);
        return false;
    }
    VmdelibBinding vmdelib;
    if (!vmdelib.Bind()) {
        RecordMessage(message_code::not_installable);
        return false;
    }
    return QueryVersions(vmdelib, versions);
}
