/*
 * Tests how profile settings are read and written through PFGetPrivateProfileString, CPFItem and
 * CPFSeriesItem against a sandboxed registry and a UTF-16 INI file. Each test starts from the
 * VelmRegistry fixture with both hives empty. It writes raw values with the test helpers, then
 * reads them back with a location string and a version number. The tests cover the mapping of
 * numbers to choice labels and the fallback from the user hive to the machine hive within the
 * item's version range. They also cover buffer truncation, location parsing, text conversion per
 * value type, and how a series list takes its hive from its first element.
 */
#include "velm/profile/pf_item.h"
#include "velm/profile/pf_manager.h"
#include "velm/profile/pf_profile_string.h"

#include "velm/test/process_fixture.h"
#include "velm_registry_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace velm::profile;
using namespace profile_test;
using velm::test::write_dword;
using velm::test::write_raw;
using velm::test::write_string;

// Every call in read_setting looks up this section and setting pair, with the same default text,
// so each expected result is either a choice label or that default.
constexpr wchar_t section[] = L"入力・変換";
constexpr wchar_t setting[] = L"保護モードプロセスと学習内容を共有する";
// The location names the store, not the exact key: the value is written under input_convert, one
// level below it, and the read still finds it, so the library adds the section's own subkey.
constexpr wchar_t user_common[] = L"HKEY_CURRENT_USER\\Software\\Orvane\\VELM\\34.0\\Common";
const std::wstring input_convert = v34 + L"\\Common\\InputConvert";

// Prefills the buffer with '#' so the result reflects only what the call wrote, and returns the
// text up to the first terminator.
std::wstring read_setting(const wchar_t* location, int version, std::size_t size = 64) {
    std::vector<wchar_t> buffer(size, L'#');
    const std::size_t n = PFGetPrivateProfileString(section, setting, L"既定", buffer.data(), size,
                                                    location, version, nullptr);
    // The returned count excludes the terminator and must match the text actually written; this
    // holds only if the call terminates the text inside the buffer.
    EXPECT_EQ(n, std::wcslen(buffer.data()));
    return buffer.data();
}

// An empty subclass so these tests share the sandbox that clears the product's keys in both hives
// before and after each test.
class ProfileModel : public VelmRegistry {};

TEST_F(ProfileModel, TheCommonSettingReadsAsItsChoiceLabelOrTheDefault) {
    struct row {
        const char* what;
        void (*write)();
        const wchar_t* expected;
    };
    // Only the DWORD values 0 and 1 have labels. An unlabeled number, a missing value, a
    // string-typed value and a three-byte DWORD all fall back to the default passed in.
    const row rows[] = {
        {"0", [] { write_dword(HKEY_CURRENT_USER, input_convert, setting, 0); }, L"しない"},
        {"1", [] { write_dword(HKEY_CURRENT_USER, input_convert, setting, 1); }, L"する"},
        {"2 has no label", [] { write_dword(HKEY_CURRENT_USER, input_convert, setting, 2); }, L"既定"},
        {"missing", [] {}, L"既定"},
        {"string-typed", [] { write_string(HKEY_CURRENT_USER, input_convert, setting, L"1"); },
         L"既定"},
        {"three bytes", [] {
             write_raw(HKEY_CURRENT_USER, input_convert, setting, REG_DWORD, {1, 0, 0});
         }, L"既定"},
    };
    for (const row& r : rows) {
        // Clearing the tree before each row keeps a value written by an earlier row from answering
        // this one.
        velm::test::delete_key_tree(HKEY_CURRENT_USER, velm_key);
        r.write();
        EXPECT_EQ(read_setting(user_common, 34), r.expected) << r.what;
    }
}

TEST_F(ProfileModel, AMachineValueIsFoundFromAUserLocationOnlyForCurrentVersions) {
    // The value exists only in the machine hive, so every read below depends on the fallback rule.
    write_dword(HKEY_LOCAL_MACHINE, input_convert, setting, 1);
    // Version -1 gives the same answer as 34 here.
    EXPECT_EQ(read_setting(user_common, -1), L"する");
    EXPECT_EQ(read_setting(user_common, 34), L"する");
    // Version 21 lies below the row's range, so the machine hive is not consulted and the default
    // comes back.
    EXPECT_EQ(read_setting(user_common, 21), L"既定");
    // The row holds up to version 34.
    EXPECT_EQ(read_setting(user_common, 35), L"既定");
    // The user's own value comes first.
    write_dword(HKEY_CURRENT_USER, input_convert, setting, 0);
    // With a user value of 0 and a machine value of 1, the user's label wins.
    EXPECT_EQ(read_setting(user_common, 34), L"しない");
}

// The size counts the terminator. For the label stored as 0, size 3 leaves room for two characters
// plus the terminator, and size 1 leaves room only for the terminator.
TEST_F(ProfileModel, ShortBuffersTakeWhatFits) {
    write_dword(HKEY_CURRENT_USER, input_convert, setting, 0);
    EXPECT_EQ(read_setting(user_common, 34, 3), L"しな");
    EXPECT_EQ(read_setting(user_common, 34, 1), L"");
    // The default is cut the same way.
    EXPECT_EQ(read_setting(L"HKEY_CURRENT_USER\\Software\\Orvane\\VELM\\34.0\\Nowhere", 34, 2),
              L"既");
    // With a zero-sized buffer the call returns 0 and writes nothing, so the sentinel keeps its
    // '#'.
    wchar_t untouched = L'#';
    EXPECT_EQ(PFGetPrivateProfileString(section, setting, L"x", &untouched, 0, user_common, 34,
                                        nullptr),
              0u);
    EXPECT_EQ(untouched, L'#');
    // A null section with a zero-sized buffer also returns 0.
    EXPECT_EQ(PFGetPrivateProfileString(nullptr, setting, L"x", &untouched, 0, user_common, 34,
                                        nullptr),
              0u);
}

// A location that is not in registry form is opened as an INI file. The file's value wins even
// though the registry holds 1 for the same setting.
TEST_F(ProfileModel, AnIniFileLocationIsReadAsAFile) {
    velm::test::scratch_folder folder(L"ini");
    const std::wstring ini = folder.file(L"prof.ini");
    // UTF-16 with byte-order mark, so the Japanese names read the same in any code page.
    std::wstring text = L"\xFEFF[入力・変換]\r\n保護モードプロセスと学習内容を共有する=ファイル\r\n";
    // Writes the raw bytes of the wide string, text.size() * sizeof(wchar_t) of them, with the
    // byte-order mark as the first unit.
    velm::test::write_file(ini, std::string(reinterpret_cast<const char*>(text.data()),
                                            text.size() * sizeof(wchar_t)));
    write_dword(HKEY_CURRENT_USER, input_convert, setting, 1);
    EXPECT_EQ(read_setting(ini.c_str(), 34), L"ファイル");
    // A file that does not exist gives the default rather than falling back to the registry.
    EXPECT_EQ(read_setting(folder.file(L"missing.ini").c_str(), 34), L"既定");
}

// None of these strings maps to a store: an empty string, a bare store name, a store other than
// the one holding the section, and a version joined to the store name without a separator.
TEST_F(ProfileModel, LocationsOutsideTheStoresGiveTheDefault) {
    write_dword(HKEY_CURRENT_USER, input_convert, setting, 1);
    for (const wchar_t* location :
         {L"", L"Common", L"HKEY_CURRENT_USER\\Software\\Orvane\\VELM\\34.0\\Profile",
          L"HKEY_CURRENT_USER\\Software\\Orvane\\VELM\\34.0Common"}) {
        EXPECT_EQ(read_setting(location, 34), L"既定");
    }
    // Letter case of the location does not matter.
    EXPECT_EQ(read_setting(L"hkey_current_user\\software\\orvane\\velm\\34.0\\common", 34), L"する");
}

// Values of every type through items made for the test's own section.
const CPFSectionDef test_section_def{L"テスト", L"Test"};
// Items of the test section are stored here, under the section definition's subkey Test.
const std::wstring test_key = v34 + L"\\Common\\Test";

// Builds a description for the test section with the given value type. It lists the values {1, 2,
// 4} with their three labels and ends with 34, the version bound the reads below use.
CPFItemDesc desc(std::int32_t type) {
    return {L"テスト", L"値", type, 3, 0, 0, {1, 2, 4}, {L"一", L"二", L"四"}, 0, 34};
}

// GetText with a null buffer and size 0 returns the size needed including the terminator, or
// nullopt when the stored value cannot be shown as the requested type. A buffer of that size then
// receives the text, and the call returns its length.
TEST_F(ProfileModel, GetTextByValueType) {
    CPFSection test_section(test_section_def);
    struct row {
        std::int32_t type;
        DWORD registry_type;
        std::vector<uint8_t> bytes;
        std::optional<std::wstring> text;
    };
    // The bytes are little-endian: five is 5, and minus_two is 0xFFFFFFFE, which reads as -2 when
    // signed.
    const std::vector<uint8_t> five = {5, 0, 0, 0};
    const std::vector<uint8_t> minus_two = {0xFE, 0xFF, 0xFF, 0xFF};
    // 'a', 'b' and a terminator as UTF-16LE bytes, six in all.
    const std::vector<uint8_t> sz = {L'a', 0, L'b', 0, 0, 0};
    // Type 0 shows an unsigned number and type 1 a signed one. Types 2 and 10 show the label of a
    // listed value, and 3 has no label, so it fails. Type 3 shows binary digits padded to three (5
    // gives 101, 0 gives 000). Type 6 joins 32-bit numbers with commas and fails on a length that
    // is not a multiple of 4 or on a DWORD. Type 11 turns bytes into text that stops at the first
    // zero byte, so 'y' is dropped. Types 4 and 9 read strings, 4 and 8 reject DWORDs, and 12 and
    // -1 are refused.
    const row rows[] = {
        {0, REG_DWORD, five, L"5"},
        {1, REG_DWORD, minus_two, L"-2"},
        {2, REG_DWORD, {4, 0, 0, 0}, L"四"},
        {10, REG_DWORD, {2, 0, 0, 0}, L"二"},
        {2, REG_DWORD, {3, 0, 0, 0}, std::nullopt},
        {3, REG_DWORD, five, L"101"},
        {3, REG_DWORD, {0, 0, 0, 0}, L"000"},
        {6, REG_BINARY, {1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}, L"1,-2"},
        {6, REG_BINARY, {}, L""},
        {6, REG_BINARY, {1, 0, 0}, std::nullopt},
        {6, REG_DWORD, five, std::nullopt},
        {11, REG_BINARY, {0x82, 0xA0, 'x', 0, 'y'}, L"あx"},
        {11, REG_BINARY, {}, L""},
        {4, REG_SZ, sz, L"ab"},
        {9, REG_SZ, sz, L"ab"},
        {4, REG_DWORD, five, std::nullopt},
        {8, REG_DWORD, five, std::nullopt},
        {12, REG_SZ, sz, std::nullopt},
        {-1, REG_SZ, sz, std::nullopt},
    };
    for (const row& r : rows) {
        velm::test::delete_key_tree(HKEY_CURRENT_USER, velm_key);
        write_raw(HKEY_CURRENT_USER, test_key, L"値", r.registry_type, r.bytes);
        const CPFItemDesc d = desc(r.type);
        CPFItem item(test_section, L"値", d);
        // The size query, with no buffer.
        const std::optional<std::size_t> needed =
            item.GetText(nullptr, 0, user_common, 34, true, nullptr);
        ASSERT_EQ(needed.has_value(), r.text.has_value()) << "type " << r.type;
        if (!r.text) {
            continue;
        }
        // The needed size counts the terminator: "-2" needs 3.
        EXPECT_EQ(*needed, r.text->size() + 1) << "type " << r.type;
        std::vector<wchar_t> buffer(*needed, L'#');
        EXPECT_EQ(item.GetText(buffer.data(), buffer.size(), user_common, 34, true, nullptr),
                  r.text->size());
        EXPECT_EQ(std::wstring(buffer.data()), *r.text) << "type " << r.type;
    }
}

// SetText stores text parsed for the item's type, and GetText gives the same text back. SetText
// rejects a label outside the choices, a number with trailing letters and a number beyond 32 bits.
// SetNumber works for the numeric type but is refused for the choice type, even for 1, which is a
// listed value.
TEST_F(ProfileModel, SetTextIsTheInverseOfGetText) {
    CPFSection test_section(test_section_def);
    struct row {
        std::int32_t type;
        const wchar_t* text;
    };
    // "011" round-trips as binary digits for type 3, and an empty list round-trips for type 6.
    const row rows[] = {{0, L"-17"}, {2, L"二"}, {3, L"011"}, {6, L"3,-4,5"}, {6, L""},
                        {11, L"かなABC"}, {4, L"文字"}};
    for (const row& r : rows) {
        const CPFItemDesc d = desc(r.type);
        CPFItem item(test_section, L"値", d);
        ASSERT_TRUE(item.SetText(r.text, user_common, 34, nullptr)) << "type " << r.type;
        wchar_t buffer[32] = {};
        ASSERT_TRUE(item.GetText(buffer, 32, user_common, 34, false, nullptr)) << "type " << r.type;
        EXPECT_EQ(std::wstring(buffer), r.text) << "type " << r.type;
    }
    const CPFItemDesc choice = desc(2);
    CPFItem item(test_section, L"値", choice);
    EXPECT_FALSE(item.SetText(L"三", user_common, 34, nullptr));
    const CPFItemDesc number = desc(0);
    CPFItem numeric(test_section, L"値", number);
    EXPECT_FALSE(numeric.SetText(L"12x", user_common, 34, nullptr));
    // 99999999999 does not fit in 32 bits, so it is rejected rather than stored clamped.
    EXPECT_FALSE(numeric.SetText(L"99999999999", user_common, 34, nullptr));
    ASSERT_TRUE(numeric.SetNumber(42, user_common, 34));
    EXPECT_EQ(numeric.GetNumber(user_common, 34, false), 42);
    EXPECT_FALSE(item.SetNumber(1, user_common, 34));
}

// A list setting: the first element decides the hive of the whole list.
const CPFSectionDef palette_def{L"文字パレット", L"Palette"};
const std::wstring user_palette = v34 + L"\\Common\\Palette";

// A series item for the second element of a three-name list. Only the machine hive holds elements
// 0 and 1 at first.
TEST_F(ProfileModel, SeriesListsAreReadFromTheHiveOfTheirFirstElement) {
    CPFSection palette(palette_def);
    const CPFItemDesc d = desc(4);
    const std::vector<std::wstring> names = {L"特殊記号表1", L"特殊記号表2", L"特殊記号表3"};
    CPFSeriesItem second(palette, names[1], d, names);
    write_string(HKEY_LOCAL_MACHINE, user_palette, names[0], L"m1");
    write_string(HKEY_LOCAL_MACHINE, user_palette, names[1], L"m2");

    // Not in the user's hive: the machine's list.
    EXPECT_FALSE(second.ExistsInUserHive(user_common, 34));
    EXPECT_EQ(second.ReadString(user_common, 34, true), L"m2");
    // The same read with the last argument false finds nothing, although the machine holds m2.
    EXPECT_EQ(second.ReadString(user_common, 34, false), std::nullopt);
    // The user's first element makes the list the user's: the second is missing there,
    // and the machine's second is not taken.
    write_string(HKEY_CURRENT_USER, user_palette, names[0], L"u1");
    EXPECT_TRUE(second.ExistsInUserHive(user_common, 34));
    // Once the user hive holds element 0, the whole list is read from it. Element 1 is missing
    // there, so the machine's m2 is not used.
    EXPECT_EQ(second.ReadString(user_common, 34, true), std::nullopt);
    // Old versions read each element once, where the location says.
    EXPECT_EQ(second.ReadString(user_common, 21, true), std::nullopt);
    // A plain item of the same name would take the machine's value.
    CPFItem plain(palette, names[1], d);
    // A plain CPFItem does not apply the first-element rule and falls back to the machine value.
    EXPECT_EQ(plain.ReadString(user_common, 34, true), L"m2");
}

// Writing the third element while the user hive has no first element copies the machine's elements
// into the user hive first. The DWORD keeps its type, and the user's stale second value is
// overwritten with the machine's 7 before u3 is written.
TEST_F(ProfileModel, WritingOneElementCopiesTheMachineListFirst) {
    CPFSection palette(palette_def);
    const CPFItemDesc d = desc(4);
    const std::vector<std::wstring> names = {L"特殊記号表1", L"特殊記号表2", L"特殊記号表3"};
    CPFSeriesItem third(palette, names[2], d, names);
    write_string(HKEY_LOCAL_MACHINE, user_palette, names[0], L"m1");
    write_dword(HKEY_LOCAL_MACHINE, user_palette, names[1], 7);
    write_string(HKEY_CURRENT_USER, user_palette, names[1], L"stale");
    ASSERT_TRUE(third.WriteString(user_common, L"u3", 34));
    EXPECT_EQ(velm::test::read_string(HKEY_CURRENT_USER, user_palette, names[0]), L"m1");
    EXPECT_EQ(velm::test::read_dword(HKEY_CURRENT_USER, user_palette, names[1]), 7u);
    EXPECT_EQ(velm::test::read_string(HKEY_CURRENT_USER, user_palette, names[2]), L"u3");
}

}  // namespace
