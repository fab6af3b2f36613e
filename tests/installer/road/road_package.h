// A dictionary package run through the real LEXINST.EXE: a scratch package folder with the
// installer, the input method's stand-ins (velmlib.dll, vmdelib.dll and host installer
// libraries VELM<ver>DL.DLL) beside it, their answers, the setup description and the
// dictionary files, and one run whose windows are answered as a user would.
#pragma once

#include "velm/test/process_fixture.h"
#include "velm/test/registry_fixture.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace road_test {

// What a run showed and left.
struct road_run {
    std::optional<DWORD> exitCode;
    // Texts of the message boxes, in order of appearance.
    std::vector<std::wstring> boxes;
    // Rows of the version dialog when it was shown (it is answered with OK).
    std::vector<std::wstring> versionRows;
    bool agreementShown = false;
    // The silent-mode log after its time stamp, in UTF-16; empty without a log.
    std::wstring log;
};

class road_package {
public:
    road_package();
    road_package(const road_package&) = delete;
    road_package& operator=(const road_package&) = delete;
    ~road_package();

    const velm::test::scratch_folder& folder() const { return package_; }

    // The VELM versions vmdelib.dll reports, e.g. L"20,21,22".
    void installed(const std::wstring& versions);
    // Places the plain stand-in of the version's generation as VELM<ver>DL.DLL.
    void host_library(int version);
    // An answer of the host library stand-ins ("DicCodes", "DarTypes", "AdminAuth",
    // "Download").
    void host_answer(const std::wstring& name, const std::wstring& list);
    void host_answer(const std::wstring& name, uint32_t value);

    // SETUP.INI in the ANSI code page; lines are joined with CR LF.
    void setup(const std::vector<std::string>& lines);
    // Dictionary files, relative to the package folder.
    void dic(const std::wstring& name, uint8_t formatCode, const std::wstring& title = L"Dic");
    void dar(const std::wstring& name, uint16_t type, const std::wstring& title = L"Dar");
    void drt(const std::wstring& name, uint16_t value, const std::wstring& title = L"Drt");
    void file(const std::wstring& name, const std::string& bytes);

    // Runs LEXINST.EXE with the arguments; the agreement is answered with the button.
    road_run run(const std::wstring& args, int agreementButton = IDOK);

    // The calls the stand-ins received, one per line, in order.
    std::vector<std::string> calls() const;

private:
    velm::test::scratch_folder package_{L"road"};
    velm::test::scoped_key vmdelibAnswers_;
    velm::test::scoped_key velmlibAnswers_;
    velm::test::scoped_key velmdlAnswers_;
};

// Whether the calls hold these lines in this order (other lines may come between).
bool holds_in_order(const std::vector<std::string>& calls, const std::vector<std::string>& lines);
// Calls whose line starts with the prefix.
std::vector<std::string> calls_starting(const std::vector<std::string>& calls,
                                        const std::string& prefix);

}  // namespace road_test
