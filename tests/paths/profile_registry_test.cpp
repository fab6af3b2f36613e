/*
 * Tests the profile registry helpers: how a location text splits into a hive and key path, the
 * common store location, and writing and reading text, DWORD and binary values under a location
 * plus an optional subkey. The fixture gives each registry test an emptied sandbox in both hives.
 * Results are checked through the library's readers and directly with the registry test helpers,
 * so a write landing in the wrong key is caught.
 */
#include "velm/paths/profile_registry.h"

#include "paths_test_support.h"
#include "velm/test/registry_fixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace {

using namespace velm::paths;
using namespace velm::paths_test;

// These name the same key twice: once as a key path for the direct test helpers, and once as the
// location text the library takes.
constexpr wchar_t common_key[] = L"Software\\Orvane\\VELM\\34.0\\Common";
constexpr wchar_t common[] = L"HKEY_CURRENT_USER\\Software\\Orvane\\VELM\\34.0\\Common";
constexpr wchar_t setting[] = L"保護モードプロセスと学習内容を共有する";

TEST(ProfileLocations, HiveAndKeyOfALocationText) {
    struct row {
        const wchar_t* location;
        HKEY hive;
        const wchar_t* path;
    };
    // Only the HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE prefixes, in any letter case and followed
    // by a backslash, select a hive. Any other text, including a bare hive name or HKEY_USERS, is
    // taken as a profile name under the per-user Profile key.
    const row rows[] = {
        {L"HKEY_CURRENT_USER\\Software\\X", HKEY_CURRENT_USER, L"Software\\X"},
        {L"hkey_current_user\\Software\\X", HKEY_CURRENT_USER, L"Software\\X"},
        {L"HKEY_LOCAL_MACHINE\\Software\\Y", HKEY_LOCAL_MACHINE, L"Software\\Y"},
        {L"Hkey_Local_Machine\\", HKEY_LOCAL_MACHINE, L""},
        {L"Default", HKEY_CURRENT_USER, L"Software\\Orvane\\VELM\\34.0\\Profile\\Default"},
        {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER,
         L"Software\\Orvane\\VELM\\34.0\\Profile\\HKEY_CURRENT_USER"},
        {L"HKEY_USERS\\x", HKEY_CURRENT_USER, L"Software\\Orvane\\VELM\\34.0\\Profile\\HKEY_USERS\\x"},
    };
    for (const row& r : rows) {
        const profile_registry_key key = registry_key_of_location(r.location);
        EXPECT_EQ(key.hive, r.hive) << r.location;
        EXPECT_EQ(key.path, r.path) << r.location;
    }
}

TEST(ProfileLocations, CommonStore) {
    EXPECT_EQ(common_store_location().text(), common);
}

// The sandbox member clears the keys before and after each test, so no values from earlier runs
// are seen.
class ProfileRegistry : public ::testing::Test {
protected:
    orvane_sandbox sandbox;
};

TEST_F(ProfileRegistry, WritesLandWhereTheLocationSaysAndReadBack) {
    ASSERT_TRUE(write_profile_text(common, L"InputConvert", setting, L"しない"));
    EXPECT_EQ(velm::test::read_string(HKEY_CURRENT_USER, std::wstring(common_key) + L"\\InputConvert",
                                      setting),
              L"しない");
    EXPECT_EQ(read_profile_text(common, L"InputConvert", setting), L"しない");

    // The subkey is appended to the location's key, giving Profile\DicSet1 under the machine hive.
    ASSERT_TRUE(write_profile_dword(L"HKEY_LOCAL_MACHINE\\Software\\Orvane\\VELM\\34.0\\Profile",
                                    L"DicSet1", L"学習", 1));
    EXPECT_EQ(velm::test::read_dword(HKEY_LOCAL_MACHINE,
                                     L"Software\\Orvane\\VELM\\34.0\\Profile\\DicSet1", L"学習"),
              1u);
    EXPECT_EQ(read_profile_dword(L"HKEY_LOCAL_MACHINE\\Software\\Orvane\\VELM\\34.0\\Profile",
                                 L"DicSet1", L"学習"),
              1u);

    const std::vector<std::uint8_t> bytes{0, 1, 2, 0xFF};
    // A profile name such as Default resolves to Profile\Default under the user hive, as the
    // key_exists check confirms.
    ASSERT_TRUE(write_profile_binary(L"Default", L"AbbrevData", L"bin", bytes));
    EXPECT_EQ(read_profile_binary(L"Default", L"AbbrevData", L"bin"), bytes);
    EXPECT_TRUE(velm::test::key_exists(HKEY_CURRENT_USER,
                                       L"Software\\Orvane\\VELM\\34.0\\Profile\\Default\\AbbrevData"));

    // No subkey: the location's own key.
    ASSERT_TRUE(write_profile_dword(common, nullptr, L"Top", 7));
    EXPECT_EQ(velm::test::read_dword(HKEY_CURRENT_USER, common_key, L"Top"), 7u);
    // A null subkey and an empty one both address the location's own key.
    EXPECT_EQ(read_profile_dword(common, L"", L"Top"), 7u);
}

TEST_F(ProfileRegistry, MissingTextDeletesTheValue) {
    ASSERT_TRUE(write_profile_text(common, L"InputConvert", setting, L"する"));
    // Writing null text removes only the value; the subkey stays.
    EXPECT_TRUE(write_profile_text(common, L"InputConvert", setting, nullptr));
    EXPECT_EQ(read_profile_text(common, L"InputConvert", setting), std::nullopt);
    EXPECT_TRUE(velm::test::key_exists(HKEY_CURRENT_USER, std::wstring(common_key) + L"\\InputConvert"));
    // Already gone, and a key that is not there at all: both succeed, and nothing is made.
    EXPECT_TRUE(write_profile_text(common, L"InputConvert", setting, nullptr));
    EXPECT_TRUE(write_profile_text(common, L"Templates", setting, nullptr));
    EXPECT_FALSE(velm::test::key_exists(HKEY_CURRENT_USER, std::wstring(common_key) + L"\\Templates"));
}

TEST_F(ProfileRegistry, ReadsFailForMissingKeysValuesAndOtherTypes) {
    EXPECT_EQ(read_profile_text(common, L"InputConvert", L"x"), std::nullopt);
    EXPECT_EQ(read_profile_dword(common, L"InputConvert", L"x"), std::nullopt);
    wchar_t buffer[8] = L"stale";
    // The buffer form reports a missing value with false.
    EXPECT_FALSE(read_profile_text(common, L"InputConvert", L"x", buffer, 8));

    const std::wstring key = std::wstring(common_key) + L"\\InputConvert";
    velm::test::write_dword(HKEY_CURRENT_USER, key, L"number", 3);
    velm::test::write_string(HKEY_CURRENT_USER, key, L"text", L"3");
    // A REG_DWORD of only two bytes is not read as a number, and REG_EXPAND_SZ is not accepted as
    // text.
    velm::test::write_raw(HKEY_CURRENT_USER, key, L"short", REG_DWORD, {1, 2});
    velm::test::write_raw(HKEY_CURRENT_USER, key, L"expand", REG_EXPAND_SZ, {'a', 0, 0, 0});
    EXPECT_EQ(read_profile_text(common, L"InputConvert", L"number"), std::nullopt);
    EXPECT_EQ(read_profile_dword(common, L"InputConvert", L"text"), std::nullopt);
    EXPECT_EQ(read_profile_dword(common, L"InputConvert", L"short"), std::nullopt);
    EXPECT_EQ(read_profile_binary(common, L"InputConvert", L"text"), std::nullopt);
    EXPECT_EQ(read_profile_text(common, L"InputConvert", L"expand"), std::nullopt);
}

TEST_F(ProfileRegistry, TextsOfAnyStoredShapeAndSize) {
    const std::wstring key = std::wstring(common_key) + L"\\InputConvert";
    // Raw REG_SZ data need not end in a terminator. A missing one is supplied, an odd last byte is
    // dropped, the text stops at the first embedded NUL, and zero bytes read as empty text. The
    // 20000-character value shows reads are not held to a fixed buffer.
    velm::test::write_raw(HKEY_CURRENT_USER, key, L"no-nul", REG_SZ, {'a', 0, 'b', 0});
    velm::test::write_raw(HKEY_CURRENT_USER, key, L"odd", REG_SZ, {'a', 0, 'b'});
    velm::test::write_raw(HKEY_CURRENT_USER, key, L"inner-nul", REG_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0});
    velm::test::write_raw(HKEY_CURRENT_USER, key, L"empty", REG_SZ, {});
    const std::wstring big(20000, L'字');
    velm::test::write_string(HKEY_CURRENT_USER, key, L"big", big);
    EXPECT_EQ(read_profile_text(common, L"InputConvert", L"no-nul"), L"ab");
    EXPECT_EQ(read_profile_text(common, L"InputConvert", L"odd"), L"a");
    EXPECT_EQ(read_profile_text(common, L"InputConvert", L"inner-nul"), L"a");
    EXPECT_EQ(read_profile_text(common, L"InputConvert", L"empty"), L"");
    EXPECT_EQ(read_profile_text(common, L"InputConvert", L"big"), big);
}

TEST_F(ProfileRegistry, CallerBufferReadsAreCutAndTerminated) {
    ASSERT_TRUE(write_profile_text(common, L"InputConvert", L"v", L"abcdef"));
    struct row {
        std::size_t size;
        const wchar_t* expected;
    };
    // The size counts wchar_t including the terminator, so at most size - 1 characters are copied:
    // size 4 gives abc, and size 1 only the terminator. The extra # slot past the size catches any
    // write beyond it.
    for (const row& r : {row{7, L"abcdef"}, row{10, L"abcdef"}, row{6, L"abcde"}, row{4, L"abc"},
                         row{1, L""}}) {
        std::vector<wchar_t> buffer(r.size + 1, L'#');
        EXPECT_TRUE(read_profile_text(common, L"InputConvert", L"v", buffer.data(), r.size));
        EXPECT_STREQ(buffer.data(), r.expected) << r.size;
        EXPECT_EQ(buffer[r.size], L'#') << "wrote past the buffer of " << r.size;
    }
    wchar_t untouched = L'#';
    // A zero size or a null buffer fails without writing anything.
    EXPECT_FALSE(read_profile_text(common, L"InputConvert", L"v", &untouched, 0));
    EXPECT_EQ(untouched, L'#');
    EXPECT_FALSE(read_profile_text(common, L"InputConvert", L"v", nullptr, 5));
}

}  // namespace
