// Stand-in for VELM's own library. Its answers come from HKCU\Software\VelmTest\velmlib:
// "LatestVersion", "Hkl<ver>" (the keyboard layout of an installed version) and
// "CurrentHkl" (the layout in use); a missing answer makes the call fail. Every call is
// recorded.
#include "velm/host/standin_record.h"
#include "velm/hostif/velmlib.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace {

HMODULE g_self = nullptr;
constexpr wchar_t kStandin[] = L"velmlib";

void Record(const std::string& line) { velm::host::record_call(g_self, line); }

std::string Hex(const void* value) {
    std::ostringstream out;
    out << std::hex << reinterpret_cast<uintptr_t>(value);
    return out.str();
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    velm::host::record_attach_detach(g_self, "velmlib", instance, reason);
    return TRUE;
}

int WINAPI VM_GetVELMLatestInstallVersion() {
    Record("VM_GetVELMLatestInstallVersion");
    return static_cast<int>(velm::host::answer_dword(kStandin, L"LatestVersion").value_or(0));
}

BOOL WINAPI VM_GetVELMHkl(int version, HKL* layout) {
    Record("VM_GetVELMHkl " + std::to_string(version));
    const auto value = velm::host::answer_dword(kStandin, L"Hkl" + std::to_wstring(version));
    if (!value || !layout) {
        return FALSE;
    }
    *layout = reinterpret_cast<HKL>(static_cast<uintptr_t>(*value));
    return TRUE;
}

BOOL WINAPI VM_GetCurrentIME(HKL* layout) {
    Record("VM_GetCurrentIME");
    const auto value = velm::host::answer_dword(kStandin, L"CurrentHkl");
    if (!value || !layout) {
        return FALSE;
    }
    *layout = reinterpret_cast<HKL>(static_cast<uintptr_t>(*value));
    return TRUE;
}

BOOL WINAPI VM_SetCurrentIME(HKL layout) {
    Record("VM_SetCurrentIME " + Hex(layout));
    return TRUE;
}

}  // extern "C"
