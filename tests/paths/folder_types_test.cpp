// Folder types, the location resolver and the cached application-data folder against
// registered folders written into the prefix's registry and scratch folders on disk.
#include "velm/paths/app_data.h"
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
using velm::test::write_string;

// True only for a path that exists and is a directory.
bool is_dir(const std::wstring& path) {
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

class FolderTypes : public ::testing::Test {
protected:
    // Writes name = folder under velm_folders in HKEY_LOCAL_MACHINE, where the folder lookups find
    // it.
    void register_folder(const wchar_t* name, const std::wstring& folder) {
        write_string(HKEY_LOCAL_MACHINE, velm_folders, name, folder);
    }
    // Creates the path with its parents and fails the test unless SHCreateDirectoryExW returns
    // ERROR_SUCCESS, which it does not for a folder already there.
    std::wstring make_dir(const std::wstring& relative) {
        const std::wstring path = root.path() + relative;
        EXPECT_EQ(SHCreateDirectoryExW(nullptr, path.c_str(), nullptr), ERROR_SUCCESS) << relative;
        return path;
    }
    // An empty result means the type has no folder.
    static std::wstring of(int type, bool create = false) {
        return folder_of_type(type, create).text();
    }

    orvane_sandbox sandbox;
    velm::test::scratch_folder root{L"ft"};
    // No %PROGRAMFILES% unless a test sets one, so the base program folder is only what
    // the test registers.
    scoped_environment program_files{L"PROGRAMFILES", std::nullopt};
    // APPDATA points at a folder not yet made, under which types 1, 3, 5 and 7 are built.
    scoped_environment app_data{L"APPDATA", root.path() + L"appdata"};
};

// Types 1, 3, 5 and 7 are built under APPDATA\Orvane. Types 2, 4, 6 and 8 are the registered text
// less a trailing backslash and are not checked on disk, since sysdic and v34 were never made.
// Types 90, 95 and 97 point at made folders. Type 98 is DDS under the type-90 folder, and type 99
// repeats type 2.
TEST_F(FolderTypes, EachTypesFolderWithoutTrailingBackslash) {
    register_folder(L"VELM34", root.path() + L"v34\\");
    register_folder(L"VelmDIC", root.path() + L"sysdic");
    register_folder(L"VelmDRT", root.path() + L"sysdrt\\");
    register_folder(L"VelmDAR", root.path() + L"sysdar");
    register_folder(L"VELM", make_dir(L"velm") + L"\\");
    register_folder(L"VELMCE", make_dir(L"ce"));
    register_folder(L"VelmATM", make_dir(L"atm"));
    make_dir(L"velm\\DDS");
    const std::wstring ad = root.path() + L"appdata\\";

    struct row {
        int type;
        std::wstring folder;
    };
    const row rows[] = {
        {1, ad + L"Orvane\\Velm34"},
        {2, root.path() + L"v34"},
        {3, ad + L"Orvane\\VELM\\DIC"},
        {4, root.path() + L"sysdic"},
        {5, ad + L"Orvane\\VELM\\DRT"},
        {6, root.path() + L"sysdrt"},
        {7, ad + L"Orvane\\VELM\\DAR"},
        {8, root.path() + L"sysdar"},
        {90, root.path() + L"velm"},
        {95, root.path() + L"ce"},
        {97, root.path() + L"atm"},
        {98, root.path() + L"velm\\DDS"},  // through type 90
        {99, root.path() + L"v34"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(of(r.type), r.folder) << "type " << r.type;
    }
    // Any number outside the known types gives an empty result.
    for (const int unknown : {0, -1, 9, 89, 91, 94, 96, 100, 0x7FFFFFFF}) {
        EXPECT_EQ(of(unknown), L"") << "type " << unknown;
    }
    // Without the create flag nothing was made.
    EXPECT_FALSE(is_dir(ad));
}

// With nothing registered, every type that depends on a registration or on the type-90 folder is
// empty.
TEST_F(FolderTypes, UnregisteredFoldersAreEmpty) {
    for (const int type : {2, 4, 6, 8, 90, 95, 97, 98, 99}) {
        EXPECT_EQ(of(type), L"") << "type " << type;
    }
}

// A VELM value naming a missing folder, or a file, falls back to BaseProgram\VELM, and only once
// that folder exists.
TEST_F(FolderTypes, VelmBaseFallsBackToTheBaseProgramFolder) {
    register_folder(L"VELM", root.path() + L"not-there");
    register_folder(L"BaseProgram", make_dir(L"base") + L"\\");
    EXPECT_EQ(of(90), L"");  // base\VELM is not there yet
    make_dir(L"base\\VELM");
    EXPECT_EQ(of(90), root.path() + L"base\\VELM");

    // A registered file is not a folder either.
    velm::test::write_file(root.file(L"velm-file"), "x");
    register_folder(L"VELM", root.file(L"velm-file"));
    EXPECT_EQ(of(90), root.path() + L"base\\VELM");
}

// A BaseProgram value that is no directory gives way to %PROGRAMFILES%\Orvane, which must exist.
// With a missing PROGRAMFILES folder both the base folder and type 90 are empty.
TEST_F(FolderTypes, BaseProgramFolderFromProgramFiles) {
    register_folder(L"BaseProgram", root.path() + L"no-base");  // not a directory
    make_dir(L"pf\\Orvane\\VELM");
    {
        scoped_environment pf(L"PROGRAMFILES", root.path() + L"pf");
        EXPECT_EQ(base_program_folder().text(), root.path() + L"pf\\Orvane");
        EXPECT_EQ(of(90), root.path() + L"pf\\Orvane\\VELM");
    }
    {
        scoped_environment pf(L"PROGRAMFILES", root.path() + L"missing-pf");
        EXPECT_EQ(base_program_folder().text(), L"");
        EXPECT_EQ(of(90), L"");
    }
    // Once the inner scopes end, the fixture's unset PROGRAMFILES is back in force.
    EXPECT_EQ(base_program_folder().text(), L"");  // no variable at all
}

// A missing VELMCE folder falls back to base\VELMCE even though that folder is never made. Without
// a base program folder the result is empty.
TEST_F(FolderTypes, VelmceFallsBackWithoutExistenceTest) {
    register_folder(L"VELMCE", root.path() + L"no-ce");
    EXPECT_EQ(of(95), L"");  // no base program folder to fall back to
    register_folder(L"BaseProgram", make_dir(L"base"));
    EXPECT_EQ(of(95), root.path() + L"base\\VELMCE");
    EXPECT_FALSE(is_dir(root.path() + L"base\\VELMCE"));
}

// A missing ATM or DDS folder falls back to the same name under the type-90 folder, but only when
// that subfolder exists.
TEST_F(FolderTypes, AtmAndDdsFallBackThroughTheVelmBaseFolder) {
    register_folder(L"VelmATM", root.path() + L"no-atm");
    register_folder(L"VelmDDS", root.path() + L"no-dds");
    EXPECT_EQ(of(97), L"");  // no type-90 folder
    register_folder(L"VELM", make_dir(L"velm"));
    EXPECT_EQ(of(97), L"");  // type-90 folder without ATM
    make_dir(L"velm\\ATM");
    EXPECT_EQ(of(97), root.path() + L"velm\\ATM");
    EXPECT_EQ(of(98), L"");
    make_dir(L"velm\\DDS");
    EXPECT_EQ(of(98), root.path() + L"velm\\DDS");
}

// The create flag never makes the registered folders of types 2 and 4, but it makes the whole
// chain of each user type: 1, 3, 5 and 7.
TEST_F(FolderTypes, CreateFlagMakesOnlyTheUserFolders) {
    register_folder(L"VelmDIC", root.path() + L"sysdic");
    register_folder(L"VELM34", root.path() + L"v34");
    EXPECT_EQ(of(4, true), root.path() + L"sysdic");
    EXPECT_EQ(of(2, true), root.path() + L"v34");
    EXPECT_FALSE(is_dir(root.path() + L"sysdic"));
    EXPECT_FALSE(is_dir(root.path() + L"v34"));

    const std::wstring ad = root.path() + L"appdata\\";
    for (const auto& [type, sub] : {std::pair{1, L"Orvane\\Velm34"}, std::pair{3, L"Orvane\\VELM\\DIC"},
                                    std::pair{5, L"Orvane\\VELM\\DRT"}, std::pair{7, L"Orvane\\VELM\\DAR"}}) {
        EXPECT_FALSE(is_dir(ad + sub));
        EXPECT_EQ(of(type, true), ad + sub);
        EXPECT_TRUE(is_dir(ad + sub)) << "type " << type;
    }
}

// With APPDATA naming a file, creation fails and gives an empty result. Without the flag the
// joined path is still returned.
TEST_F(FolderTypes, UserFolderThatCannotBeCreatedIsEmpty) {
    velm::test::write_file(root.file(L"blocked"), "x");
    scoped_environment blocked(L"APPDATA", root.file(L"blocked"));
    EXPECT_EQ(of(3, true), L"");
    EXPECT_EQ(of(3, false), root.file(L"blocked") + L"\\Orvane\\VELM\\DIC");
}

// The cached folder is the APPDATA folder of the last user-type lookup whose APPDATA folder
// existed by the end of the call. Missing ones and other types leave it unchanged, and a folder
// made by the create flag counts.
TEST_F(FolderTypes, CachedApplicationDataFolderKeepsTheLastExistingOne) {
    make_dir(L"appdata");
    EXPECT_EQ(of(5), root.path() + L"appdata\\Orvane\\VELM\\DRT");
    EXPECT_EQ(cached_application_data_folder().text(), root.path() + L"appdata");

    {   // A folder that does not exist is not recorded.
        scoped_environment missing(L"APPDATA", root.path() + L"missing");
        EXPECT_EQ(of(7), root.path() + L"missing\\Orvane\\VELM\\DAR");
        EXPECT_EQ(cached_application_data_folder().text(), root.path() + L"appdata");
    }
    {   // Other types leave it alone.
        scoped_environment other(L"APPDATA", make_dir(L"other"));
        register_folder(L"VelmDIC", root.path() + L"sysdic");
        EXPECT_EQ(of(4), root.path() + L"sysdic");
        EXPECT_EQ(cached_application_data_folder().text(), root.path() + L"appdata");
    }
    {   // One that the creation makes counts.
        scoped_environment fresh(L"APPDATA", root.path() + L"fresh");
        EXPECT_EQ(of(1, true), root.path() + L"fresh\\Orvane\\Velm34");
        EXPECT_EQ(cached_application_data_folder().text(), root.path() + L"fresh");
    }
}

// Reuses the FolderTypes fixture's registry, environment and scratch folders.
class LocationResolver : public FolderTypes {};

// A relative path joins its type's folder with one backslash, and a leading backslash is dropped.
// An empty path gives an empty result, and type 0 keeps the path unchanged. A drive path or UNC
// path ignores the type. An unregistered or unknown type gives an empty result.
TEST_F(LocationResolver, StoredPathsToFullPaths) {
    register_folder(L"VelmDIC", root.path() + L"sysdic\\");
    location_resolver resolver;
    struct row {
        std::wstring relative;
        int type;
        std::wstring full;
    };
    const row rows[] = {
        {L"a.dic", 4, root.path() + L"sysdic\\a.dic"},
        {L"\\a.dic", 4, root.path() + L"sysdic\\a.dic"},
        {L"sub\\a.dic", 4, root.path() + L"sysdic\\sub\\a.dic"},
        {L"", 4, L""},
        {L"rel\\a.dic", 0, L"rel\\a.dic"},                  // type 0: unchanged
        {L"D:\\elsewhere\\a.dic", 4, L"D:\\elsewhere\\a.dic"},  // absolute: type ignored
        {L"D:\\elsewhere\\a.dic", 42, L"D:\\elsewhere\\a.dic"},
        {L"\\\\server\\share\\a.dic", 6, L"\\\\server\\share\\a.dic"},
        {L"a.dic", 6, L""},                                 // VelmDRT is not registered
        {L"a.dic", 42, L""},                                // unknown type
    };
    for (const row& r : rows) {
        EXPECT_EQ(resolver.resolve(VelmFilePath(r.relative), r.type, false).text(), r.full)
            << r.relative << " type " << r.type;
    }
}

// Each resolver keeps the folder it first found for a type, so the later registry change is seen
// only by a fresh resolver.
TEST_F(LocationResolver, EachTypeIsLookedUpOnceOnFirstUse) {
    register_folder(L"VelmDIC", root.path() + L"first");
    location_resolver resolver;
    EXPECT_EQ(resolver.resolve(VelmFilePath(L"a.dic"), 4, false).text(), root.path() + L"first\\a.dic");
    register_folder(L"VelmDIC", root.path() + L"second");
    EXPECT_EQ(resolver.resolve(VelmFilePath(L"b.dic"), 4, false).text(), root.path() + L"first\\b.dic");
    location_resolver fresh;
    EXPECT_EQ(fresh.resolve(VelmFilePath(L"a.dic"), 4, false).text(), root.path() + L"second\\a.dic");
}

// The flag of a type's first lookup is the one kept, so a later true creates nothing. Only a fresh
// resolver whose first call passes true makes the DIC chain.
TEST_F(LocationResolver, TheFirstUsesCreateFlagIsTheOneThatCounts) {
    const std::wstring dic = root.path() + L"appdata\\Orvane\\VELM\\DIC";
    location_resolver resolver;
    EXPECT_EQ(resolver.resolve(VelmFilePath(L"u.dic"), 3, false).text(), dic + L"\\u.dic");
    EXPECT_EQ(resolver.resolve(VelmFilePath(L"u.dic"), 3, true).text(), dic + L"\\u.dic");
    EXPECT_FALSE(is_dir(dic));

    location_resolver creating;
    EXPECT_EQ(creating.resolve(VelmFilePath(L"u.dic"), 3, true).text(), dic + L"\\u.dic");
    EXPECT_TRUE(is_dir(dic));
}

}  // namespace
