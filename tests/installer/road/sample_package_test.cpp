// The bundled sample package installed silently through the reference host library, and
// what that installation left read back through the project's own readers: the product
// records, the dictionary-set view and the folder types.
#include "road_package.h"

#include "product_record_store.h"
#include "sample_dictionaries.h"

#include "velm/paths/folders.h"
#include "velm/profile/dic_set_view.h"
#include "velm/test/process_fixture.h"
#include "velm/test/registry_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace road_test;
using namespace velm::test;
namespace folder_type = velm::paths::folder_type;

// Given with its root name, as the profile loader takes it, unlike the bare subkeys used with
// read_string.
constexpr wchar_t kProfile[] = L"HKEY_CURRENT_USER\\Software\\Orvane\\VELM\\34.0\\Profile\\Default";
constexpr wchar_t kUninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
    L"{5A1C0E42-9B7D-4F36-A8E1-2D64C7B39F05}";

// The folder of the given type, then a backslash, then the file name.
std::wstring UserFile(int type, const std::wstring& name) {
    return velm::paths::folder_of_type(type, true).text() + L"\\" + name;
}

// Runs in both SetUp and TearDown, so no file from an earlier run can make the existence checks
// pass; deleting an absent file simply fails quietly.
void RemoveInstalledFiles() {
    for (const auto& [type, name] : {std::pair{folder_type::user_dic, L"SAMPLE.DIC"},
                                     {folder_type::user_dic, L"NAMES.DIC"},
                                     {folder_type::user_dar, L"SAMPLE.DAR"},
                                     {folder_type::user_drt, L"SAMPLE.DRT"}}) {
        ::DeleteFileW(UserFile(type, name).c_str());
    }
}

// The sample package as make demo lays it out: its texts from demo/package, its
// dictionaries made by the header builder.
void LayOutSamplePackage(road_package& package) {
    // Every entry of the sample folder is copied in beside the installer.
    const std::filesystem::path source = L"Z:" VELM_SAMPLE_PACKAGE_DIR;
    for (const auto& entry : std::filesystem::directory_iterator(source)) {
        std::filesystem::copy_file(entry.path(),
                                   package.folder().path() + entry.path().filename().wstring());
    }
    ASSERT_TRUE(velm::demo::write_sample_dictionaries(package.folder().path()));
    // The reference host library is placed under the name of version 34, one of the versions the
    // test reports as installed.
    std::filesystem::copy_file(bin_folder() + L"refhost\\VELM34DL.DLL",
                               package.folder().file(L"VELM34DL.DLL"));
}

std::vector<std::wstring> ViewTexts(const wchar_t* section) {
    // The section name must be a known view row, since the lookup result is dereferenced directly;
    // the profile is loaded as version 34.
    velm::profile::CPFDicSetMng view(*velm::profile::FindDicSetViewRow(section), 34);
    view.Load(kProfile, true);
    std::vector<std::wstring> texts;
    for (const auto& element : view.elements()) {
        texts.push_back(element.text());
    }
    return texts;
}

class SamplePackage : public ::testing::Test {
protected:
    void SetUp() override { RemoveInstalledFiles(); }
    // TearDown runs before the scoped keys are destroyed, so the uninstall entry's InstallLocation
    // can still be read here.
    void TearDown() override {
        RemoveInstalledFiles();
        remove_tree(RemovalToolFolder());
    }
    static std::wstring RemovalToolFolder() {
        return read_string(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation").value_or(L"");
    }

    // These keys cover everything the installation writes into the registry, for the length of one
    // test.
    scoped_key profile_{HKEY_CURRENT_USER, L"Software\\Orvane\\VELM\\34.0"};
    scoped_key drtList_{HKEY_CURRENT_USER, L"Software\\Orvane\\VELM\\DRT"};
    scoped_key records_{HKEY_LOCAL_MACHINE, L"Software\\Orvane\\VELM\\DUS"};
    scoped_key uninstall_{HKEY_LOCAL_MACHINE, kUninstallKey};
};

TEST_F(SamplePackage, SilentRunInstallsThroughTheReferenceHost) {
    road_package package;
    package.installed(L"21,34");
    LayOutSamplePackage(package);

    // Silent mode; the log name is relative and lands in the package folder, the run's working
    // folder.
    const road_run run = package.run(L"/S=log.txt");
    // An empty exitCode, left when the run timed out, fails this check.
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.log, L"正常に終了しました。\r\n");
    EXPECT_TRUE(run.boxes.empty());
    const auto calls = package.calls();
    // Other calls may come between these; the order checks that the load comes first, Clear
    // precedes the set number and the dictionaries, and Download follows them all.
    EXPECT_TRUE(holds_in_order(calls, {"VELM34DL.DLL load", "Clear", "SetDicSetNo 1",
                                       "SetDicW \"SAMPLE.DIC\" \"サンプル辞書\" -1",
                                       "SetDicW \"NAMES.DIC\" \"サンプル人名辞書\" 2",
                                       "SetAbbDicW \"SAMPLE.DAR\" \"サンプル省入力データ\"",
                                       "SetDrtDicW \"SAMPLE.DRT\" \"サンプル電子辞典\" 1",
                                       "SetUseUninstaller 1", "Download"}))
        << ::testing::PrintToString(calls);

    // The files in the user folders.
    for (const auto& [type, name] : {std::pair{folder_type::user_dic, L"SAMPLE.DIC"},
                                     {folder_type::user_dic, L"NAMES.DIC"},
                                     {folder_type::user_dar, L"SAMPLE.DAR"},
                                     {folder_type::user_drt, L"SAMPLE.DRT"}}) {
        EXPECT_TRUE(file_exists(UserFile(type, name))) << name;
    }

    // The dictionary sets and the abbreviation data, as VELM 34 sees them.
    EXPECT_EQ(ViewTexts(L"辞書セット１"), std::vector<std::wstring>{L"サンプル辞書,3,SAMPLE.DIC"});
    EXPECT_EQ(ViewTexts(L"辞書セット２"),
              std::vector<std::wstring>{L"サンプル人名辞書,3,NAMES.DIC"});
    EXPECT_EQ(ViewTexts(L"省入力データ"),
              std::vector<std::wstring>{L"サンプル省入力データ,7,SAMPLE.DAR"});
    // The electronic dictionary list holds the installed file's full path.
    const std::wstring drt = L"Software\\Orvane\\VELM\\DRT\\1.0";
    // The type stored here is the last argument of the SetDrtDicW call.
    EXPECT_EQ(read_dword(HKEY_CURRENT_USER, drt, L"Count"), 1u);
    EXPECT_EQ(read_string(HKEY_CURRENT_USER, drt, L"File0"),
              UserFile(folder_type::user_drt, L"SAMPLE.DRT"));
    EXPECT_EQ(read_dword(HKEY_CURRENT_USER, drt, L"Type0"), 1u);

    // The product record, as the removal reads it.
    ProductRecordList records;
    // Both assertions stop the test before records[0] is indexed.
    ASSERT_TRUE(LoadProductRecords(records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].productId, L"VELMDEMO-SAMPLE-0001");
    EXPECT_EQ(records[0].productName, L"サンプル辞書パック");
    // The first number of each item matches the type in the view texts: 3 for the dictionaries, 7
    // for the abbreviation data.
    const ProductItems expected = {{3, L"SAMPLE.DIC", 1, 0},
                                   {3, L"NAMES.DIC", 1, 0},
                                   {7, L"SAMPLE.DAR", 2, 0},
                                   {5, L"SAMPLE.DRT", 5, 0}};
    EXPECT_EQ(records[0].items, expected);

    // The removal tool and its uninstall entry.
    const std::wstring folder = RemovalToolFolder();
    // An empty folder would build paths relative to the working folder, so the test stops here.
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(file_exists(folder + L"LEXINST.EXE"));
    // The tool's path is quoted and followed by /U.
    EXPECT_EQ(read_string(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString"),
              L"\"" + folder + L"LEXINST.EXE\" /U");
}

}  // namespace
