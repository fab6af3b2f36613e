/*
 * Sends VELM's release-dictionaries command to the running input method, and tells whether VELM
 * runs as a text service. The Text Services Framework entry points come from msctf.dll loaded at
 * run time. When the thread's layout shows a text service in charge, the command goes through the
 * service's private command interface; otherwise it goes as an input-method escape on the window's
 * input context.
 */
#include "text_service_route.h"

#include "velm/proc_address.h"
#include "velm/unique_resource.h"

#include <imm.h>
#include <msctf.h>

#include <string>

namespace {

using velm::com_ptr;

// VELM's text service, its Japanese language profile, and the private interface through
// which the service takes commands.
constexpr CLSID velm_text_service = {
    0x8d4c2f10, 0x5b3e, 0x4a71, {0x9c, 0x2e, 0x61, 0x0f, 0x3a, 0x7b, 0xd4, 0x58}};
constexpr GUID velm_language_profile = {
    0x8d4c2f11, 0x5b3e, 0x4a71, {0x9c, 0x2e, 0x61, 0x0f, 0x3a, 0x7b, 0xd4, 0x58}};
constexpr IID velm_command_interface = {
    0x8d4c2f12, 0x5b3e, 0x4a71, {0x9c, 0x2e, 0x61, 0x0f, 0x3a, 0x7b, 0xd4, 0x58}};
constexpr CLSID thread_manager_class = {
    0x529a9e6b, 0x6587, 0x4f23, {0xab, 0x9e, 0x9c, 0x7d, 0x68, 0x3e, 0x3c, 0x50}};

constexpr LANGID japanese = 0x0411;
// The thread's layout while a text service, not an input-method editor, is in charge.
const HKL text_service_layout = reinterpret_cast<HKL>(static_cast<UINT_PTR>(0x04110411));

// The command entry of VELM's text service.
struct IVelmCommand : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Escape(UINT command, void* data) = 0;
};

using get_thread_manager_fn = HRESULT(WINAPI*)(ITfThreadMgr**);
using create_profiles_fn = HRESULT(WINAPI*)(ITfInputProcessorProfiles**);

// Keeps msctf.dll loaded for its own lifetime. Each getter looks up its export anew and hands back
// an empty pointer when the export or the call fails, so callers test the pointer.
class text_services {
public:
    text_services() : msctf_(::LoadLibraryW(L"msctf.dll")) {}

    com_ptr<ITfInputProcessorProfiles> profiles() const {
        com_ptr<ITfInputProcessorProfiles> profiles;
        const auto create = velm::proc_address<create_profiles_fn>(
            msctf_.get(), "TF_CreateInputProcessorProfiles");
        if (create) {
            create(profiles.put());
        }
        return profiles;
    }

    // The thread's own manager, or a new one when the framework hands out none.
    com_ptr<ITfThreadMgr> thread_manager() const {
        com_ptr<ITfThreadMgr> manager;
        const auto get = velm::proc_address<get_thread_manager_fn>(msctf_.get(), "TF_GetThreadMgr");
        if (!get || FAILED(get(manager.put())) || !manager) {
            ::CoCreateInstance(thread_manager_class, nullptr, CLSCTX_INPROC_SERVER,
                               __uuidof(ITfThreadMgr), reinterpret_cast<void**>(manager.put()));
        }
        return manager;
    }

private:
    velm::unique_module msctf_;
};

// The file name of the service's registered in-process server.
std::wstring ServiceModuleName() {
    wchar_t path[MAX_PATH] = {};
    // RegGetValueW takes the buffer size in bytes, hence sizeof rather than MAX_PATH.
    DWORD size = sizeof path;
    if (::RegGetValueW(HKEY_CLASSES_ROOT,
                       L"CLSID\\{8D4C2F10-5B3E-4A71-9C2E-610F3A7BD458}\\InProcServer32", nullptr,
                       RRF_RT_REG_SZ, nullptr, path, &size) != ERROR_SUCCESS) {
        return L"";
    }
    const std::wstring full(path);
    // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole value
    // becomes the name.
    return full.substr(full.find_last_of(L"\\/") + 1);
}

// The service is found by its CLSID among the thread manager's function providers and asked for
// the command interface; the static_cast relies on GetFunction handing back exactly that
// interface.
bool EscapeThroughService(ITfThreadMgr* manager) {
    com_ptr<ITfFunctionProvider> provider;
    if (FAILED(manager->GetFunctionProvider(velm_text_service, provider.put())) || !provider) {
        return false;
    }
    com_ptr<IUnknown> function;
    if (FAILED(provider->GetFunction(GUID_NULL, velm_command_interface, function.put())) ||
        !function) {
        return false;
    }
    return SUCCEEDED(static_cast<IVelmCommand*>(function.get())
                         ->Escape(release_dictionaries_command, nullptr));
}

void EscapeThroughInputContext(HWND window) {
    // The escape goes to this thread's keyboard layout with the window's context, and the context
    // is released whatever the escape answered.
    const HIMC context = ::ImmGetContext(window);
    ::ImmEscapeW(::GetKeyboardLayout(0), context, release_dictionaries_command, nullptr);
    ::ImmReleaseContext(window, context);
}

}  // namespace

bool VelmRunsAsTextService() {
    const std::wstring module = ServiceModuleName();
    // A service module already loaded in this process counts as VELM running; an empty name goes
    // straight to the profile query.
    if (!module.empty() && ::GetModuleHandleW(module.c_str()) != nullptr) {
        return true;
    }
    // The apartment is declared first so that it is destroyed last: locals go in reverse order, so
    // interfaces are released before msctf.dll is freed and COM is left.
    const velm::com_apartment apartment;
    const text_services framework;
    const com_ptr<ITfInputProcessorProfiles> profiles = framework.profiles();
    BOOL enabled = FALSE;
    return profiles && SUCCEEDED(profiles->IsEnabledLanguageProfile(
                           velm_text_service, japanese, velm_language_profile, &enabled));
}

bool SendThroughTextService(HWND window) {
    const velm::com_apartment apartment;
    const text_services framework;
    const com_ptr<ITfThreadMgr> manager = framework.thread_manager();
    const com_ptr<ITfInputProcessorProfiles> profiles = framework.profiles();
    TfClientId client = 0;
    if (!manager || !profiles || FAILED(manager->Activate(&client)) ||
        FAILED(profiles->ActivateLanguageProfile(velm_text_service, japanese,
                                                 velm_language_profile))) {
        return false;
    }
    ::SetFocus(window);
    // Focus moves to the window first, and the calling thread's layout then picks the route.
    if (::GetKeyboardLayout(0) == text_service_layout) {
        EscapeThroughService(manager.get());
    } else {
        EscapeThroughInputContext(window);
    }
    // This matches the Activate above. True means the command was sent, not that the service
    // accepted it.
    manager->Deactivate();
    return true;
}
