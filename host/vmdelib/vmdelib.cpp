// Stand-in for the input method's version-list library. It reports the VELM versions a
// test declared installed (HKCU\Software\VelmTest\vmdelib: "Versions" as "20,21,22",
// display names "Name<ver>"), refuses what the test asks it to refuse ("RefuseInterface",
// "RefuseCount", "FailFill"), answers the count query with "Count" instead of the number
// of versions when a test sets it (a broken library's count, negative included) and
// records every call it receives.
#include "velm/host/standin_record.h"
#include "velm/hostif/vmdelib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

HMODULE g_self = nullptr;
constexpr wchar_t kStandin[] = L"vmdelib";

void Record(const std::string& line) { velm::host::record_call(g_self, line); }

std::vector<int32_t> InstalledVersions() {
    std::vector<int32_t> versions;
    const std::string list = velm::host::answer_ansi(kStandin, "Versions").value_or("");
    const char* p = list.c_str();
    while (*p) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p) {
            ++p;
            continue;
        }
        versions.push_back(static_cast<int32_t>(v));
        p = end;
    }
    return versions;
}

void FillEntry(VMDELIB_VERSION_ENTRY& entry, int32_t version) {
    entry.version = version;
    const std::string name = velm::host::answer_ansi(kStandin, "Name" + std::to_string(version))
                                 .value_or("VELM " + std::to_string(version));
    std::memset(entry.displayName, 0, sizeof entry.displayName);
    std::memcpy(entry.displayName, name.data(), std::min(name.size(), sizeof entry.displayName - 1));
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    velm::host::record_attach_detach(g_self, "vmdelib", instance, reason);
    return TRUE;
}

BOOL WINAPI VMDELIB_notifyInterfaceVersion(int32_t interfaceVersion) {
    Record("VMDELIB_notifyInterfaceVersion " + std::to_string(interfaceVersion));
    return velm::host::answer_flag(kStandin, L"RefuseInterface") ? FALSE : TRUE;
}

BOOL WINAPI VMDELIB_getAvailableVelmVersionList(VMDELIB_VERSION_LIST* list) {
    if (!list) {
        Record("VMDELIB_getAvailableVelmVersionList no list");
        return FALSE;
    }
    const std::vector<int32_t> versions = InstalledVersions();
    if (!list->entries) {
        Record("VMDELIB_getAvailableVelmVersionList null " + std::to_string(list->count));
        if (velm::host::answer_flag(kStandin, L"RefuseCount")) {
            return FALSE;
        }
        const auto count = velm::host::answer_dword(kStandin, L"Count");
        list->count = count ? static_cast<int32_t>(*count) : static_cast<int32_t>(versions.size());
        return TRUE;
    }
    Record("VMDELIB_getAvailableVelmVersionList array " + std::to_string(list->count));
    if (velm::host::answer_flag(kStandin, L"FailFill")) {
        return FALSE;
    }
    const size_t n = std::min(versions.size(), static_cast<size_t>(std::max(list->count, 0)));
    for (size_t i = 0; i < n; ++i) {
        FillEntry(list->entries[i], versions[i]);
    }
    return TRUE;
}

void WINAPI VMDELIB_notifyTermination() { Record("VMDELIB_notifyTermination"); }

BOOL WINAPI VMDELIB_setTargetVelmVersion(int32_t version) {
    Record("VMDELIB_setTargetVelmVersion " + std::to_string(version));
    return TRUE;
}

}  // extern "C"
