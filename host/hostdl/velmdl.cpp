// Stand-in for the host installer library "VELM<ver>DL.DLL", in both generations: the
// ANSI entry points under the plain names and the UTF-16 ones under the W names. Which of
// them a built library exports is chosen by its export list. Every call is recorded with
// its arguments; texts are recorded as received: the ANSI bytes unchanged, UTF-16 as
// UTF-8. The answers of the matching queries, of the authority check and of Download come
// from HKCU\Software\VelmTest\velmdl ("DicCodes" and "DarTypes" as "15,160", "AdminAuth",
// "Download").
#include "received_request.h"

#include "velm/host/standin_record.h"
#include "velm/text.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Set at process attach before the first record, because every record is written next to the
// module this handle names.
HMODULE g_self = nullptr;
// Taken once at attach and reused for the unload line.
std::string g_name;  // the library's file name, as the installer copied it
constexpr wchar_t kStandin[] = L"velmdl";

using velmdl_standin::current_request;

// Each call opens the record file, appends to it and closes it. If the file cannot be opened, the
// line is dropped without notice.
void Record(const std::string& line) { velm::host::record_call(g_self, line); }

// Appended piece by piece: GCC 12 warns falsely about a chain of string concatenations.
std::string Quoted(std::string_view bytes) {
    // The bytes go between double quotes unchanged and unescaped, so a text that holds a quote is
    // recorded as it stands.
    std::string quoted(1, '"');
    quoted.append(bytes);
    quoted.push_back('"');
    return quoted;
}
// A null pointer is recorded as the bare word null, which keeps it apart from an empty text,
// recorded as two quotes.
std::string Quoted(const char* text) { return text ? Quoted(std::string_view(text)) : "null"; }
// UTF-16 texts are converted to UTF-8 before quoting, while ANSI texts keep their raw bytes.
std::string Quoted(const wchar_t* text) { return text ? Quoted(velm::narrow(text, velm::cp_utf8)) : "null"; }
// ANSI bytes are widened with velm::widen for the request. A null becomes an empty text, so the
// request, unlike the record, cannot tell null from empty.
std::wstring Wide(const char* text) { return text ? velm::widen(text) : std::wstring(); }
std::wstring Wide(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

std::string ModuleName(HMODULE module) {
    char buffer[MAX_PATH] = {};
    const std::string path(buffer, ::GetModuleFileNameA(module, buffer, MAX_PATH));
    // With no backslash in the path, rfind gives npos and npos + 1 wraps to 0, so the whole path
    // is kept. A failed GetModuleFileNameA returns 0 and yields an empty name.
    return path.substr(path.rfind('\\') + 1);
}

// True when the number is in the test's list, e.g. "15,160".
bool Listed(const char* answer, int32_t number) {
    const std::string list = velm::host::answer_ansi(kStandin, answer).value_or("");
    const char* p = list.c_str();
    // strtol does not skip commas. For "15,160" and 160, the first pass reads 15 and leaves p at
    // the comma. The next pass finds no digits, so p steps past the comma, and the third reads 160
    // and returns true. A missing answer gives an empty list and false.
    while (*p) {
        char* end = nullptr;
        const long value = std::strtol(p, &end, 10);
        if (end == p) {
            ++p;
            continue;
        }
        if (value == number) {
            return true;
        }
        p = end;
    }
    return false;
}

int32_t Query(const char* name, int32_t answer) {
    // Getters record only their name, and the caller supplies the value they return.
    Record(name);
    return answer;
}

int32_t SetInt(const char* name, int32_t value, int32_t& field) {
    // Stores into the current request's field and always reports success with 1.
    Record(std::string(name) + " " + std::to_string(value));
    field = value;
    return 1;
}

template <typename Char>
int32_t SetText(const char* name, const Char* text, std::wstring& field) {
    Record(std::string(name) + " " + Quoted(text));
    field = Wide(text);
    return 1;
}

template <typename Char>
int32_t AddDic(const char* name, const Char* fileName, const Char* title) {
    Record(std::string(name) + " " + Quoted(fileName) + " " + Quoted(title));
    // Dictionaries handed without a number are kept with number 0. Each call appends, so the same
    // file handed twice is kept twice.
    current_request().dictionaries.push_back({name, Wide(fileName), Wide(title), 0});
    return 1;
}

template <typename Char>
int32_t AddNumberedDic(const char* name, const Char* fileName, const Char* title, int32_t number) {
    Record(std::string(name) + " " + Quoted(fileName) + " " + Quoted(title) + " " + std::to_string(number));
    current_request().dictionaries.push_back({name, Wide(fileName), Wide(title), number});
    return 1;
}

template <typename Char>
int32_t IncDic(const char* name, const Char* a, const Char* b, const Char* c, const Char* d,
               int32_t e, int32_t f) {
    // Only recorded; none of the six arguments are kept in the request.
    Record(std::string(name) + " " + Quoted(a) + " " + Quoted(b) + " " + Quoted(c) + " " + Quoted(d) +
           " " + std::to_string(e) + " " + std::to_string(f));
    return 1;
}

template <typename Char>
int32_t SilentSetup(const char* name, int32_t silent, const Char* logFile) {
    Record(std::string(name) + " " + std::to_string(silent) + " " + Quoted(logFile));
    // Both the flag and the log file are kept, just as they were received.
    current_request().silent = silent;
    current_request().logFile = Wide(logFile);
    return 1;
}

}  // namespace

namespace velmdl_standin {

received_request& current_request() {
    // A function-local static built on first use. It lives for the whole load of the library, and
    // Clear resets it by assigning a default request.
    static received_request request;
    return request;
}

}  // namespace velmdl_standin

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // Thread notices are turned off below, so only process attach and detach arrive here. g_self
    // must be set before the first Record.
    if (reason == DLL_PROCESS_ATTACH) {
        g_self = instance;
        g_name = ModuleName(instance);
        ::DisableThreadLibraryCalls(instance);
        Record(g_name + " load");
    } else if (reason == DLL_PROCESS_DETACH) {
        Record(g_name + " unload");
    }
    return TRUE;
}

// Entry points that take no text, shared by both generations.
int32_t WINAPI GetDicSetNo() { return Query("GetDicSetNo", current_request().dicSetNo); }
int32_t WINAPI SetDicSetNo(int32_t n) { return SetInt("SetDicSetNo", n, current_request().dicSetNo); }
// Always 0, whatever SetURL stored.
int32_t WINAPI GetURL() { return Query("GetURL", 0); }
int32_t WINAPI GetUpdateOnly() { return Query("GetUpdateOnly", current_request().updateOnly); }
int32_t WINAPI SetUpdateOnly(int32_t v) { return SetInt("SetUpdateOnly", v, current_request().updateOnly); }
int32_t WINAPI GetUseLocalDistributor() {
    return Query("GetUseLocalDistributor", current_request().useLocalDistributor);
}
int32_t WINAPI SetUseLocalDistributor(int32_t v) {
    return SetInt("SetUseLocalDistributor", v, current_request().useLocalDistributor);
}
int32_t WINAPI GetUseNetDic() { return Query("GetUseNetDic", current_request().useNetDic); }
int32_t WINAPI SetUseNetDic(int32_t v) { return SetInt("SetUseNetDic", v, current_request().useNetDic); }
int32_t WINAPI GetForceUserDir() { return Query("GetForceUserDir", current_request().forceUserDir); }
int32_t WINAPI SetForceUserDir(int32_t v) { return SetInt("SetForceUserDir", v, current_request().forceUserDir); }
int32_t WINAPI GetDicSetNoEx() { return Query("GetDicSetNoEx", current_request().dicSetNoEx); }
int32_t WINAPI SetDicSetNoEx(int32_t n) { return SetInt("SetDicSetNoEx", n, current_request().dicSetNoEx); }
int32_t WINAPI SetSelectorMode(int32_t v) { return SetInt("SetSelectorMode", v, current_request().selectorMode); }
int32_t WINAPI SetUseAdminMode(int32_t v) { return SetInt("SetUseAdminMode", v, current_request().useAdminMode); }
int32_t WINAPI SetUseUninstaller(int32_t v) {
    return SetInt("SetUseUninstaller", v, current_request().useUninstaller);
}

int32_t WINAPI Clear() {
    Record("Clear");
    // Restores every field to its default, so dicSetNo returns to -1 and the dictionary list is
    // emptied.
    current_request() = {};
    return 1;
}

int32_t WINAPI Download() {
    Record("Download");
    // perform_download reads the test's Download answer and gives 1 when none is set.
    return velmdl_standin::perform_download(current_request());
}

int32_t WINAPI IsDicVersionMatched(int32_t code) {
    Record("IsDicVersionMatched " + std::to_string(code));
    // Gives 1 only when the code is in the test's DicCodes list; with no list set, every code is
    // refused.
    return Listed("DicCodes", code) ? 1 : 0;
}

int32_t WINAPI IsDarVersionMatched(int32_t type) {
    Record("IsDarVersionMatched " + std::to_string(type));
    return Listed("DarTypes", type) ? 1 : 0;
}

int32_t WINAPI CheckAuthToUseAdminMode(int32_t hasDrt) {
    Record("CheckAuthToUseAdminMode " + std::to_string(hasDrt));
    // The test's AdminAuth answer, or 0 when none is set.
    return static_cast<int32_t>(velm::host::answer_dword(kStandin, L"AdminAuth").value_or(0));
}

// The ANSI generation.
int32_t WINAPI SetURL(const char* t) { return SetText("SetURL", t, current_request().url); }
// SetDic and SetDrtDic keep their third argument as the dictionary's number, and the other
// dictionary calls keep 0.
int32_t WINAPI SetDic(const char* f, const char* t, int32_t n) { return AddNumberedDic("SetDic", f, t, n); }
int32_t WINAPI SetIncDic(const char* a, const char* b, const char* c, const char* d, int32_t e, int32_t f) {
    return IncDic("SetIncDic", a, b, c, d, e, f);
}
int32_t WINAPI SetAbbDic(const char* f, const char* t) { return AddDic("SetAbbDic", f, t); }
int32_t WINAPI SetAcsDic(const char* f, const char* t) { return AddDic("SetAcsDic", f, t); }
int32_t WINAPI SetDrtDic(const char* f, const char* t, int32_t v) { return AddNumberedDic("SetDrtDic", f, t, v); }
int32_t WINAPI SetExmDic(const char* f, const char* t) { return AddDic("SetExmDic", f, t); }
int32_t WINAPI SetLocalDistributorDir(const char* t) {
    return SetText("SetLocalDistributorDir", t, current_request().localDistributorDir);
}
int32_t WINAPI SetSilentSetup(int32_t s, const char* t) { return SilentSetup("SetSilentSetup", s, t); }
int32_t WINAPI SetProductID(const char* t) { return SetText("SetProductID", t, current_request().productID); }
int32_t WINAPI SetProductName(const char* t) {
    return SetText("SetProductName", t, current_request().productName);
}
int32_t WINAPI SetRaviskSettingFile(const char* t) {
    return SetText("SetRaviskSettingFile", t, current_request().raviskSettingFile);
}

// The UTF-16 generation.
int32_t WINAPI SetURLW(const wchar_t* t) { return SetText("SetURLW", t, current_request().url); }
// Same as the ANSI calls, but recorded under the W names, with texts converted to UTF-8 for the
// record and kept as UTF-16 in the request.
int32_t WINAPI SetDicW(const wchar_t* f, const wchar_t* t, int32_t n) {
    return AddNumberedDic("SetDicW", f, t, n);
}
int32_t WINAPI SetIncDicW(const wchar_t* a, const wchar_t* b, const wchar_t* c, const wchar_t* d,
                          int32_t e, int32_t f) {
    return IncDic("SetIncDicW", a, b, c, d, e, f);
}
int32_t WINAPI SetAbbDicW(const wchar_t* f, const wchar_t* t) { return AddDic("SetAbbDicW", f, t); }
int32_t WINAPI SetAcsDicW(const wchar_t* f, const wchar_t* t) { return AddDic("SetAcsDicW", f, t); }
int32_t WINAPI SetDrtDicW(const wchar_t* f, const wchar_t* t, int32_t v) {
    return AddNumberedDic("SetDrtDicW", f, t, v);
}
int32_t WINAPI SetExmDicW(const wchar_t* f, const wchar_t* t) { return AddDic("SetExmDicW", f, t); }
int32_t WINAPI SetLocalDistributorDirW(const wchar_t* t) {
    return SetText("SetLocalDistributorDirW", t, current_request().localDistributorDir);
}
int32_t WINAPI SetSilentSetupW(int32_t s, const wchar_t* t) { return SilentSetup("SetSilentSetupW", s, t); }
int32_t WINAPI SetProductIDW(const wchar_t* t) { return SetText("SetProductIDW", t, current_request().productID); }
int32_t WINAPI SetProductNameW(const wchar_t* t) {
    return SetText("SetProductNameW", t, current_request().productName);
}
int32_t WINAPI SetRaviskSettingFileW(const wchar_t* t) {
    return SetText("SetRaviskSettingFileW", t, current_request().raviskSettingFile);
}

}  // extern "C"
