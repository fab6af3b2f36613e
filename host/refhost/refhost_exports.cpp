// The reference host installer library: a VELM<ver>DL.DLL of the UTF-16 generation that,
// unlike the plain stand-ins, really installs when Download is called. It keeps what the
// installer hands it, records every call next to itself like the other stand-ins, and
// takes its version from its own file name.
#include "host_request.h"

#include "velm/host/standin_record.h"
#include "velm/text.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace {

// Set at attach before the first Record, because the record lies next to this module and the
// version is read from its name.
HMODULE g_self = nullptr;
// Filled by the setters and read by Download; Clear resets it.
refhost::HostRequest g_request;

// Texts are recorded quoted, as UTF-8, like the plain stand-ins record them.
std::string Utf8(const wchar_t* text) {
    // Null is recorded as the bare word null and an empty text as two quotes.
    if (!text) {
        return "null";
    }
    std::string quoted(1, '"');
    quoted.append(velm::narrow(text, velm::cp_utf8)).push_back('"');
    return quoted;
}
// " 3": a number after the texts of a call.
std::string Spaced(int32_t number) {
    std::string text(1, ' ');
    text.append(std::to_string(number));
    return text;
}
// Null texts are kept as empty, so the request cannot tell null from empty.
std::wstring Text(const wchar_t* text) { return text ? text : L""; }

void Record(const std::string& name, const std::string& arguments = "") {
    // Only calls with no arguments are recorded as the bare name. Utf8 always yields at least
    // null, so text calls always carry their argument.
    velm::host::record_call(g_self, arguments.empty() ? name : name + " " + arguments);
}

void RecordInt(const char* name, int32_t value) { Record(name, std::to_string(value)); }

void RecordDic(const char* name, const wchar_t* file, const wchar_t* title,
               const std::string& tail = "") {
    Record(name, Utf8(file) + " " + Utf8(title) + tail);
}

std::wstring OwnName() {
    wchar_t buffer[MAX_PATH] = {};
    const std::wstring path(buffer, ::GetModuleFileNameW(g_self, buffer, MAX_PATH));
    // With no backslash in the path, rfind gives npos and npos + 1 wraps to 0, so the whole path
    // is kept.
    return path.substr(path.rfind(L'\\') + 1);
}

// "VELM34DL.DLL" is version 34.
int OwnVersion() {
    const std::wstring name = OwnName();
    // _wtoi reads the digits after the first four characters and stops at the first non-digit. A
    // name of four characters or fewer, or one with no digits there, gives version 0.
    return name.size() > 4 ? _wtoi(name.c_str() + 4) : 0;
}

void Append(std::vector<refhost::HandedDictionary>& list, const wchar_t* file, const wchar_t* title,
            int32_t number) {
    list.push_back({Text(file), Text(title), number});
}

// Accepts the common format and the formats of this generation.
constexpr bool IsAcceptedDicCode(int32_t code) { return code == 160 || code >= 16; }
// Types 15, 16 and 17 are accepted, while 14 and 18 are not. Dictionary codes below 16, such as
// 15, are refused, and codes of 16 or more, 160 included, are accepted.
constexpr bool IsAcceptedDarType(int32_t type) { return type >= 15 && type <= 17; }

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Thread notices are turned off, so only process attach and detach arrive.
        g_self = instance;
        ::DisableThreadLibraryCalls(instance);
        Record(velm::narrow(OwnName(), velm::cp_utf8) + " load");
    } else if (reason == DLL_PROCESS_DETACH) {
        Record(velm::narrow(OwnName(), velm::cp_utf8) + " unload");
    }
    return TRUE;
}

int32_t WINAPI GetDicSetNo() {
    Record("GetDicSetNo");
    // -1 until SetDicSetNo is called, and again after Clear.
    return g_request.dicSetNo;
}
int32_t WINAPI SetDicSetNo(int32_t n) {
    RecordInt("SetDicSetNo", n);
    g_request.dicSetNo = n;
    return 1;
}
int32_t WINAPI GetURL() {
    Record("GetURL");
    return 0;
}
int32_t WINAPI SetURLW(const wchar_t* url) {
    // The URL is recorded but not kept, and GetURL answers 0 regardless.
    Record("SetURLW", Utf8(url));
    return 1;
}
int32_t WINAPI GetUpdateOnly() {
    Record("GetUpdateOnly");
    // The bool converts to 1 or 0.
    return g_request.updateOnly;
}
int32_t WINAPI SetUpdateOnly(int32_t v) {
    RecordInt("SetUpdateOnly", v);
    g_request.updateOnly = v != 0;
    return 1;
}
int32_t WINAPI GetUseLocalDistributor() {
    Record("GetUseLocalDistributor");
    // Always 1, whatever SetUseLocalDistributor was given, since that setter only records.
    return 1;
}
int32_t WINAPI SetUseLocalDistributor(int32_t v) {
    RecordInt("SetUseLocalDistributor", v);
    return 1;
}
int32_t WINAPI GetUseNetDic() {
    Record("GetUseNetDic");
    return 0;
}
int32_t WINAPI SetUseNetDic(int32_t v) {
    RecordInt("SetUseNetDic", v);
    return 1;
}
int32_t WINAPI GetForceUserDir() {
    Record("GetForceUserDir");
    return g_request.forceUserDir;
}
int32_t WINAPI SetForceUserDir(int32_t v) {
    RecordInt("SetForceUserDir", v);
    g_request.forceUserDir = v != 0;
    return 1;
}
int32_t WINAPI GetDicSetNoEx() {
    Record("GetDicSetNoEx");
    return g_request.dicSetNoEx;
}
int32_t WINAPI SetDicSetNoEx(int32_t n) {
    RecordInt("SetDicSetNoEx", n);
    g_request.dicSetNoEx = n;
    return 1;
}

int32_t WINAPI Clear() {
    Record("Clear");
    // Drops every handed dictionary and setting, the source folder included.
    g_request = refhost::HostRequest{};
    return 1;
}

// 1 installed, 0 failed. Nothing may escape into the installer.
int32_t WINAPI Download() {
    try {
        // Record sits inside the try as well, so any exception from recording or installing ends
        // as 0.
        Record("Download");
        // The version is read from this library's own file name on every call.
        return refhost::PerformInstallation(OwnVersion(), g_request) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int32_t WINAPI SetDicW(const wchar_t* file, const wchar_t* title, int32_t set) {
    RecordDic("SetDicW", file, title, Spaced(set));
    // The set number is kept as given; installation uses it only when it lies in 0 to 9.
    Append(g_request.dics, file, title, set);
    return 1;
}
int32_t WINAPI SetIncDicW(const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*, int32_t,
                          int32_t) {
    // Records only its name, keeps nothing and answers 0.
    Record("SetIncDicW");
    return 0;
}
int32_t WINAPI SetAbbDicW(const wchar_t* file, const wchar_t* title) {
    RecordDic("SetAbbDicW", file, title);
    // Lists handed without a number keep -1.
    Append(g_request.abbDics, file, title, -1);
    return 1;
}
int32_t WINAPI SetAcsDicW(const wchar_t* file, const wchar_t* title) {
    RecordDic("SetAcsDicW", file, title);
    Append(g_request.acsDics, file, title, -1);
    return 1;
}
int32_t WINAPI SetDrtDicW(const wchar_t* file, const wchar_t* title, int32_t value) {
    RecordDic("SetDrtDicW", file, title, Spaced(value));
    // The value is passed unchanged to the electronic-dictionary registration.
    Append(g_request.drtDics, file, title, value);
    return 1;
}
int32_t WINAPI SetExmDicW(const wchar_t* file, const wchar_t* title) {
    RecordDic("SetExmDicW", file, title);
    Append(g_request.exmDics, file, title, -1);
    return 1;
}
int32_t WINAPI SetLocalDistributorDirW(const wchar_t* folder) {
    Record("SetLocalDistributorDirW", Utf8(folder));
    g_request.sourceFolder = Text(folder);
    // A trailing backslash is added so the folder and a file name join into a path, turning C:\src
    // into C:\src\. An empty folder stays empty, so the file name is then used alone.
    if (!g_request.sourceFolder.empty() && g_request.sourceFolder.back() != L'\\') {
        g_request.sourceFolder += L'\\';
    }
    return 1;
}
int32_t WINAPI SetSelectorMode(int32_t mode) {
    RecordInt("SetSelectorMode", mode);
    g_request.selectorMode = mode;
    return 1;
}
int32_t WINAPI SetSilentSetupW(int32_t silent, const wchar_t* logFile) {
    Record("SetSilentSetupW", std::to_string(silent) + " " + Utf8(logFile));
    // Any nonzero flag counts as silent.
    g_request.silent = silent != 0;
    g_request.logFile = Text(logFile);
    return 1;
}
int32_t WINAPI SetUseAdminMode(int32_t v) {
    RecordInt("SetUseAdminMode", v);
    g_request.useAdminMode = v != 0;
    return 1;
}
int32_t WINAPI IsDicVersionMatched(int32_t code) {
    RecordInt("IsDicVersionMatched", code);
    // 15 gives 0, while 16 and 160 give 1.
    return IsAcceptedDicCode(code) ? 1 : 0;
}
int32_t WINAPI IsDarVersionMatched(int32_t type) {
    RecordInt("IsDarVersionMatched", type);
    return IsAcceptedDarType(type) ? 1 : 0;
}
int32_t WINAPI SetUseUninstaller(int32_t v) {
    RecordInt("SetUseUninstaller", v);
    g_request.useUninstaller = v != 0;
    return 1;
}
int32_t WINAPI SetProductIDW(const wchar_t* id) {
    Record("SetProductIDW", Utf8(id));
    g_request.productId = Text(id);
    return 1;
}
int32_t WINAPI SetProductNameW(const wchar_t* name) {
    Record("SetProductNameW", Utf8(name));
    g_request.productName = Text(name);
    return 1;
}
int32_t WINAPI SetRaviskSettingFileW(const wchar_t* file) {
    Record("SetRaviskSettingFileW", Utf8(file));
    g_request.raviskSettingFile = Text(file);
    return 1;
}
int32_t WINAPI CheckAuthToUseAdminMode(int32_t hasDrt) {
    RecordInt("CheckAuthToUseAdminMode", hasDrt);
    // Always grants the authority, whatever hasDrt is.
    return 1;
}

}  // extern "C"
