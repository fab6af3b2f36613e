/*
 * Drives the accessors that open_header returns for each kind through their capability answers,
 * type-code relations and field getters and setters. Each test writes a crafted header to a
 * scratch file, opens it with a kind and a check mask, and compares the answers row by row against
 * a table. Headers cut to a prefix show that a field which cannot be read gives an empty optional
 * rather than a guess.
 */
#include "layer_fixture.h"

#include "velm/common_file_header/common_accessor.h"
#include "velm/text.h"
#include "velm/unique_resource.h"

#include <typeinfo>

namespace {

using namespace velm::common_file_header;
using velm::test::dic_family_header;
using velm::test::header_builder;

class CommonAccessors : public velm::test::header_file {
protected:
    // Writes h under a new name, so no accessor from an earlier row still shares the file. It then
    // opens h read-only unless writable is set, running only check bit 1, the file id check. A
    // null accessor is recorded as a failure and returned as is.
    std::unique_ptr<common_accessor_base> open_as(const header_builder& h, std::uint32_t kind,
                                                  bool writable = false) {
        fresh_path();
        h.write(path_);
        auto accessor = open_header(path_, writable, kind, 1);
        EXPECT_NE(accessor, nullptr);
        return accessor;
    }
};

TEST_F(CommonAccessors, CompareTypeCodePerClass) {
    struct row {
        std::uint32_t kind;
        std::uint8_t code;
        std::int32_t relation;
    };
    // Relation 0 means the kind's own type code, 1 a lower code and 2 a higher one. Kind 8 expects
    // 0x0C, so 0x0B gives 1 and 0x0D gives 2. Kind 16 takes both 0x0A and 0x0B as its own.
    const row rows[] = {
        {1, 0x1D, 0}, {1, 0x1E, 2}, {1, 0x1C, 1}, {4, 0x1D, 0}, {2, 0xA0, 0}, {2, 0x1D, 1},
        {2, 0xA1, 2}, {8, 0x0C, 0}, {8, 0x0D, 2}, {8, 0x0B, 1}, {16, 0x0A, 0}, {16, 0x0B, 0},
        {32, 0x0C, 2}, {32, 0x09, 1}, {32, 0x0B, 0},
    };
    for (const row& r : rows) {
        auto a = open_as(dic_family_header().u8(19, r.code), r.kind);
        EXPECT_EQ(a->compare_type_code(r.code), r.relation) << r.kind << " " << int(r.code);
        EXPECT_EQ(a->get_type_code_relation(), r.relation) << r.kind << " " << int(r.code);
    }
}

// The sub kind is a word at 814 and the title is Shift-JIS text in the 64 bytes from 64. The type
// code defaults to 0x0B, which kind 32 takes as its own.
header_builder legacy(std::uint16_t sub_kind, const std::wstring& title, std::uint8_t code = 0x0B) {
    return dic_family_header().u8(19, code).u16(814, sub_kind).sjis(64, 64, title);
}

TEST_F(CommonAccessors, LegacyRuleL10) {
    const std::wstring idioms = L"VELM四字熟語ﾃﾞｰﾀ";
    struct row {
        std::uint16_t sub_kind;
        std::wstring title;
        std::uint8_t code;
        bool forced;
        std::optional<bool> expected;
    };
    // Unforced, sub kind 0xD1 answers true only for the half-width kana spelling of its title, and
    // 0xD4, 0xD6 and 0xDC answer true. Forcing turned both refused rows true under code 0x0B, but
    // not under the higher code 0x0C.
    const row rows[] = {
        {0x00D1, idioms, 0x0B, false, true},
        {0x00D1, L"VELM四字熟語データ", 0x0B, false, false},
        {0x00D1, L"", 0x0B, false, false},
        {0x00D1, L"other", 0x0B, true, true},
        {0x00D1, idioms, 0x0C, true, false},  // a newer type code refuses even when forced
        {0x00D2, idioms, 0x0A, false, false},
        {0x00D3, L"", 0x0B, false, false},
        {0x00D4, L"", 0x0B, false, true},
        {0x00D5, L"", 0x0B, false, false},
        {0x00D6, L"", 0x0B, false, true},
        {0x00D7, L"", 0x0B, false, false},
        {0x00DB, L"", 0x0B, false, false},
        {0x00DC, L"", 0x0B, false, true},
        {0x00DB, L"", 0x0B, true, true},
    };
    for (const row& r : rows) {
        auto a = open_as(legacy(r.sub_kind, r.title, r.code), 32);
        if (r.forced) {
            a->force();
        }
        EXPECT_EQ(a->capability_10(), r.expected) << std::hex << r.sub_kind << " " << r.forced;
    }
    // Without a readable type code there is no answer.
    legacy(0x00D1, idioms).write(path_, 19);
    // Only 19 bytes were written, so the type code at byte 19 is missing. Check mask 0 lets the
    // cut file open anyway.
    auto cut = open_header(path_, false, 32, 0);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->capability_10(), std::nullopt);
}

TEST_F(CommonAccessors, LegacyRuleL11AndFixedAnswers) {
    // Kind 32 with sub kind 0xDF and word 812 at 0 gives true for 9, 11 and 13 and false for 8.
    // Kind 16 with word 812 at 1 flips 8 to true and 11 to false.
    auto system_dict = open_as(legacy(0x00DF, L"").u16(812, 0), 32);
    EXPECT_EQ(system_dict->capability_8(), false);
    EXPECT_EQ(system_dict->capability_9(), true);
    EXPECT_EQ(system_dict->capability_11(), true);
    EXPECT_EQ(system_dict->capability_13(), true);
    auto user_dict = open_as(legacy(0x00DF, L"").u16(812, 1), 16);
    EXPECT_EQ(user_dict->capability_8(), true);
    EXPECT_EQ(user_dict->capability_11(), false);
    auto other = open_as(legacy(0x00D1, L"").u16(812, 0), 32);
    EXPECT_EQ(other->capability_11(), false);
    for (auto* a : {system_dict.get(), user_dict.get()}) {
        EXPECT_EQ(a->capability_12(), false);
        EXPECT_EQ(a->capability_14(), false);
        EXPECT_EQ(a->capability_17(), false);
        EXPECT_EQ(a->get_word_776_info(), 0);
    }
}

header_builder dar(std::uint16_t features, std::uint8_t code = 0x0C) {
    return dic_family_header().u8(19, code).u16(818, features).scrambled_utf16(128, 128, L"説明");
}

TEST_F(CommonAccessors, DarRulesD11D14D15) {
    struct row {
        std::uint16_t features;
        std::uint8_t code;
        bool read_only_attribute;
        // Capability 13 is checked against the c11 column, so in every row the two must agree.
        std::optional<bool> c11, c14, c15, c16, c17;
    };
    // Single bits of the word at 818. f1 clears 11 and 14; f2 clears 14; f3 clears 11, 14 and 15;
    // f4 clears 16; f5 clears 17.
    const std::uint16_t f1 = 1 << 1, f2 = 1 << 2, f3 = 1 << 3, f4 = 1 << 4, f5 = 1 << 5, f7 = 1 << 7;
    const row rows[] = {
        {0, 0x0C, false, true, true, true, true, true},
        {f7, 0x0C, false, true, true, true, true, true},   // bits above F6 matter to none
        {f1, 0x0C, false, false, false, true, true, true},
        {f2, 0x0C, false, true, false, true, true, true},
        {f3, 0x0C, false, false, false, false, true, true},
        {f4, 0x0C, false, true, false, true, false, true},
        {f5, 0x0C, false, true, false, true, true, false},
        {0, 0x0D, false, true, false, true, true, true},    // not the expected type code
        {0, 0x0C, true, false, true, false, true, true},   // read-only attribute
        {f1, 0x0C, true, false, false, false, true, true},
    };
    for (const row& r : rows) {
        dar(r.features, r.code).write(path_);
        if (r.read_only_attribute) {
            ASSERT_TRUE(SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        {
            auto a = open_header(path_, false, 8, 1);
            ASSERT_NE(a, nullptr);
            const auto tag = std::to_string(r.features) + "/" + std::to_string(r.code);
            EXPECT_EQ(a->capability_11(), r.c11) << tag;
            EXPECT_EQ(a->capability_13(), r.c11) << tag;
            EXPECT_EQ(a->capability_14(), r.c14) << tag;
            EXPECT_EQ(a->capability_15(), r.c15) << tag;
            EXPECT_EQ(a->capability_16(), r.c16) << tag;
            EXPECT_EQ(a->capability_17(), r.c17) << tag;
            EXPECT_EQ(a->capability_8(), false);
            EXPECT_EQ(a->capability_9(), true);
            EXPECT_EQ(a->capability_10(), false);
            EXPECT_EQ(a->capability_12(), false);
            a->force();
            EXPECT_EQ(a->capability_16(), true) << tag;
        }
        // With the read-only attribute left on, the next row's write to this path would fail.
        SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    // A file this process cannot write, with no read-only attribute: held by another
    // handle that shares reading only.
    dar(0).write(path_);
    {
        // Because only reading is shared, any open for writing fails while holder lives, yet a
        // read-only open_header succeeds. Capabilities 11 and 15 then turn false as under the
        // attribute, while 17 stays true.
        velm::unique_file holder(CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder);
        auto held = open_header(path_, false, 8, 1);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->capability_15(), false);
        EXPECT_EQ(held->capability_11(), false);
        EXPECT_EQ(held->capability_17(), true);
    }
    // Feature bits that cannot be read leave the answers open.
    dar(0).write(path_, 818);
    // The header ends right before the feature word at 818, so the answers that depend on it are
    // empty.
    auto cut = open_header(path_, false, 8, 1);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->capability_11(), std::nullopt);
    EXPECT_EQ(cut->capability_16(), std::nullopt);
    EXPECT_EQ(cut->capability_8(), false);
}

TEST(ExcludedTexts, ListMustEndWithItsSentinel) {
    using common_accessor::listed_before_sentinel;
    // The empty string ends the list and is never reported as listed. A list whose last entry is
    // not empty throws std::logic_error.
    const wchar_t* const good[] = {L"A", L"B", L""};
    EXPECT_TRUE(listed_before_sentinel(good, L"B"));
    EXPECT_FALSE(listed_before_sentinel(good, L"C"));
    EXPECT_FALSE(listed_before_sentinel(good, L""));
    const wchar_t* const bad[] = {L"A", L"B"};
    try {
        listed_before_sentinel(bad, L"C");
        ADD_FAILURE() << "a list without its sentinel was accepted";
    } catch (const std::logic_error& e) {
        // The message is compared after narrowing to the Shift-JIS code page, the encoding what()
        // carries.
        EXPECT_EQ(std::string(e.what()), velm::narrow(L"定数末尾の番兵が不正です", velm::cp_shift_jis));
    }
}

TEST_F(CommonAccessors, DicAnswersAndTitleConversions) {
    // Kind 1 opened writable, with word 812 at 1, word 776 at 5, word 858 at 2, byte 20 at 7,
    // three date bytes from 21 and an empty title.
    auto a = open_as(dic_family_header().u16(812, 1).u16(776, 5).u16(858, 2)
                         .bytes(21, {0x24, 0x05, 0x31}).u8(20, 7).sjis(64, 64, L""),
                     1, true);
    EXPECT_EQ(a->capability_8(), true);
    EXPECT_EQ(a->capability_9(), false);
    EXPECT_EQ(a->capability_10(), std::nullopt);
    EXPECT_EQ(a->capability_17(), std::nullopt);
    // This class reports the stored word 5 as 1, while dar_access passes the raw word through.
    EXPECT_EQ(a->get_word_776_info(), 1);
    EXPECT_EQ(a->get_word_858_set(), true);
    EXPECT_EQ(a->get_byte_20(), 7);
    // Each date byte reads as the decimal digits of its hex nibbles, so 0x24, 0x05 and 0x31 give
    // 24, 5 and 31.
    EXPECT_EQ(a->get_made_date(), (made_date{24, 5, 31}));

    EXPECT_EQ(a->get_title(), L"");
    // Read as a wide string the empty title is empty, but its Shift-JIS form throws std::bad_cast.
    // Setting an empty Shift-JIS title fails with code 1.
    EXPECT_THROW(a->get_title_sjis(), std::bad_cast);
    const access_result empty = a->set_title_sjis("");
    EXPECT_TRUE(empty.failed);
    EXPECT_EQ(empty.code, 1);
    EXPECT_FALSE(a->set_title_sjis("\x8E\xAB\x8F\x91").failed);  // 辞書
    EXPECT_EQ(a->get_title(), L"辞書");
    EXPECT_EQ(a->get_title_sjis(), "\x8E\xAB\x8F\x91");
    EXPECT_FALSE(a->set_word_858().failed);
    EXPECT_FALSE(a->set_long_text(L"長い説明").failed);
    a.reset();
    // Once the accessor is released, the file holds the title followed by a terminating zero, and
    // set_word_858 has stored the word 1.
    EXPECT_EQ(raw(64, 5), (std::vector<std::uint8_t>{0x8E, 0xAB, 0x8F, 0x91, 0}));
    EXPECT_EQ(raw(858, 2), (std::vector<std::uint8_t>{0, 1}));

    auto again = open_header(path_, false, 1, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->get_long_text(), L"長い説明");
    EXPECT_EQ(again->get_word_858_set(), true);

    // A date field that is not three bytes long gives no date.
    fresh_path();
    // 23 bytes hold only two of the three date bytes and none of the title.
    dic_family_header().write(path_, 23);
    auto cut = open_header(path_, false, 1, 1);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->get_made_date(), std::nullopt);
    EXPECT_EQ(cut->get_title_sjis(), std::nullopt);
}

TEST_F(CommonAccessors, DarAddsFeatureBitsAndWord776) {
    // Both words are read as stored, so 0x0102 and 0x0304 come back unchanged.
    auto a = open_as(dar(0x0102).u16(776, 0x0304), 8);
    auto* d = dynamic_cast<common_accessor::dar_access*>(a.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->get_feature_bits(), 0x0102);
    EXPECT_EQ(d->get_word_776(), 0x0304);
    EXPECT_EQ(d->get_word_776_info(), 0x0304);
}

}  // namespace
