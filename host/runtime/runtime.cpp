// Stand-in for VELM's runtime library. Its export with ordinal 72 records the call (with
// the library's own file name, so a test sees which version's library was reached) and
// answers HKCU\Software\VelmTest\velmrt "Result", 0 when the test set none.
#include "velm/host/standin_record.h"

#include "velm/text.h"

namespace {

HMODULE g_self = nullptr;

std::string OwnName() {
    wchar_t buffer[MAX_PATH] = {};
    const std::wstring path(buffer, ::GetModuleFileNameW(g_self, buffer, MAX_PATH));
    return velm::narrow(path.substr(path.rfind(L'\\') + 1), CP_UTF8);
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    velm::host::record_attach_detach(g_self, "velmrt", instance, reason);
    return TRUE;
}

int WINAPI ReloadDictionarySettings() {
    velm::host::record_call(g_self, "ordinal 72 " + OwnName());
    return static_cast<int>(velm::host::answer_dword(L"velmrt", L"Result").value_or(0));
}

}  // extern "C"
