// VELM's own library, velmlib.dll: its entry points, loaded by name and bound with
// GetProcAddress. The library counts as present only when all four are exported.
#pragma once

#include <windows.h>

extern "C" {

// The highest installed VELM version.
using VM_GetVELMLatestInstallVersion_t = int(WINAPI*)();
// The keyboard layout of one installed VELM version; nonzero on success.
using VM_GetVELMHkl_t = BOOL(WINAPI*)(int version, HKL* layout);
// The keyboard layout of the input method now in use; nonzero on success.
using VM_GetCurrentIME_t = BOOL(WINAPI*)(HKL* layout);
// Switches the input method in use; nonzero on success.
using VM_SetCurrentIME_t = BOOL(WINAPI*)(HKL layout);

}  // extern "C"

inline constexpr wchar_t kVelmlibName[] = L"velmlib.dll";
inline constexpr char kVmGetVELMLatestInstallVersion[] = "VM_GetVELMLatestInstallVersion";
inline constexpr char kVmGetVELMHkl[] = "VM_GetVELMHkl";
inline constexpr char kVmGetCurrentIME[] = "VM_GetCurrentIME";
inline constexpr char kVmSetCurrentIME[] = "VM_SetCurrentIME";
