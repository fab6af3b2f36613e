/*
 * Binds VELM's library in a local object that lives only for one lookup, asks it which keyboard
 * layout is in use, and then asks, for each version from 21 up to the latest installed one the
 * library reports, which layout that version owns. A version matches when its layout is the one in
 * use.
 */
#include "active_velm.h"

#include "velm/hostif/velmlib.h"
#include "velm/proc_address.h"
#include "velm/unique_resource.h"

namespace {

// Older versions keep no dictionaries in memory and know no runtime notification.
constexpr int first_notified_version = 21;

// The four pointers stay null until load fills them. The binding owns the module handle, so the
// library stays loaded only as long as the binding does.
struct velmlib_binding {
    velm::unique_module module;
    VM_GetVELMLatestInstallVersion_t latest = nullptr;
    VM_GetVELMHkl_t layoutOf = nullptr;
    VM_GetCurrentIME_t current = nullptr;
    VM_SetCurrentIME_t setCurrent = nullptr;

    // The library counts only with all four entry points.
    bool load() {
        module.reset(::LoadLibraryW(kVelmlibName));
        latest = velm::proc_address<VM_GetVELMLatestInstallVersion_t>(
            module.get(), kVmGetVELMLatestInstallVersion);
        layoutOf = velm::proc_address<VM_GetVELMHkl_t>(module.get(), kVmGetVELMHkl);
        current = velm::proc_address<VM_GetCurrentIME_t>(module.get(), kVmGetCurrentIME);
        setCurrent = velm::proc_address<VM_SetCurrentIME_t>(module.get(), kVmSetCurrentIME);
        return latest && layoutOf && current && setCurrent;
    }
};

}  // namespace

std::optional<ActiveVelm> FindActiveVelm() {
    velmlib_binding velmlib;
    if (!velmlib.load()) {
        return std::nullopt;
    }
    HKL inUse = nullptr;
    if (!velmlib.current(&inUse)) {
        return std::nullopt;
    }
    const int latest = velmlib.latest();
    // When the library reports a latest version below 21, the loop never runs and the result is
    // none. The lowest matching version wins: if 22 and 23 both reported the layout in use, 22
    // would be returned.
    for (int version = first_notified_version; version <= latest; ++version) {
        HKL layout = nullptr;
        if (velmlib.layoutOf(version, &layout) && layout == inUse) {
            return ActiveVelm{version, layout};
        }
    }
    return std::nullopt;
}
