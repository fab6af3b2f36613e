// The binding refuses an input method whose libraries, or any of their entry points, are
// missing. Each case runs the query in its own process, in a folder holding only the
// libraries the case provides.
#include "standin_fixture.h"
#include "velm/test/process_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

using Calls = std::vector<std::string>;

struct Case {
    std::wstring velmlib;  // file in the binaries folder to place as velmlib.dll; "" for none
    std::wstring vmdelib;  // the same for vmdelib.dll
    DWORD exitCode;
    Calls calls;
};

const std::wstring kVariants = L"standin_variants\\";

std::vector<Case> Cases() {
    const Calls velmlibOnly = {"velmlib load", "velmlib unload"};
    const Calls vmdelibIncomplete = {"velmlib load", "vmdelib load", "vmdelib unload", "velmlib unload"};
    std::vector<Case> cases = {
        // both complete: the control case, proving the folder setup itself works
        {L"velmlib.dll", L"vmdelib.dll", 202,
         {"velmlib load", "vmdelib load", "VMDELIB_notifyInterfaceVersion 1",
          "VMDELIB_getAvailableVelmVersionList null 0", "VMDELIB_getAvailableVelmVersionList array 2",
          "VMDELIB_notifyTermination", "vmdelib unload", "velmlib unload"}},
        {L"", L"vmdelib.dll", 7, {}},
        {L"velmlib.dll", L"", 7, velmlibOnly},
    };
    for (const wchar_t* name : {L"VM_GetVELMLatestInstallVersion", L"VM_GetVELMHkl", L"VM_GetCurrentIME",
                                L"VM_SetCurrentIME"}) {
        cases.push_back({kVariants + L"velmlib_without_" + name + L".dll", L"vmdelib.dll", 7, {}});
    }
    for (const wchar_t* name : {L"VMDELIB_notifyInterfaceVersion", L"VMDELIB_getAvailableVelmVersionList",
                                L"VMDELIB_notifyTermination", L"VMDELIB_setTargetVelmVersion"}) {
        cases.push_back({L"velmlib.dll", kVariants + L"vmdelib_without_" + name + L".dll", 7, vmdelibIncomplete});
    }
    return cases;
}

TEST(MissingLibraries, AMissingLibraryOrEntryPointRecordsMessage7AndFreesWhatWasLoaded) {
    for (const Case& c : Cases()) {
        velm::test::scratch_folder folder(L"probe");
        setup_test::standin_answers standins(folder.path());
        standins.installed(L"20,21");
        folder.copy_from_bin(L"setup_versions_probe.exe");
        if (!c.velmlib.empty()) {
            folder.copy_from_bin(c.velmlib, L"velmlib.dll");
        }
        if (!c.vmdelib.empty()) {
            folder.copy_from_bin(c.vmdelib, L"vmdelib.dll");
        }
        velm::test::child_process probe(folder.file(L"setup_versions_probe.exe"), L"", folder.path());
        const auto exitCode = probe.wait(30s);
        ASSERT_TRUE(exitCode) << "velmlib " << std::string(c.velmlib.begin(), c.velmlib.end());
        const std::string label = std::string(c.velmlib.begin(), c.velmlib.end()) + " + " +
                                  std::string(c.vmdelib.begin(), c.vmdelib.end());
        EXPECT_EQ(*exitCode, c.exitCode) << label;
        // A velmlib.dll lacking an entry point is freed at once; its load is recorded too.
        Calls expected = c.calls;
        if (c.velmlib.starts_with(kVariants)) {
            expected = {"velmlib load", "velmlib unload"};
        }
        EXPECT_EQ(standins.calls(), expected) << label;
    }
}

}  // namespace
