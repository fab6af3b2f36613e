// The application-data resolution over the real registry, environment and shell. Each
// test uses its own resolver, so that the mode is settled from the settings it writes.
#include "velm/paths/app_data.h"

#include "paths_test_support.h"
#include "velm/test/process_fixture.h"
#include "velm/test/registry_fixture.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using namespace velm::paths;
using namespace velm::paths_test;
using velm::test::write_dword;
using velm::test::write_string;

class AppDataPlatform : public ::testing::Test {
protected:
    std::optional<std::wstring> resolve() {
        app_data_resolver resolver(sources);
        VelmFilePath folder;
        if (!resolver.resolve(folder)) {
            EXPECT_TRUE(folder.empty());
            return std::nullopt;
        }
        return folder.text();
    }

    orvane_sandbox sandbox;
    velm::test::scratch_folder root{L"ad"};
    scoped_environment app_data{L"APPDATA", root.path() + L"roaming"};
    platform_app_data_sources sources;
};

TEST_F(AppDataPlatform, FolderModeChoosesTheImageFolder) {
    write_string(HKEY_CURRENT_USER, velm34, L"ImageAppDataFolder", L"D:\\image\\AppData");
    EXPECT_EQ(resolve(), root.path() + L"roaming");  // no FolderMode: the environment first

    write_dword(HKEY_LOCAL_MACHINE, velm34, L"FolderMode", 2);
    EXPECT_EQ(resolve(), L"D:\\image\\AppData");  // the machine's value

    write_dword(HKEY_CURRENT_USER, velm34, L"FolderMode", 7);
    EXPECT_EQ(resolve(), root.path() + L"roaming");  // the user's 7 is ignored, and hides 2

    write_string(HKEY_CURRENT_USER, velm34, L"FolderMode", L"1");
    EXPECT_EQ(resolve(), L"D:\\image\\AppData");  // a text is no FolderMode: the machine's again

    write_dword(HKEY_CURRENT_USER, velm34, L"FolderMode", 3);
    EXPECT_EQ(resolve(), root.path() + L"roaming");
}

// An empty value, or one of another type, is no answer: the next strategy supplies the
// folder.
TEST_F(AppDataPlatform, AnEmptyImageFolderGivesWayToTheNextStrategy) {
    write_dword(HKEY_CURRENT_USER, velm34, L"FolderMode", 2);
    write_string(HKEY_CURRENT_USER, velm34, L"ImageAppDataFolder", L"");
    EXPECT_EQ(resolve(), root.path() + L"roaming");
    write_dword(HKEY_CURRENT_USER, velm34, L"ImageAppDataFolder", 1);
    EXPECT_EQ(resolve(), root.path() + L"roaming");
}

TEST_F(AppDataPlatform, EnvironmentInsideTheSystemDirectoryGivesWayToShellFolders) {
    const auto shell_folders = velm::test::read_string(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
        L"AppData");
    ASSERT_TRUE(shell_folders && !shell_folders->empty());
    wchar_t system[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    scoped_environment service(L"APPDATA",
                               std::wstring(system) + L"\\config\\systemprofile\\AppData\\Roaming");
    EXPECT_EQ(resolve(), *shell_folders);
}

TEST_F(AppDataPlatform, EnvironmentExpansion) {
    EXPECT_EQ(sources.expanded_app_data(), root.path() + L"roaming");
    {
        scoped_environment unset(L"APPDATA", std::nullopt);
        EXPECT_EQ(sources.expanded_app_data(), L"%APPDATA%");  // left for the rule to refuse
    }
    {
        scoped_environment too_long(L"APPDATA", L"C:\\" + std::wstring(280, L'x'));
        EXPECT_EQ(sources.expanded_app_data(), std::nullopt);
    }
}

TEST_F(AppDataPlatform, BothShellFallbacksNameTheSameExistingFolder) {
    const auto shell = sources.shell_app_data();
    const auto shfolder = sources.shfolder_app_data();
    ASSERT_TRUE(shell && !shell->empty());
    EXPECT_EQ(shfolder, shell);
    EXPECT_TRUE(VelmFilePath(*shell).is_directory());
}

TEST_F(AppDataPlatform, NoAppContainerHere) {
    EXPECT_FALSE(sources.in_app_container());
    EXPECT_TRUE(sources.nt_family());
    app_data_resolver resolver(sources);
    EXPECT_EQ(resolver.current_mode(), 0);
}

}  // namespace
