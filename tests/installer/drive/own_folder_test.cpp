// A host library next to the program wins over the one in the version's registered
// folder. The program runs in a scratch folder, so the test leaves nothing next to itself.
#include "host_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using drive_test::Calls;

TEST(OwnFolder, TheProgramsOwnLibraryWinsOverTheRegisteredOne) {
    const Calls used = {"VELM21DL.DLL load", "CheckAuthToUseAdminMode 1", "VELM21DL.DLL unload"};
    for (const bool besideProgram : {true, false}) {
        drive_test::host_environment host;
        host.place_library(21, drive_test::kAnsiLibrary);
        host.answer(L"AdminAuth", 1);
        velm::test::scratch_folder program(L"own");
        program.copy_from_bin(L"drive_host_probe.exe");
        if (besideProgram) {
            program.copy_from_bin(drive_test::kAnsiLibrary, L"VELM21DL.DLL");
        }
        velm::test::child_process probe(program.file(L"drive_host_probe.exe"), L"", program.path());
        const auto exitCode = probe.wait(30s);
        ASSERT_TRUE(exitCode) << besideProgram;
        EXPECT_EQ(*exitCode, 201u) << besideProgram;
        const Calls beside = drive_test::read_calls(program.file(L"hostcalls.log"));
        EXPECT_EQ(beside, besideProgram ? used : Calls{}) << besideProgram;
        EXPECT_EQ(host.calls(21), besideProgram ? Calls{} : used) << besideProgram;
    }
}

}  // namespace
