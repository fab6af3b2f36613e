// What every stand-in of the input method's libraries shares: the answers a test sets for
// it under HKCU\Software\VelmTest\<stand-in>, and the record of the calls it received,
// appended line by line to "hostcalls.log" in the stand-in's own folder. Stand-ins in one
// folder write to the same record, so the order of calls across them is kept.
#pragma once

#include "velm/unique_resource.h"

#include <windows.h>

#include <optional>
#include <string>

namespace velm::host {

inline constexpr wchar_t kAnswersRoot[] = L"Software\\VelmTest\\";
inline constexpr wchar_t kCallRecordName[] = L"hostcalls.log";

// The record file next to `module`.
inline std::wstring call_record_path(HMODULE module) {
    wchar_t buffer[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(module, buffer, MAX_PATH);
    std::wstring path(buffer, n);
    return path.substr(0, path.rfind(L'\\') + 1) + kCallRecordName;
}

// Appends one line (CR LF added) to the record next to `module`.
inline void record_call(HMODULE module, const std::string& line) {
    velm::unique_file file(::CreateFileW(call_record_path(module).c_str(), FILE_APPEND_DATA,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return;
    }
    const std::string bytes = line + "\r\n";
    DWORD written = 0;
    ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// The DllMain work every stand-in shares: it remembers its own module (its record lies
// next to it) and records its load and unload among its calls.
inline void record_attach_detach(HMODULE& self, const char* name, HINSTANCE instance, DWORD reason) {
    if (reason == DLL_PROCESS_ATTACH) {
        self = instance;
        ::DisableThreadLibraryCalls(instance);
        record_call(self, std::string(name) + " load");
    } else if (reason == DLL_PROCESS_DETACH) {
        record_call(self, std::string(name) + " unload");
    }
}

// A DWORD answer of the stand-in `standin`; none when the test set none.
inline std::optional<DWORD> answer_dword(const wchar_t* standin, const std::wstring& name) {
    const std::wstring key = std::wstring(kAnswersRoot) + standin;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr,
                       &value, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

// A text answer in the ANSI code page, as a host library holds its texts.
inline std::optional<std::string> answer_ansi(const wchar_t* standin, const std::string& name) {
    const std::string key = "Software\\VelmTest\\" + std::string(standin, standin + ::lstrlenW(standin));
    char buffer[512] = {};
    DWORD size = sizeof buffer - 1;
    if (::RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, buffer,
                       &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::string(buffer);
}

inline bool answer_flag(const wchar_t* standin, const std::wstring& name) {
    return answer_dword(standin, name).value_or(0) != 0;
}

}  // namespace velm::host
