// The version-list library of the input method, VMDELIB.DLL: its entry points, loaded by
// name and bound with GetProcAddress, and the entry layout it fills.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

extern "C" {

#pragma pack(push, 1)
// One installed VELM version: 68 bytes, packed, as the library writes them.
struct VMDELIB_VERSION_ENTRY {
    int32_t version;       // for example 21
    char displayName[64];  // zero-terminated, in the system ANSI code page
};
#pragma pack(pop)

// The list handed to VMDELIB_getAvailableVelmVersionList: a null array asks for the
// number of installed versions, an array of that many entries asks for them.
struct VMDELIB_VERSION_LIST {
    VMDELIB_VERSION_ENTRY* entries;
    int32_t count;
};

// Nonzero when the library speaks the given interface version (always 1).
using VMDELIB_notifyInterfaceVersion_t = BOOL(WINAPI*)(int32_t interfaceVersion);
// Nonzero on success.
using VMDELIB_getAvailableVelmVersionList_t = BOOL(WINAPI*)(VMDELIB_VERSION_LIST* list);
using VMDELIB_notifyTermination_t = void(WINAPI*)();
// Never called by the installer, but the binding requires it.
using VMDELIB_setTargetVelmVersion_t = BOOL(WINAPI*)(int32_t version);

}  // extern "C"

static_assert(sizeof(VMDELIB_VERSION_ENTRY) == 68);
static_assert(offsetof(VMDELIB_VERSION_ENTRY, displayName) == 4);

inline constexpr wchar_t kVmdelibName[] = L"vmdelib.dll";
inline constexpr int32_t kVmdelibInterfaceVersion = 1;
inline constexpr char kVmdelibNotifyInterfaceVersion[] = "VMDELIB_notifyInterfaceVersion";
inline constexpr char kVmdelibGetAvailableVelmVersionList[] = "VMDELIB_getAvailableVelmVersionList";
inline constexpr char kVmdelibNotifyTermination[] = "VMDELIB_notifyTermination";
inline constexpr char kVmdelibSetTargetVelmVersion[] = "VMDELIB_setTargetVelmVersion";
