// Installed products for removal tests: a package installed silently through the reference
// host (with uninstall information and an online-update setting file), and the registry
// and folders that installation touches, cleared before and after each test.
#pragma once

#include "road_package.h"

#include "velm/test/registry_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace removal_test {

inline constexpr wchar_t kProfile[] = L"Software\\Orvane\\VELM\\34.0\\Profile\\Default";
inline constexpr wchar_t kDrtList[] = L"Software\\Orvane\\VELM\\DRT\\1.0";
inline constexpr wchar_t kRecords[] = L"Software\\Orvane\\VELM\\DUS";
inline constexpr wchar_t kUninstallEntry[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
    L"{5A1C0E42-9B7D-4F36-A8E1-2D64C7B39F05}";
inline constexpr wchar_t kUpdateTargets[] = L"SOFTWARE\\Orvane\\OrvaneOnlineUpdate\\UpdateInfoKey";

// One product's package: dictionaries named <letter>.DIC, KEEP<letter>.DIC (kept flag 1),
// <letter>.DAR, <letter>.DSY and <letter>.DRT, and an update target "upd<letter>".
struct product {
    std::wstring letter;
    std::wstring id() const { return L"TEST-PRODUCT-" + letter; }
};

// The user folder path of a file an installation placed.
std::wstring UserFile(int folderType, const std::wstring& name);

// Writes the package and installs it with "/S"; fails the test when the install fails.
void Install(road_test::road_package& package, const product& p);

// Runs the removal tool of the package folder with the arguments.
road_test::road_run Remove(road_test::road_package& package, const std::wstring& args);

// Every entry a product's installation wrote, as "where=text" lines: profile lists, the DRT
// list, its record's product ID and its update target.
std::vector<std::wstring> ProfileEntries();
std::vector<std::wstring> DrtFiles();

// The paths PendingFileRenameOperations names for deletion, without the "\??\" prefix.
std::vector<std::wstring> PendingDeletions();

class RemovalTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Back to the state a test starts from, for tables that install once per case.
    void Reset();

    velm::test::scoped_key profile_{HKEY_CURRENT_USER, L"Software\\Orvane\\VELM\\34.0"};
    velm::test::scoped_key drtList_{HKEY_CURRENT_USER, L"Software\\Orvane\\VELM\\DRT"};
    velm::test::scoped_key records_{HKEY_LOCAL_MACHINE, kRecords};
    velm::test::scoped_key uninstall_{HKEY_LOCAL_MACHINE, kUninstallEntry};
    velm::test::scoped_key update_{HKEY_LOCAL_MACHINE, L"SOFTWARE\\Orvane\\OrvaneOnlineUpdate"};
    velm::test::scoped_key folders_{HKEY_LOCAL_MACHINE, L"Software\\Orvane\\Velm\\SETUP"};
    velm::test::scratch_folder velmFolder_{L"velm"};
};

}  // namespace removal_test
