// The removal steps in-process: which files go, the kept flag, item paths, the on-memory
// check, the input-method notification and the removal tool's own uninstallation.
#include "removal_procedure.h"

#include "velm/host/standin_record.h"
#include "velm/paths/folders.h"
#include "velm/profile/dictionary_storage.h"
#include "velm/test/header_builder.h"
#include "velm/test/process_fixture.h"
#include "velm/test/registry_fixture.h"
#include "velm/text.h"
#include "velm/unique_resource.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace std::string_literals;

namespace {

using namespace velm::test;
namespace item_kind = velm::profile::item_kind;

// The key where VELM's folders are registered. The tests below write its VELM34 and VELM values.
const std::wstring kFolders = L"Software\\Orvane\\Velm\\SETUP\\Folder";
const std::wstring kVelmlibAnswers = L"Software\\VelmTest\\velmlib";
// The removal tool's uninstall entry, read by UninstallRemovalTool and UnregisterOnlineUpdate.
const std::wstring kUninstallEntry =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
    L"{5A1C0E42-9B7D-4F36-A8E1-2D64C7B39F05}";
// Key bytes that area_key takes to build a header with a protected area.
constexpr std::array<std::uint8_t, 8> kAreaKey = {1, 2, 3, 4, 5, 6, 7, 8};

// Builds a record with a fixed ID and name around the given items, for the steps that read only
// the items.
ProductRecord RecordOf(const ProductItems& items) {
    ProductRecord record;
    record.productId = L"ID";
    record.productName = L"Name";
    record.items = items;
    return record;
}

// Each test gets a scratch folder. at() joins a file name to it, and the items use location 0 so
// that they store that full path.
class ProductFiles : public ::testing::Test {
protected:
    std::wstring at(const std::wstring& name) const { return folder_.file(name); }
    scratch_folder folder_{L"files"};
};

TEST_F(ProductFiles, KeptFlagIsReadFromTheHeader) {
    struct header_case {
        const char* label;
        header_builder header;
        // The number of header bytes written, so a smaller value cuts the file short.
        std::uint32_t length;
        bool kept;
    };
    // Only a 16-bit value of 1 at offset 858, in the byte order u16 writes, counts as kept; 0x0100
    // is the swapped order and reads as not kept. A length of 859 keeps only the first byte of
    // that two-byte field, since the field needs 860 bytes. A protected-area header cut to 1000
    // bytes also reads as not kept, although offset 858 lies inside those bytes.
    const std::vector<header_case> cases = {
        {"flag 1", dic_family_header().u16(858, 1), 1024, true},
        {"flag 0", dic_family_header(), 1024, false},
        {"flag bytes the other way round", dic_family_header().u16(858, 0x0100), 1024, false},
        {"flag 1 in the protected area", dic_family_header().area_key(kAreaKey).u16(858, 1), 1024,
         true},
        {"flag 0 in the protected area", dic_family_header().area_key(kAreaKey), 1024, false},
        {"cut before the flag", dic_family_header().u16(858, 1), 859, false},
        {"protected area cut short", dic_family_header().area_key(kAreaKey).u16(858, 1), 1000,
         false},
    };
    for (const header_case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case rewrites the same x.dic, so no case sees the file of the one before.
        c.header.write(at(L"x.dic"), c.length);
        EXPECT_EQ(IsKeptDictionaryFile(velm::paths::VelmFilePath(at(L"x.dic"))), c.kept);
    }
    // A file that does not exist reads as not kept rather than failing.
    EXPECT_FALSE(IsKeptDictionaryFile(velm::paths::VelmFilePath(at(L"missing.dic"))));
}

// Which files a product's removal deletes; location 0 names the files by full path.
TEST_F(ProductFiles, DeletionTakesCompanionsAndSkipsKeptFiles) {
    // The kept flag protects keep.dic from deletion.
    dic_family_header().u16(858, 1).write(at(L"keep.dic"));
    dic_family_header().u16(858, 1).write(at(L"kept-flag-ignored.dsy"));  // only DIC and DAR
    dic_family_header().write(at(L"plain.dar"));
    // Companions swap or add the extension. x.dsy brings x.DSZ, y with no extension brings y.DRW,
    // and z.drt brings z.DRW.
    for (const wchar_t* name : {L"x.dsy", L"x.DSZ", L"y", L"y.DRW", L"z.drt", L"z.DRW"}) {
        write_file(at(name), "data");
    }
    // The read-only attribute must not stop the deletion; ro.des is expected gone.
    write_file(at(L"ro.des"), "read-only");
    ::SetFileAttributesW(at(L"ro.des").c_str(), FILE_ATTRIBUTE_READONLY);

    // gone.dic is never created, and the call still returns true, so a missing item does not fail
    // the deletion.
    const ProductRecord record = RecordOf({{0, at(L"keep.dic"), item_kind::dic, 0},
                                           {0, at(L"plain.dar"), item_kind::dar, 0},
                                           {0, at(L"x.dsy"), item_kind::dsy, 0},
                                           {0, at(L"kept-flag-ignored.dsy"), item_kind::dsy, 0},
                                           {0, at(L"y"), item_kind::drt, 0},
                                           {0, at(L"z.drt"), item_kind::drt, 0},
                                           {0, at(L"gone.dic"), item_kind::dic, 0},
                                           {0, at(L"ro.des"), item_kind::des, 0}});
    EXPECT_TRUE(DeleteProductFiles(record));
    EXPECT_TRUE(file_exists(at(L"keep.dic")));
    for (const wchar_t* name : {L"plain.dar", L"x.dsy", L"x.DSZ", L"kept-flag-ignored.dsy", L"y",
                                L"y.DRW", L"z.drt", L"z.DRW", L"ro.des"}) {
        EXPECT_FALSE(file_exists(at(name))) << velm::narrow(name);
    }
    // Everything already gone: a second removal has nothing to fail on.
    EXPECT_TRUE(DeleteProductFiles(record));
}

// The deletion stops at the first file it cannot delete. after.dic comes after the locked file in
// the record and survives.
TEST_F(ProductFiles, LockedFileStopsTheDeletion) {
    write_file(at(L"locked.dic"), "x");
    write_file(at(L"after.dic"), "x");
    const velm::unique_file lock(::CreateFileW(at(L"locked.dic").c_str(), GENERIC_READ, 0,
                                               nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    EXPECT_FALSE(DeleteProductFiles(RecordOf({{0, at(L"locked.dic"), item_kind::dic, 0},
                                              {0, at(L"after.dic"), item_kind::dic, 0}})));
    EXPECT_TRUE(file_exists(at(L"after.dic")));
}

TEST(ItemPaths, ProgramAndUserDataLocationsNameTheFile) {
    using velm::profile::ResolveItemPath;
    scoped_key folders(HKEY_LOCAL_MACHINE, L"Software\\Orvane\\Velm\\SETUP");
    write_string(HKEY_LOCAL_MACHINE, kFolders, L"VELM34", L"C:\\v34");
    // Location 2 is VELM34's registered folder. Text from the comma on is dropped, so
    // "a.dic,extra" resolves to C:\v34\a.dic.
    EXPECT_EQ(ResolveItemPath(2, L"a.dic,extra")->text(), L"C:\\v34\\a.dic");
    // VELM 34's user data root is the user data root spelled with VELM 34's number.
    std::wstring root = velm::paths::folder_of_type(1, false).text();
    // Guards the replace below, which needs at least two characters to overwrite.
    ASSERT_GE(root.size(), 2u);
    root.replace(root.size() - 2, 2, L"34");
    EXPECT_EQ(ResolveItemPath(1, L"a.dic")->text(), root + L"\\a.dic");
    // Location 3 is folder_of_type(3) as it is, with no version number put in.
    EXPECT_EQ(ResolveItemPath(3, L"a.dic")->text(),
              velm::paths::folder_of_type(3, false).text() + L"\\a.dic");
    // Location 0 passes the stored path through unchanged.
    EXPECT_EQ(ResolveItemPath(0, L"C:\\x\\a.dic")->text(), L"C:\\x\\a.dic");
}

// The input method as velmlib.dll reports it, and VELM's folders.
class InputMethod : public ::testing::Test {
protected:
    void SetUp() override {
        ::DeleteFileW(runtime_.file(velm::host::kCallRecordName).c_str());
        runtime_.copy_from_bin(L"VELM34RT.DLL");
        write_string(HKEY_LOCAL_MACHINE, kFolders, L"VELM34", runtime_.path());
    }
    void Active(std::uint32_t latest, std::uint32_t velm34Layout, std::uint32_t current) {
        write_dword(HKEY_CURRENT_USER, kVelmlibAnswers, L"LatestVersion", latest);
        write_dword(HKEY_CURRENT_USER, kVelmlibAnswers, L"Hkl34", velm34Layout);
        write_dword(HKEY_CURRENT_USER, kVelmlibAnswers, L"CurrentHkl", current);
    }
    // Active=2 together with File2=Mine selects the profile named Mine. The two on-memory settings
    // are written under its DicLearning key.
    void OnMemory(std::uint32_t plain, std::uint32_t special) {
        const std::wstring profiles = L"Software\\Orvane\\VELM\\34.0\\Profile";
        write_dword(HKEY_CURRENT_USER, profiles, L"Active", 2);
        write_string(HKEY_CURRENT_USER, profiles, L"File2", L"Mine");
        write_dword(HKEY_CURRENT_USER, profiles + L"\\Mine\\DicLearning", L"オンメモリ辞書", plain);
        write_dword(HKEY_CURRENT_USER, profiles + L"\\Mine\\DicLearning", L"オンメモリ辞書特殊",
                    special);
    }
    // Returns an empty string when the runtime wrote no call record.
    std::string RuntimeCalls() const {
        return read_file(runtime_.file(velm::host::kCallRecordName)).value_or("");
    }

    scoped_key answers_{HKEY_CURRENT_USER, kVelmlibAnswers};
    scoped_key profile_{HKEY_CURRENT_USER, L"Software\\Orvane\\VELM\\34.0"};
    scoped_key folders_{HKEY_LOCAL_MACHINE, L"Software\\Orvane\\Velm\\SETUP"};
    scoped_key runtimeAnswers_{HKEY_CURRENT_USER, L"Software\\VelmTest\\velmrt"};
    scratch_folder runtime_{L"velm34"};
};

TEST_F(InputMethod, OnMemoryDictionaryNeedsTheActiveVersionAndBothSettings) {
    struct on_memory_case {
        const char* label;
        std::uint32_t latest, layout, current, plain, special;
        bool inUse;
    };
    // The dictionary counts as in use only when the latest version is above 20, CurrentHkl equals
    // Hkl34, and both settings are exactly 1. A value of 2 counts as not set.
    const std::vector<on_memory_case> cases = {
        {"both set", 34, 0xE0340411, 0xE0340411, 1, 1, true},
        {"one set", 34, 0xE0340411, 0xE0340411, 1, 0, false},
        {"another input method in use", 34, 0xE0340411, 0x04090409, 1, 1, false},
        {"no version above 20", 20, 0xE0340411, 0xE0340411, 1, 1, false},
        {"set to 2", 34, 0xE0340411, 0xE0340411, 2, 1, false},
    };
    for (const on_memory_case& c : cases) {
        SCOPED_TRACE(c.label);
        Active(c.latest, c.layout, c.current);
        OnMemory(c.plain, c.special);
        EXPECT_EQ(IsOnMemoryDictionaryInUse(), c.inUse);
    }
}

TEST_F(InputMethod, NotificationReachesTheActiveVersionsRuntimeOnly) {
    // No VELM of 21 or later in use: nothing to notify.
    Active(34, 0xE0340411, 0x04090409);
    // Returns 1 without loading the runtime when the current layout is not VELM 34's.
    EXPECT_EQ(NotifyInputMethod(), 1);
    EXPECT_EQ(RuntimeCalls(), "");

    Active(34, 0xE0340411, 0xE0340411);
    write_dword(HKEY_CURRENT_USER, L"Software\\VelmTest\\velmrt", L"Result", 7);
    EXPECT_EQ(NotifyInputMethod(), 7);
    // The runtime is loaded, called through ordinal 72 and unloaded, once per notification.
    EXPECT_EQ(RuntimeCalls(), "velmrt load\r\nordinal 72 VELM34RT.DLL\r\nvelmrt unload\r\n");
    // The window class stays registered; a second notification still works.
    EXPECT_EQ(NotifyInputMethod(), 7);
}

TEST_F(InputMethod, NotificationWithoutRuntimeLibraryAnswersZero) {
    ::DeleteFileW(runtime_.file(L"VELM34RT.DLL").c_str());
    Active(34, 0xE0340411, 0xE0340411);
    // Returns 0 when VELM 34's folder has no runtime library.
    EXPECT_EQ(NotifyInputMethod(), 0);
}

class RemovalTool : public ::testing::Test {
protected:
    static constexpr wchar_t kSessionManager[] =
        L"System\\CurrentControlSet\\Control\\Session Manager";
    // Clearing both before and after each test means every test reads only its own scheduled
    // deletions and leaves none behind.
    void SetUp() override { ClearPending(); }
    void TearDown() override { ClearPending(); }
    static void ClearPending() {
        velm::unique_key key;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, key.put()) ==
            ERROR_SUCCESS) {
            ::RegDeleteValueW(key.get(), L"PendingFileRenameOperations");
        }
    }
    static std::wstring Pending() {
        velm::unique_key key;
        ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_READ, key.put());
        // Reads at most 4096 wide characters. size goes in and comes out in bytes and is halved
        // back to characters. Any failed read, including a missing value, gives an empty string.
        std::wstring block(4096, L'\0');
        DWORD size = static_cast<DWORD>(block.size() * sizeof(wchar_t));
        if (::RegQueryValueExW(key.get(), L"PendingFileRenameOperations", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(block.data()), &size) != ERROR_SUCCESS) {
            return L"";
        }
        block.resize(size / sizeof(wchar_t));
        return block;
    }

    scoped_key entry_{HKEY_LOCAL_MACHINE, kUninstallEntry};
    scratch_folder tool_{L"tool"};
};

TEST_F(RemovalTool, NoEntryIsNothingToDo) {
    // With no UninstallString, the call succeeds and schedules nothing.
    EXPECT_TRUE(UninstallRemovalTool());
    EXPECT_EQ(Pending(), L"");
}

TEST_F(RemovalTool, EntryGoesAtOnceAndFilesAtRestart) {
    write_file(tool_.file(L"LEXINST.EXE"), "tool");
    write_file(tool_.file(L"MIRSEL.DLL"), "library");
    ::SetFileAttributesW(tool_.file(L"LEXINST.EXE").c_str(), FILE_ATTRIBUTE_READONLY);
    // The program's path is taken from inside the quotes. Its folder holds the files to be
    // scheduled.
    write_string(HKEY_LOCAL_MACHINE, kUninstallEntry, L"UninstallString",
                 L"\"" + tool_.file(L"LEXINST.EXE") + L"\" /U");
    EXPECT_TRUE(UninstallRemovalTool());
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, kUninstallEntry));
    std::wstring folder = tool_.path();
    folder.pop_back();
    const std::wstring expected = L"\\??\\" + tool_.file(L"LEXINST.EXE") + L"\0\0"s +
                                  L"\\??\\" + tool_.file(L"MIRSEL.DLL") + L"\0\0"s + L"\\??\\" +
                                  folder + L"\0\0\0"s;
    EXPECT_EQ(Pending(), expected);
    // The read-only attribute is cleared from LEXINST.EXE while it is scheduled.
    EXPECT_EQ(::GetFileAttributesW(tool_.file(L"LEXINST.EXE").c_str()) & FILE_ATTRIBUTE_READONLY,
              0u);
}

TEST_F(RemovalTool, UnquotedCommandNamesNoProgram) {
    write_string(HKEY_LOCAL_MACHINE, kUninstallEntry, L"UninstallString",
                 tool_.file(L"LEXINST.EXE"));
    // Without quotes no program is found, the call fails and nothing is scheduled.
    EXPECT_FALSE(UninstallRemovalTool());
    EXPECT_EQ(Pending(), L"");
}

TEST(SilentRemovalSteps, EmptyProductIdIsNotFound) {
    scoped_key folders(HKEY_LOCAL_MACHINE, L"Software\\Orvane\\Velm\\SETUP");
    scratch_folder velm(L"velm");
    write_string(HKEY_LOCAL_MACHINE, kFolders, L"VELM", velm.path());
    // With the VELM folder present, an empty ID is simply not found.
    EXPECT_EQ(RemoveProductSilently(L""), removal_result::product_not_found);
    write_string(HKEY_LOCAL_MACHINE, kFolders, L"VELM", L"C:\\no such folder");
    // With the folder missing, the same empty ID gives rights_missing, so the folder check comes
    // before the product lookup.
    EXPECT_EQ(RemoveProductSilently(L""), removal_result::rights_missing);
}

TEST(OnlineUpdate, NothingToUnregisterOrNoLibraryFails) {
    scoped_key entry(HKEY_LOCAL_MACHINE, kUninstallEntry);
    ProductRecord record = RecordOf({{0, L"C:\\x.dic", item_kind::dic, 0}});
    // A record with no online update name has nothing to unregister, and the call returns false.
    EXPECT_FALSE(UnregisterOnlineUpdate(record));
    // Once a name is appended, the next two failures come from the uninstall entry and then from
    // the library.
    AppendOnlineUpdateName(record, L"%41:34:false:upd::true");
    EXPECT_FALSE(UnregisterOnlineUpdate(record));  // no uninstall entry
    scratch_folder empty(L"nolib");
    write_string(HKEY_LOCAL_MACHINE, kUninstallEntry, L"InstallLocation", empty.path());
    EXPECT_FALSE(UnregisterOnlineUpdate(record));  // no MIRSEL.DLL there
}

}  // namespace
