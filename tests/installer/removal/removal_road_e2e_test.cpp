// The silent removal end to end: products installed through the reference host by the real
// LEXINST.EXE, then removed with "/U /S /P=<id>", and what is left read back.
#include "removal_package.h"

#include "product_record_store.h"

#include "velm/paths/folders.h"
#include "velm/test/process_fixture.h"
#include "velm/test/registry_fixture.h"
#include "velm/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace removal_test {
namespace {

using namespace velm::test;
using road_test::road_package;
using road_test::road_run;
namespace folder_type = velm::paths::folder_type;

// Two products whose letter builds every file name used here, such as A.DIC or B.DAR, and whose
// id() goes after /P= in the removal arguments.
const product kA{L"A"};
const product kB{L"B"};

// A placed file: a folder_type value that picks the user folder for UserFile, and the file's name
// in that folder.
struct placed_file {
    int type;
    std::wstring name;
};

// Every file the installation of p placed, plus the companions VELM makes beside its
// association and electronic dictionaries.
std::vector<placed_file> RemovedFiles(const product& p) {
    // Six files for each product. For kA they are A.DIC, A.DSY and A.DSZ under user_dic, A.DAR
    // under user_dar, and A.DRT and A.DRW under user_drt. The DSZ and DRW entries exist only after
    // MakeCompanions has run.
    return {{folder_type::user_dic, p.letter + L".DIC"},
            {folder_type::user_dar, p.letter + L".DAR"},
            {folder_type::user_dic, p.letter + L".DSY"},
            {folder_type::user_dic, p.letter + L".DSZ"},
            {folder_type::user_drt, p.letter + L".DRT"},
            {folder_type::user_drt, p.letter + L".DRW"}};
}

// Writes the DSZ and DRW companions by hand after Install, so the tests can check that the removal
// deletes them along with the files the installation placed.
void MakeCompanions(const product& p) {
    write_file(UserFile(folder_type::user_dic, p.letter + L".DSZ"), "dsz");
    write_file(UserFile(folder_type::user_drt, p.letter + L".DRW"), "drw");
}

std::wstring UpdateModuleKey(const product& p) {
    return std::wstring(kUpdateTargets) + L"\\upd" + p.letter + L"\\ID\\mod" + p.letter;
}

// Loads the records through LoadProductRecords and keeps only their product IDs, in the order the
// store returns them. The vector is empty when there are no records.
std::vector<std::wstring> RecordIds() {
    ProductRecordList records;
    LoadProductRecords(records);
    std::vector<std::wstring> ids;
    for (const auto& record : records) {
        ids.push_back(record.productId);
    }
    return ids;
}

// For kA this is "/U /S /P=" followed by kA.id(). Each test uses the same string, so the results
// differ only by the state arranged before the run.
std::wstring RemovalArgs(const product& p) { return L"/U /S /P=" + p.id(); }

class SilentRemoval : public RemovalTest {};

TEST_F(SilentRemoval, RemovesTheLastProductAndThenTheRemovalTool) {
    road_package package;
    package.installed(L"34");
    // Install comes first so that the companions are written beside files the installation already
    // placed.
    Install(package, kA);
    MakeCompanions(kA);
    // One product yields four profile entries: two under DicSet1, one under AbbrevData and one
    // under AssociationDic, as entriesOfB below shows.
    ASSERT_EQ(ProfileEntries().size(), 4u) << "install left fewer entries than expected";
    ASSERT_TRUE(key_exists(HKEY_LOCAL_MACHINE, UpdateModuleKey(kA)));
    // The tool's folder is read before the removal because the removal deletes kUninstallEntry.
    // value_or turns a missing value into the empty string that the next assertion rejects.
    const std::wstring tool =
        read_string(HKEY_LOCAL_MACHINE, kUninstallEntry, L"InstallLocation").value_or(L"");
    ASSERT_FALSE(tool.empty());

    const road_run run = Remove(package, RemovalArgs(kA));
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.boxes.empty());
    for (const placed_file& f : RemovedFiles(kA)) {
        EXPECT_FALSE(file_exists(UserFile(f.type, f.name))) << velm::narrow(f.name);
    }
    // KEEPA.DIC is a dictionary named in the product's profile entries, yet it must outlive the
    // removal.
    EXPECT_TRUE(file_exists(UserFile(folder_type::user_dic, L"KEEPA.DIC")));
    EXPECT_EQ(ProfileEntries(), std::vector<std::wstring>{});
    EXPECT_EQ(DrtFiles(), std::vector<std::wstring>{});
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, UpdateModuleKey(kA)));
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, kRecords));
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, kUninstallEntry));
    std::wstring folder = tool;
    folder.pop_back();  // the folder is scheduled without its trailing backslash
    // The comparison depends on order: the two files come first and their folder comes last.
    const std::vector<std::wstring> expected = {tool + L"LEXINST.EXE", tool + L"MIRSEL.DLL",
                                                folder};
    EXPECT_EQ(PendingDeletions(), expected);

    // Nothing is left to remove, and a second run changes nothing.
    const road_run again = Remove(package, RemovalArgs(kA));
    // Exit code 3 is the result the ResultCodes table gives for an unknown product ID. A's record
    // is already gone, so A is not found.
    EXPECT_EQ(again.exitCode, 3u);
    EXPECT_TRUE(file_exists(UserFile(folder_type::user_dic, L"KEEPA.DIC")));
    // The pending list is unchanged, so the second run schedules neither the tool's files nor its
    // folder again.
    EXPECT_EQ(PendingDeletions(), expected);
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, kRecords));
}

TEST_F(SilentRemoval, LeavesAnotherProductWhole) {
    road_package package;
    package.installed(L"34");
    Install(package, kA);
    Install(package, kB);
    MakeCompanions(kA);
    MakeCompanions(kB);
    // Eight entries: four for each of the two products.
    ASSERT_EQ(ProfileEntries().size(), 8u);

    const road_run run = Remove(package, RemovalArgs(kA));
    EXPECT_EQ(run.exitCode, 0u);
    // B's entries moved up to the first places of each list.
    const std::vector<std::wstring> entriesOfB = {
        L"DicSet1\\システム辞書１=Dic B,3,B.DIC", L"DicSet1\\システム辞書２=Keep B,3,KEEPB.DIC",
        L"AbbrevData\\システムデータ１=Dar B,7,B.DAR", L"AssociationDic\\辞書１=Dsy B,3,B.DSY"};
    EXPECT_EQ(ProfileEntries(), entriesOfB);
    // Only B's DRT stays in the list of electronic dictionaries.
    EXPECT_EQ(DrtFiles(), std::vector<std::wstring>{UserFile(folder_type::user_drt, L"B.DRT")});
    for (const placed_file& f : RemovedFiles(kB)) {
        EXPECT_TRUE(file_exists(UserFile(f.type, f.name))) << velm::narrow(f.name);
    }
    EXPECT_FALSE(file_exists(UserFile(folder_type::user_dic, L"A.DIC")));
    EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, UpdateModuleKey(kB)));
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, UpdateModuleKey(kA)));
    EXPECT_EQ(RecordIds(), std::vector<std::wstring>{kB.id()});
    // B still has a record, so the removal tool's uninstall entry stays and nothing is scheduled
    // for deletion at restart.
    EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, kUninstallEntry));
    EXPECT_EQ(PendingDeletions(), std::vector<std::wstring>{});
}

// One failure per result code, each after a fresh installation of A.
TEST_F(SilentRemoval, ResultCodes) {
    // A table row. arrange is null only for the locked-file row, which the loop arranges itself
    // because its file handle must stay open through Remove.
    struct failure {
        const char* label;
        std::function<void()> arrange;
        std::wstring args;
        DWORD code;
        // After the run: whether A's record and A's profile entries are still there.
        bool recordStays;
        bool entriesStay;
    };
    // The rows expect exit codes 1, 2, 3, 4, 5 and 7 in that order.
    const std::vector<failure> cases = {
        {"rights: no VELM folder registered",
         [] {
             // Deleting the Folder key leaves VELM's folders unregistered, which the removal
             // reports with code 1.
             delete_key_tree(HKEY_LOCAL_MACHINE, L"Software\\Orvane\\Velm\\SETUP\\Folder");
         },
         RemovalArgs(kA), 1, true, true},
        {"on-memory dictionary in use",
         [] {
             // Mirrors the "both set" case of the InputMethod test. The latest version is 34, the
             // current layout equals VELM 34's, and both on-memory settings are 1 in the profile
             // that Active selects.
             const std::wstring answers = L"Software\\VelmTest\\velmlib";
             write_dword(HKEY_CURRENT_USER, answers, L"LatestVersion", 34);
             write_dword(HKEY_CURRENT_USER, answers, L"Hkl34", 0xE0340411);
             write_dword(HKEY_CURRENT_USER, answers, L"CurrentHkl", 0xE0340411);
             const std::wstring profiles = L"Software\\Orvane\\VELM\\34.0\\Profile";
             write_dword(HKEY_CURRENT_USER, profiles, L"Active", 0);
             write_dword(HKEY_CURRENT_USER, profiles + L"\\Default\\DicLearning",
                         L"オンメモリ辞書", 1);
             write_dword(HKEY_CURRENT_USER, profiles + L"\\Default\\DicLearning",
                         L"オンメモリ辞書特殊", 1);
         },
         RemovalArgs(kA), 2, true, true},
        {"unknown product ID", [] {}, L"/U /S /P=TEST-PRODUCT-a", 3, true,
         true},
        {"a locked file",  // checked separately below: the lock must last for the run
         nullptr, RemovalArgs(kA), 4, true, false},
        {"no uninstall entry to find the update library",
         [] { delete_key_tree(HKEY_LOCAL_MACHINE, kUninstallEntry); },
         RemovalArgs(kA), 5, false, false},
        // Under Wine no key can be made undeletable (its access rules do not stop a delete),
        // so code 6 is not provoked here. Code 7 comes from an entry whose command is gone.
        {"uninstall entry without its command",
         [] {
             // KEY_SET_VALUE is enough to delete one value. The return codes are not checked, so a
             // failure here shows up only as a wrong exit code.
             velm::unique_key entry;
             ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallEntry, 0, KEY_SET_VALUE, entry.put());
             ::RegDeleteValueW(entry.get(), L"UninstallString");
         },
         RemovalArgs(kA), 7, false, false},
    };
    for (const failure& c : cases) {
        SCOPED_TRACE(c.label);
        // Reset runs before each row so every case starts from a fresh installation of A.
        Reset();
        road_package package;
        package.installed(L"34");
        Install(package, kA);
        // The lock is declared outside the if so the handle lives to the end of the iteration and
        // covers the Remove call.
        velm::unique_file lock;
        if (c.arrange) {
            c.arrange();
        } else {
            // A share mode of 0 denies any other open of A.DIC while the handle is held, so the
            // removal cannot delete it.
            lock.reset(::CreateFileW(UserFile(folder_type::user_dic, L"A.DIC").c_str(),
                                     GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(lock);
        }
        const road_run run = Remove(package, c.args);
        EXPECT_EQ(run.exitCode, c.code);
        EXPECT_TRUE(run.boxes.empty());
        // The record counts as staying only if the records hold exactly A's ID and nothing else.
        EXPECT_EQ(RecordIds() == std::vector<std::wstring>{kA.id()}, c.recordStays);
        EXPECT_EQ(!ProfileEntries().empty(), c.entriesStay);
    }
}

TEST_F(SilentRemoval, UnknownProductWritesTheGeneralFailureToTheLog) {
    road_package package;
    package.installed(L"34");
    Install(package, kA);
    // /S=log.txt makes the run write its log, and /P=NONE names a product that was never
    // installed.
    const road_run run = Remove(package, L"/U /S=log.txt /P=NONE");
    EXPECT_EQ(run.exitCode, 3u);
    // The log holds a single line with the general installation-failure message and nothing
    // specific to removal.
    EXPECT_EQ(run.log, L"エラー：インストールに失敗しました。\r\n");
    EXPECT_EQ(RecordIds(), std::vector<std::wstring>{kA.id()});
}

}  // namespace
}  // namespace removal_test
