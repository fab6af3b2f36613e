/*
 * Tests RemoveFromDrtLists and RemoveCommonRegistrations. The main DRT list keeps parallel File,
 * Title and Type values counted by Count, and each language subkey keeps File and Enable values
 * with its own Count. An entry matches when its full path equals, without case, the path
 * ResolveItemPath builds from the item's location and file. Each changed list is rewritten from
 * index 0 with a new Count. RemoveCommonRegistrations deletes the keys, in the family named by an
 * item's kind and number, whose File matches that item. A spoiled File, Time or Product in any
 * registration of that family fails the call.
 */
#include "velm/profile/dictionary_storage.h"

#include "velm_registry_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace velm::profile;
using namespace profile_test;
using velm::test::key_exists;
using velm::test::read_dword;
using velm::test::read_string;
using velm::test::subkey_names;
using velm::test::value_names;
using velm::test::write_dword;
using velm::test::write_string;

const std::wstring drt = L"Software\\Orvane\\VELM\\DRT\\1.0";

ProductItems items(std::initializer_list<const wchar_t*> texts) {
    ProductItems list;
    for (const wchar_t* text : texts) {
        list.push_back(ParseProductItem(text).value());
    }
    return list;
}

// Type is 10 + i, so a moved entry can be traced by its Type.
void main_entry(HKEY hive, int i, const std::wstring& file) {
    const std::wstring n = std::to_wstring(i);
    write_string(hive, drt, L"File" + n, file);
    write_string(hive, drt, L"Title" + n, L"title " + n);
    write_dword(hive, drt, L"Type" + n, 10 + i);
}

// Enable alternates 0, 1, ... with i, so a moved entry shows whether it kept its own flag.
void language_entry(HKEY hive, const wchar_t* language, int i, const std::wstring& file) {
    const std::wstring key = drt + L"\\" + language;
    write_string(hive, key, L"File" + std::to_wstring(i), file);
    write_dword(hive, key, L"Enable" + std::to_wstring(i), i % 2);
}

class DrtLists : public VelmRegistry {};

TEST_F(DrtLists, EntriesGoFromAllThreeListsWhichAreRewrittenCompactly) {
    const HKEY hive = HKEY_LOCAL_MACHINE;
    write_dword(hive, drt, L"Count", 3);
    main_entry(hive, 0, L"C:\\d\\keep.drt");
    main_entry(hive, 1, L"C:\\D\\GONE.DRT");
    main_entry(hive, 2, L"C:\\d\\last.drt");
    write_dword(hive, drt + L"\\Japanese", L"Count", 2);
    language_entry(hive, L"Japanese", 0, L"c:\\d\\gone.drt");
    language_entry(hive, L"Japanese", 1, L"C:\\d\\keep.drt");
    write_dword(hive, drt + L"\\English", L"Count", 1);
    language_entry(hive, L"English", 0, L"C:\\d\\gone.drt");

    // This path matches C:\D\GONE.DRT and c:\d\gone.drt without case, and English's only entry.
    ASSERT_TRUE(RemoveFromDrtLists(hive, items({L"6,C:\\d\\gone.drt,DRT"})));
    EXPECT_EQ(read_dword(hive, drt, L"Count"), 2u);
    // The old entry 2 moves to index 1 with its Title and Type (12 = 10 + 2), and the index-2
    // values are deleted.
    EXPECT_EQ(read_string(hive, drt, L"File1"), L"C:\\d\\last.drt");
    EXPECT_EQ(read_string(hive, drt, L"Title1"), L"title 2");
    EXPECT_EQ(read_dword(hive, drt, L"Type1"), 12u);
    EXPECT_FALSE(read_string(hive, drt, L"File2"));
    EXPECT_FALSE(read_string(hive, drt, L"Title2"));
    EXPECT_FALSE(read_dword(hive, drt, L"Type2"));
    EXPECT_EQ(read_dword(hive, drt + L"\\Japanese", L"Count"), 1u);
    EXPECT_EQ(read_string(hive, drt + L"\\Japanese", L"File0"), L"C:\\d\\keep.drt");
    // Enable0 is 1 because the moved entry was index 1 (1 % 2).
    EXPECT_EQ(read_dword(hive, drt + L"\\Japanese", L"Enable0"), 1u);
    // Only Count, File0 and Enable0 remain.
    EXPECT_EQ(value_names(hive, drt + L"\\Japanese").size(), 3u);
    EXPECT_EQ(value_names(hive, drt + L"\\English"), std::vector<std::wstring>{L"Count"});
    // An emptied list keeps its Count value, now 0.
    EXPECT_EQ(read_dword(hive, drt + L"\\English", L"Count"), 0u);
}

TEST_F(DrtLists, AMainListThatCannotBeLoadedIsTheUsersToKeepButFailsTheMachine) {
    for (const HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        // A Count of 101 makes the main list unloadable.
        write_dword(hive, drt, L"Count", 101);
        main_entry(hive, 0, L"C:\\d\\gone.drt");
        EXPECT_EQ(RemoveFromDrtLists(hive, items({L"6,C:\\d\\gone.drt,DRT"})),
                  hive == HKEY_CURRENT_USER);
        EXPECT_EQ(read_dword(hive, drt, L"Count"), 101u);
        EXPECT_EQ(read_string(hive, drt, L"File0"), L"C:\\d\\gone.drt");
    }
    // A missing title spoils the main list the same way.
    write_dword(HKEY_LOCAL_MACHINE, drt, L"Count", 1);
    velm::test::delete_key_tree(HKEY_LOCAL_MACHINE, drt);
    write_dword(HKEY_LOCAL_MACHINE, drt, L"Count", 1);
    write_string(HKEY_LOCAL_MACHINE, drt, L"File0", L"C:\\d\\gone.drt");
    write_dword(HKEY_LOCAL_MACHINE, drt, L"Type0", 1);
    // Title0 is missing.
    EXPECT_FALSE(RemoveFromDrtLists(HKEY_LOCAL_MACHINE, items({L"6,C:\\d\\gone.drt,DRT"})));
    // A language list that cannot be loaded fails in either hive.
    write_dword(HKEY_CURRENT_USER, drt, L"Count", 0);
    // Count says 2 but only entry 0 is written.
    write_dword(HKEY_CURRENT_USER, drt + L"\\English", L"Count", 2);
    language_entry(HKEY_CURRENT_USER, L"English", 0, L"C:\\x");
    EXPECT_FALSE(RemoveFromDrtLists(HKEY_CURRENT_USER, items({L"6,C:\\d\\gone.drt,DRT"})));
}

// Titles have no length limit of their own: a long one neither spoils the list nor is cut
// when the list is rewritten.
TEST_F(DrtLists, ALongTitleIsKeptWhole) {
    const HKEY hive = HKEY_LOCAL_MACHINE;
    // The 2000-character title goes on entry 1.
    const std::wstring long_title(2000, L'題');
    write_dword(hive, drt, L"Count", 2);
    main_entry(hive, 0, L"C:\\d\\gone.drt");
    main_entry(hive, 1, L"C:\\d\\keep.drt");
    write_string(hive, drt, L"Title1", long_title);
    ASSERT_TRUE(RemoveFromDrtLists(hive, items({L"6,C:\\d\\gone.drt,DRT"})));
    EXPECT_EQ(read_dword(hive, drt, L"Count"), 1u);
    EXPECT_EQ(read_string(hive, drt, L"File0"), L"C:\\d\\keep.drt");
    EXPECT_EQ(read_string(hive, drt, L"Title0"), long_title);
    // Type 11 = 10 + 1 shows that the old entry 1 moved whole.
    EXPECT_EQ(read_dword(hive, drt, L"Type0"), 11u);
}

TEST_F(DrtLists, NothingToDoWithoutElectronicDictionariesOrLists) {
    // There is no DRT key yet, so nothing is done.
    EXPECT_TRUE(RemoveFromDrtLists(HKEY_LOCAL_MACHINE, items({L"6,C:\\d\\gone.drt,DRT"})));
    write_dword(HKEY_LOCAL_MACHINE, drt, L"Count", 101);
    // A product with no DRT item leaves the lists unread, so even an unloadable Count cannot fail
    // it.
    EXPECT_TRUE(RemoveFromDrtLists(HKEY_LOCAL_MACHINE, items({L"3,a.dic,DIC"})));
}

TEST_F(DrtLists, PathsOfOtherLocationsAreResolvedFromTheirFolder) {
    write_string(HKEY_LOCAL_MACHINE, L"Software\\Orvane\\Velm\\SETUP\\Folder", L"VelmDIC",
                 L"C:\\sys\\dic");
    write_dword(HKEY_LOCAL_MACHINE, drt, L"Count", 2);
    main_entry(HKEY_LOCAL_MACHINE, 0, L"C:\\SYS\\DIC\\e.drt");
    main_entry(HKEY_LOCAL_MACHINE, 1, L"plain.drt");
    // Location 4 uses the VelmDIC folder, so e.drt becomes C:\sys\dic\e.drt and matches
    // C:\SYS\DIC\e.drt. Location 0 keeps plain.drt as written.
    ASSERT_TRUE(RemoveFromDrtLists(HKEY_LOCAL_MACHINE, items({L"4,e.drt,DRT", L"0,plain.drt,DRT"})));
    EXPECT_EQ(read_dword(HKEY_LOCAL_MACHINE, drt, L"Count"), 0u);
    // A folder that cannot be found fails the step.
    EXPECT_FALSE(RemoveFromDrtLists(HKEY_LOCAL_MACHINE, items({L"8,e.drt,DRT"})));
}

TEST_F(DrtLists, ItemPathsByLocation) {
    write_string(HKEY_LOCAL_MACHINE, L"Software\\Orvane\\Velm\\SETUP\\Folder", L"VelmDAR",
                 L"C:\\sys\\dar\\");
    write_string(HKEY_LOCAL_MACHINE, L"Software\\Orvane\\Velm\\SETUP\\Folder", L"BaseProgram",
                 L"C:\\base");
    struct row {
        int location;
        const wchar_t* file;
        std::optional<std::wstring> path;
    };
    // A folder with a trailing backslash gets none added, and text after the first comma is
    // dropped. An absolute file is kept as is. Location 2 ignores the file and gives BaseProgram
    // plus VELM34. Locations 9 and -1, and a location whose folder is unset, give no path.
    const row rows[] = {
        {0, L"rel\\a.dic", L"rel\\a.dic"},
        {8, L"a.dar", L"C:\\sys\\dar\\a.dar"},
        {8, L"a.dar,more", L"C:\\sys\\dar\\a.dar"},
        {8, L"D:\\abs.dar", L"D:\\abs.dar"},
        {4, L"a.dic", std::nullopt},
        {2, L"ignored", L"C:\\base\\VELM34"},
        {9, L"a", std::nullopt},
        {-1, L"a", std::nullopt},
    };
    for (const row& r : rows) {
        const auto path = ResolveItemPath(r.location, r.file);
        ASSERT_EQ(path.has_value(), r.path.has_value()) << r.location;
        if (path) {
            EXPECT_EQ(path->text(), *r.path) << r.location;
        }
    }
    write_string(HKEY_LOCAL_MACHINE, L"Software\\Orvane\\Velm\\SETUP\\Folder", L"VELM34", L"C:\\v34");
    // Once a VELM34 folder is set, location 2 uses it instead of BaseProgram.
    EXPECT_EQ(ResolveItemPath(2, L"x")->text(), L"C:\\v34");
}

const std::wstring families = L"Software\\Orvane\\VELM\\";

void registration(const std::wstring& family, const std::wstring& name, const std::wstring& file,
                  const wchar_t* time = L"20240101120000") {
    const std::wstring key = families + family + L"\\" + name;
    write_string(HKEY_LOCAL_MACHINE, key, L"File", file);
    // A null time leaves out Time, which spoils the registration.
    if (time != nullptr) {
        write_string(HKEY_LOCAL_MACHINE, key, L"Time", time);
    }
}

class CommonRegistrations : public VelmRegistry {};

TEST_F(CommonRegistrations, TheNumberNamesTheFamilyWhoseRegistrationGoes) {
    registration(L"DAR\\3.0", L"r1", L"7,other.dar");
    registration(L"DAR\\3.0", L"r2", L"7,AB.DAR");
    registration(L"DAR\\1.0", L"r3", L"7,ab.dar");
    registration(L"DIC\\1.0", L"r4", L"3,x.dic");
    // Number 3 picks DAR 3.0, so r2 (AB.DAR) goes while r3 in DAR 1.0 stays.
    ASSERT_TRUE(RemoveCommonRegistrations(items({L"7,ab.dar,DAR,3", L"3,x.dic,DIC"})));
    EXPECT_EQ(subkey_names(HKEY_LOCAL_MACHINE, families + L"DAR\\3.0"),
              std::vector<std::wstring>{L"r1"});
    EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, families + L"DAR\\1.0\\r3"));
    // An item without a number has no registration to remove.
    EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, families + L"DIC\\1.0\\r4"));

    // These numbers name families that are not written here, and the call fails.
    EXPECT_FALSE(RemoveCommonRegistrations(items({L"7,ab.dar,DAR,4"})));
    EXPECT_FALSE(RemoveCommonRegistrations(items({L"3,x.dic,DIC,2"})));
    EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, families + L"DIC\\1.0\\r4"));
    // X.DIC matches x.dic without case in DIC 1.0.
    ASSERT_TRUE(RemoveCommonRegistrations(items({L"3,X.DIC,DIC,1"})));
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, families + L"DIC\\1.0\\r4"));
}

TEST_F(CommonRegistrations, ASpoiledRegistrationFailsEveryProductOfItsFamily) {
    registration(L"DSY\\1.0", L"good", L"3,s.dsy");
    registration(L"DSY\\1.0", L"no time", L"3,t.dsy", nullptr);
    // no time spoils DSY 1.0, so every DSY item fails, with or without a number and whatever its
    // file.
    for (const wchar_t* item : {L"3,s.dsy,DSY,1", L"3,s.dsy,DSY", L"4,q.dsy,DSY,1"}) {
        EXPECT_FALSE(RemoveCommonRegistrations(items({item})));
    }
    EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, families + L"DSY\\1.0\\good"));
    // Other families are not read for a product without items of them.
    EXPECT_TRUE(RemoveCommonRegistrations(items({L"3,a.dic,DIC,1"})));

    struct row {
        const char* what;
        void (*spoil)(const std::wstring& key);
    };
    const row rows[] = {
        {"Time too long", [](const std::wstring& k) {
             write_string(HKEY_LOCAL_MACHINE, k, L"Time", L"20240101120000001");
         }},
        {"Time of 13 digits", [](const std::wstring& k) {
             write_string(HKEY_LOCAL_MACHINE, k, L"Time", L"2024010112000");
         }},
        {"Time of 15 digits", [](const std::wstring& k) {
             write_string(HKEY_LOCAL_MACHINE, k, L"Time", L"202401011200000");
         }},
        {"Time with separators", [](const std::wstring& k) {
             write_string(HKEY_LOCAL_MACHINE, k, L"Time", L"2024-01-01 12:00");
         }},
        {"Time with a letter", [](const std::wstring& k) {
             write_string(HKEY_LOCAL_MACHINE, k, L"Time", L"2024010112000x");
         }},
        {"Time empty", [](const std::wstring& k) {
             write_string(HKEY_LOCAL_MACHINE, k, L"Time", L"");
         }},
        {"File empty", [](const std::wstring& k) { write_string(HKEY_LOCAL_MACHINE, k, L"File", L""); }},
        {"File too long", [](const std::wstring& k) {
             // "3," plus 261 characters gives a File of 263, one past the 262 allowed.
             write_string(HKEY_LOCAL_MACHINE, k, L"File", L"3," + std::wstring(261, L'f'));
         }},
        {"File not text", [](const std::wstring& k) { write_dword(HKEY_LOCAL_MACHINE, k, L"File", 3); }},
        {"Product empty", [](const std::wstring& k) { write_string(HKEY_LOCAL_MACHINE, k, L"Product", L""); }},
        {"Product too long", [](const std::wstring& k) {
             write_string(HKEY_LOCAL_MACHINE, k, L"Product", std::wstring(261, L'p'));
         }},
    };
    for (const row& r : rows) {
        // Each row starts from a fresh DES family with a matching t and a spoiled x.
        velm::test::delete_key_tree(HKEY_LOCAL_MACHINE, families + L"DES\\1.0");
        registration(L"DES\\1.0", L"t", L"3,t.des");
        registration(L"DES\\1.0", L"x", L"3,x.des");
        r.spoil(families + L"DES\\1.0\\x");
        // The spoiled x fails the call before t, which matches, can be deleted.
        EXPECT_FALSE(RemoveCommonRegistrations(items({L"3,t.des,DES,1"}))) << r.what;
        EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, families + L"DES\\1.0\\t")) << r.what;
    }
    // Limits themselves are fine: 16-character time, 262-character file, 260-character product.
    velm::test::delete_key_tree(HKEY_LOCAL_MACHINE, families + L"DES\\1.0");
    registration(L"DES\\1.0", L"t", L"3,t.des", L"2024010112000001");
    registration(L"DES\\1.0", L"x", L"3," + std::wstring(260, L'f'));
    write_string(HKEY_LOCAL_MACHINE, families + L"DES\\1.0\\x", L"Product", std::wstring(260, L'p'));
    // With nothing spoiled, the matching t is deleted.
    EXPECT_TRUE(RemoveCommonRegistrations(items({L"3,t.des,DES,1"})));
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, families + L"DES\\1.0\\t"));
}

}  // namespace
