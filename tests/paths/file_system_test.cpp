/*
 * Exercises the file-system helpers on scratch folders: building a folder chain, attribute and
 * existence queries, and a write-access test that writes a probe file named access_probe_file_name
 * into the folder and removes it. test_write_access creates a missing folder only when its second
 * argument is true. On a missing drive it must fail and leave the thread's error mode as it found
 * it.
 */
#include "velm/paths/file_system.h"

#include "velm/test/process_fixture.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using namespace velm::paths;
using velm::test::file_exists;
using velm::test::scratch_folder;

// An existing chain also succeeds, with or without a trailing backslash, and "x\y\" creates both
// levels.
TEST(FolderChain, CreatesEveryMissingFolderFromTheLeft) {
    scratch_folder root(L"chain");
    const std::wstring deep = root.path() + L"a\\b\\c";
    EXPECT_TRUE(create_folder_chain(VelmFilePath(deep)));
    EXPECT_TRUE(is_directory_path(deep.c_str()));
    // Already there, with or without a trailing backslash.
    EXPECT_TRUE(create_folder_chain(VelmFilePath(deep)));
    EXPECT_TRUE(create_folder_chain(VelmFilePath(deep + L"\\")));
    EXPECT_TRUE(create_folder_chain(VelmFilePath(root.path() + L"x\\y\\")));
    EXPECT_TRUE(is_directory_path((root.path() + L"x\\y").c_str()));
}

// The chain fails when the path or one of its parents is a file, and it then creates nothing below
// that file. An empty path fails too.
TEST(FolderChain, FailsWhenAFileIsInTheWay) {
    scratch_folder root(L"chain");
    velm::test::write_file(root.file(L"blocker"), "x");
    EXPECT_FALSE(create_folder_chain(VelmFilePath(root.file(L"blocker"))));
    EXPECT_FALSE(create_folder_chain(VelmFilePath(root.file(L"blocker\\below"))));
    EXPECT_FALSE(file_exists(root.file(L"blocker\\below")));
    EXPECT_FALSE(create_folder_chain(VelmFilePath()));
}

TEST(FileQueries, AttributesOfMissingAndPresentPaths) {
    scratch_folder root(L"attr");
    velm::test::write_file(root.file(L"f"), "x");
    // A missing path, an empty string and a null pointer all give no_file_attributes.
    EXPECT_EQ(file_attributes(root.file(L"none").c_str()), no_file_attributes);
    EXPECT_EQ(file_attributes(L""), no_file_attributes);
    EXPECT_EQ(file_attributes(nullptr), no_file_attributes);
    EXPECT_EQ(file_attributes(root.file(L"f").c_str()), GetFileAttributesW(root.file(L"f").c_str()));
    EXPECT_TRUE(path_exists(root.file(L"f").c_str()));
    EXPECT_FALSE(is_directory_path(root.file(L"f").c_str()));
    // create_directory makes one level only, so it fails when the folder exists or its parent is
    // missing.
    EXPECT_TRUE(create_directory(root.file(L"d").c_str()));
    EXPECT_FALSE(create_directory(root.file(L"d").c_str()));  // already there
    EXPECT_FALSE(create_directory(root.file(L"p\\q").c_str()));  // parent missing
}

TEST(WriteAccess, PassesInAWritableFolderAndLeavesNoProbe) {
    scratch_folder root(L"wa");
    const std::wstring probe = root.path() + access_probe_file_name;
    // root.path() ends in a backslash and the substr drops it, so both spellings of the folder are
    // tried.
    for (const std::wstring& folder : {root.path(), root.path().substr(0, root.path().size() - 1)}) {
        EXPECT_TRUE(test_write_access(VelmFilePath(folder), false)) << folder;
        EXPECT_FALSE(file_exists(probe));
    }
}

// A probe already in the folder does not block the test, and none is left afterwards.
TEST(WriteAccess, AProbeLeftOverFromBeforeIsRemovedToo) {
    scratch_folder root(L"wa");
    const std::wstring probe = root.path() + access_probe_file_name;
    velm::test::write_file(probe, "old");
    EXPECT_TRUE(test_write_access(VelmFilePath(root.path()), false));
    EXPECT_FALSE(file_exists(probe));
}

// With false, the missing folder fails and not even its first level, "new", is made. With true,
// both levels are made and the probe is gone again.
TEST(WriteAccess, MissingFolderIsCreatedOnlyWhenAllowed) {
    scratch_folder root(L"wa");
    const std::wstring folder = root.path() + L"new\\deeper";
    EXPECT_FALSE(test_write_access(VelmFilePath(folder), false));
    EXPECT_FALSE(file_exists(root.path() + L"new"));

    EXPECT_TRUE(test_write_access(VelmFilePath(folder + L"\\"), true));
    EXPECT_TRUE(is_directory_path(folder.c_str()));
    EXPECT_FALSE(file_exists(folder + L"\\" + access_probe_file_name));
}

// An empty path, a file and a path under a file all fail, and the file keeps its content "x".
TEST(WriteAccess, FailsWithoutAFolderToWriteIn) {
    scratch_folder root(L"wa");
    velm::test::write_file(root.file(L"plain"), "x");
    EXPECT_FALSE(test_write_access(VelmFilePath(), true));
    EXPECT_FALSE(test_write_access(VelmFilePath(root.file(L"plain")), true));  // a file, not a folder
    EXPECT_FALSE(test_write_access(VelmFilePath(root.file(L"plain\\sub")), true));
    EXPECT_EQ(velm::test::read_file(root.file(L"plain")), "x");
}

// Whether a critical-error box would appear cannot be seen here: the test platform shows
// none for any drive. What can be seen is that the probe fails and leaves the caller's
// error mode as it found it.
TEST(WriteAccess, FolderOnAMissingDriveFails) {
    // Needs Q: to have no root; otherwise the test stops here.
    ASSERT_EQ(GetDriveTypeW(L"Q:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
    EXPECT_FALSE(test_write_access(VelmFilePath(L"Q:\\velm"), false));
    EXPECT_FALSE(test_write_access(VelmFilePath(L"Q:\\velm"), true));
}

TEST(WriteAccess, TheCallersErrorModeIsLeftAsItWas) {
    scratch_folder root(L"wa");
    DWORD original = 0;
    // Setting 0 here also returns the original mode, which is put back at the end.
    ASSERT_TRUE(SetThreadErrorMode(0, &original));
    // Both a success and a failure must leave each of the two modes exactly as set.
    for (const DWORD mode : {DWORD{0}, DWORD{SEM_NOOPENFILEERRORBOX}}) {
        ASSERT_TRUE(SetThreadErrorMode(mode, nullptr));
        EXPECT_TRUE(test_write_access(VelmFilePath(root.path()), false));
        EXPECT_EQ(GetThreadErrorMode(), mode);
        EXPECT_FALSE(test_write_access(VelmFilePath(L"Q:\\velm"), false));
        EXPECT_EQ(GetThreadErrorMode(), mode);
    }
    SetThreadErrorMode(original, nullptr);
}

}  // namespace
