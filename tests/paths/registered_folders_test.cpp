/*
 * Tests find_registered_folder, which looks a folder name up first in the machine's VELM folder
 * list, then in the shared list, which may come from the user's hive instead. It writes the value
 * found into a VelmFilePath and returns its length. The fixed InfoOvuser name and program_folder
 * are tested too. Each registry test starts from the emptied sandbox, so only the values it writes
 * exist.
 */
#include "velm/paths/folders.h"

#include "paths_test_support.h"
#include "velm/test/process_fixture.h"
#include "velm/test/registry_fixture.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

namespace {

using namespace velm::paths;
using namespace velm::paths_test;
using velm::test::write_dword;
using velm::test::write_raw;
using velm::test::write_string;

std::wstring found(const std::wstring& name) {
    // The path starts non-empty, so a lookup that finds nothing must visibly clear it, and the
    // returned length must match the path's length in every call.
    VelmFilePath path(L"stale");
    const std::size_t length = find_registered_folder(name, path);
    EXPECT_EQ(length, path.length()) << name;
    return path.text();
}

class RegisteredFolders : public ::testing::Test {
protected:
    orvane_sandbox sandbox;
};

TEST_F(RegisteredFolders, VelmListFirstThenTheSharedList) {
    write_string(HKEY_LOCAL_MACHINE, velm_folders, L"VelmDIC", L"C:\\velm\\dic\\");
    write_string(HKEY_LOCAL_MACHINE, shared_folders, L"VelmDIC", L"C:\\shared\\dic");
    write_string(HKEY_LOCAL_MACHINE, shared_folders, L"VelmDRT", L"C:\\shared\\drt");
    EXPECT_EQ(found(L"VelmDIC"), L"C:\\velm\\dic\\");  // unchanged, not tested for existence
    EXPECT_EQ(found(L"VelmDRT"), L"C:\\shared\\drt");
    EXPECT_EQ(found(L"VelmDAR"), L"");
}

TEST_F(RegisteredFolders, UnusableVelmValuesFallThroughToTheSharedList) {
    write_string(HKEY_LOCAL_MACHINE, shared_folders, L"Empty", L"C:\\shared\\empty");
    write_string(HKEY_LOCAL_MACHINE, shared_folders, L"Number", L"C:\\shared\\number");
    write_string(HKEY_LOCAL_MACHINE, shared_folders, L"Long", L"C:\\shared\\long");
    write_string(HKEY_LOCAL_MACHINE, velm_folders, L"Empty", L"");
    write_dword(HKEY_LOCAL_MACHINE, velm_folders, L"Number", 5);
    // An empty VELM value, a non-text one, or one of 303 characters is treated as missing rather
    // than as an error, so the shared list is asked next.
    write_string(HKEY_LOCAL_MACHINE, velm_folders, L"Long", L"C:\\" + std::wstring(300, L'l'));
    EXPECT_EQ(found(L"Empty"), L"C:\\shared\\empty");
    EXPECT_EQ(found(L"Number"), L"C:\\shared\\number");
    EXPECT_EQ(found(L"Long"), L"C:\\shared\\long");
}

TEST_F(RegisteredFolders, LengthLimitsOfTheTwoLists) {
    // VELM's list takes 260 characters, the shared list 259.
    const std::wstring of260 = L"C:\\" + std::wstring(257, L'v');
    // of260 is 3 + 257 = 260 characters and of259 its first 259. Each list is thus tested at its
    // limit, and the shared list also one character past it.
    const std::wstring of259 = of260.substr(0, 259);
    write_string(HKEY_LOCAL_MACHINE, velm_folders, L"A", of260);
    write_string(HKEY_LOCAL_MACHINE, shared_folders, L"B", of259);
    write_string(HKEY_LOCAL_MACHINE, shared_folders, L"C", of260);
    EXPECT_EQ(found(L"A"), of260);
    EXPECT_EQ(found(L"B"), of259);
    EXPECT_EQ(found(L"C"), L"");
}

TEST_F(RegisteredFolders, ValuesWithoutTerminatorOrOfOddSizeAreReadSafely) {
    const std::wstring text = L"C:\\raw";
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    // text.size() * 2 bytes is the text without its terminator; one more byte gives an odd size
    // whose stray byte must be ignored.
    write_raw(HKEY_LOCAL_MACHINE, velm_folders, L"NoNul", REG_SZ,
              std::vector<uint8_t>(p, p + text.size() * 2));
    write_raw(HKEY_LOCAL_MACHINE, velm_folders, L"Odd", REG_SZ,
              std::vector<uint8_t>(p, p + text.size() * 2 + 1));
    EXPECT_EQ(found(L"NoNul"), text);
    EXPECT_EQ(found(L"Odd"), text);
}

TEST_F(RegisteredFolders, PerUserSharedListNeedsTheFlagAndTheUsersKey) {
    write_string(HKEY_LOCAL_MACHINE, shared_folders, L"Velm20", L"C:\\machine\\velm20");
    write_string(HKEY_CURRENT_USER, shared_folders, L"Velm20", L"C:\\user\\velm20");

    EXPECT_EQ(found(L"Velm20"), L"C:\\machine\\velm20");  // no flag
    // The per-user list is used only when the machine's Flag is the DWORD 1. A value of 2, the
    // text 1, or a flag only in the user's hive all leave the machine list in use.
    write_dword(HKEY_LOCAL_MACHINE, user_cst_flag, L"Flag", 2);
    EXPECT_EQ(found(L"Velm20"), L"C:\\machine\\velm20");
    write_string(HKEY_LOCAL_MACHINE, user_cst_flag, L"Flag", L"1");  // text, not a number
    EXPECT_EQ(found(L"Velm20"), L"C:\\machine\\velm20");
    write_dword(HKEY_CURRENT_USER, user_cst_flag, L"Flag", 1);  // the user's flag is not read
    EXPECT_EQ(found(L"Velm20"), L"C:\\machine\\velm20");

    write_dword(HKEY_LOCAL_MACHINE, user_cst_flag, L"Flag", 1);
    EXPECT_EQ(found(L"Velm20"), L"C:\\user\\velm20");
    // With the user's key present, a name it lacks is not looked for on the machine.
    write_string(HKEY_LOCAL_MACHINE, shared_folders, L"Velm19", L"C:\\machine\\velm19");
    EXPECT_EQ(found(L"Velm19"), L"");
}

TEST_F(RegisteredFolders, FlagWithoutAUserKeyUsesTheMachineList) {
    write_dword(HKEY_LOCAL_MACHINE, user_cst_flag, L"Flag", 1);
    write_string(HKEY_LOCAL_MACHINE, shared_folders, L"Velm18", L"C:\\machine\\velm18");
    ASSERT_FALSE(velm::test::key_exists(HKEY_CURRENT_USER, shared_folders));
    EXPECT_EQ(found(L"Velm18"), L"C:\\machine\\velm18");
}

TEST_F(RegisteredFolders, InfoOvuserIsTheCommonProgramFilesFolderInAnyLetterCase) {
    wchar_t common[MAX_PATH] = {};
    // The expected path is built from the shell's common program files folder, independently of
    // the library.
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, common, CSIDL_PROGRAM_FILES_COMMON, FALSE));
    const std::wstring expected = std::wstring(common) + L"\\Orvane\\INFO\\OVUSER";
    // A registered value of that name is never consulted.
    write_string(HKEY_LOCAL_MACHINE, velm_folders, L"InfoOvuser", L"C:\\registered");
    for (const wchar_t* name : {L"InfoOvuser", L"INFOOVUSER", L"infoovuser", L"iNfOoVuSeR"}) {
        EXPECT_EQ(found(name), expected) << name;
    }
    // The fixed name must match as a whole, so a longer name goes to the lists and finds nothing.
    EXPECT_EQ(found(L"InfoOvuser2"), L"");
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram) {
    // bin_folder gives the folder of the test executable, which is the running program here.
    EXPECT_EQ(program_folder().text(), velm::test::bin_folder());
}

}  // namespace
