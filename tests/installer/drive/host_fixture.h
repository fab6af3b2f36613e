// The host installer library stand-ins as the tests place them: a copy per version, named
// VELM<ver>DL.DLL, in a scratch folder of its own that is registered as the version's
// VELM<ver> folder; the stand-in's answers (HKCU\Software\VelmTest\velmdl); and the call
// record each copy keeps next to itself. Every test starts and ends without answers,
// registered folders or records.
#pragma once

#include "velm/test/process_fixture.h"
#include "velm/test/registry_fixture.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace drive_test {

using Calls = std::vector<std::string>;

inline constexpr wchar_t kAnsiLibrary[] = L"velmdl_ansi.dll";
inline constexpr wchar_t kWideLibrary[] = L"velmdl_wide.dll";
inline constexpr wchar_t kAnsiWithoutSelectorMode[] =
    L"standin_variants\\velmdl_ansi_without_SetSelectorMode.dll";
inline constexpr wchar_t kWideWithoutAuthCheck[] =
    L"standin_variants\\velmdl_wide_without_CheckAuthToUseAdminMode.dll";

inline constexpr wchar_t kVelmFolders[] = L"Software\\Orvane\\Velm\\SETUP\\Folder";

// Lines of a call record file; none for a missing file.
Calls read_calls(const std::wstring& record);

class host_environment {
public:
    host_environment();
    host_environment(const host_environment&) = delete;
    host_environment& operator=(const host_environment&) = delete;

    // Copies `library` (a file of the binaries folder) as VELM<ver>DL.DLL into the
    // version's folder and registers that folder as VELM<ver>.
    void place_library(int version, const std::wstring& library);
    // The version's scratch folder, with a trailing backslash; made on first use.
    const std::wstring& folder(int version);
    void register_folder(const std::wstring& name, const std::wstring& path);

    void answer(const std::wstring& name, DWORD value);
    void answer_list(const std::wstring& name, const std::wstring& list);

    // The calls the version's library recorded, in order.
    Calls calls(int version);

private:
    velm::test::scoped_key answers_;
    velm::test::scoped_key velm_folders_;
    velm::test::scoped_key common_folders_;
    std::map<int, std::unique_ptr<velm::test::scratch_folder>> folders_;
};

}  // namespace drive_test
