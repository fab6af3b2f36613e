// The association text's own rules, taken apart from registration.
#include "association_data.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace xml_access_library {
namespace {

TEST(association_text, percent_decoding_rules) {
    // Each case pairs an input text with the exact bytes percent_decode must return.
    struct decoding {
        const char* text;
        const char* bytes;
    } cases[] = {
        {"%41+%42", "A B"},
        {"a+b++", "a b  "},
        {"%4a%4A", "JJ"},
        {"%zz", "%zz"},
        {"%4", "%4"},      // fewer than two characters follow
        {"x%", "x%"},
        {"%-1", "%-1"},    // read, but not a byte value
        {"%+F", "\x0F"},   // a sign is tolerated by the conversion
        {"% F", "\x0F"},   // so is leading white space
        {"%4z", "%4z"},    // the conversion must take both characters
        {"%0x41", "%0x41"},
        {"%%41", "%%41"},  // "%%4" is consumed as one unit
        {"%25%41", "%A"},
        {"._-~", "._-~"},
    };
    // Taken together, the cases show that '+' decodes to a space and hex digits may be upper or
    // lower case. A '%' whose next two characters do not convert fully is kept as literal text.
    for (const decoding& c : cases) {
        EXPECT_EQ(percent_decode(c.text), c.bytes) << c.text;
    }
}

TEST(association_text, percent_encoding_keeps_only_dot_underscore_hyphen) {
    // Letters, digits and '~' are encoded too, while '.', '_' and '-' stay as they are. A space
    // becomes '+'.
    EXPECT_EQ(percent_encode("A b.c_d-e~0"), "%41+%62.%63_%64-%65%7E%30");
    EXPECT_EQ(percent_encode("\x8E\xAB\xFF"), "%8E%AB%FF");
    // The bytes include ':', '%' and '+', which clash with the text's own syntax. Encoding and
    // then decoding must give back all 8 bytes unchanged.
    EXPECT_EQ(percent_decode(percent_encode(std::string("\x01 \x7F\x80\xFF:%+", 8))),
              std::string("\x01 \x7F\x80\xFF:%+", 8));
}

TEST(association_text, make_association_data_reads_six_fields) {
    // The fields are colon-separated: caption, version, greater, name, module id, and
    // create-and-delete. The caption is percent-decoded from code page 932 bytes, so %8E%AB%8F%91
    // gives 辞書.
    const association_data r = make_association_data(L"%8E%AB%8F%91+A:34:true:dic01:mod01:true");
    EXPECT_EQ(r.caption, L"辞書 A");
    EXPECT_EQ(r.velm_version, 34);
    EXPECT_TRUE(r.greater);
    EXPECT_EQ(r.name, L"dic01");
    EXPECT_EQ(r.module_id, L"mod01");
    EXPECT_TRUE(r.create_and_delete);

    // Only a field that is exactly "true" counts as true, so "TRUE" and "True" read as false. The
    // version is read like read_decimal, and fields after the sixth are ignored.
    const association_data extra = make_association_data(L"x: -7z:TRUE:n::True:more:and:more");
    EXPECT_EQ(extra.velm_version, -7);
    EXPECT_FALSE(extra.greater);
    EXPECT_EQ(extra.module_id, L"");
    EXPECT_FALSE(extra.create_and_delete);
}

TEST(association_text, fewer_than_six_fields_fail) {
    // Each of these texts has fewer than five colons, so it cannot hold six fields.
    for (const wchar_t* text : {L"", L"abc", L"a:b:c:d:e", L"::::"}) {
        try {
            make_association_data(text);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "ravisk_setup_utility::make_association_data() : fault.");
        }
    }
    // Five colons give six empty fields, which parse to a default association_data.
    EXPECT_EQ(make_association_data(L":::::"), association_data{});
}

// A caption cut to a limit keeps whole characters only.
TEST(association_text, encode_caption_cuts_between_characters) {
    // The limit counts encoded characters. Each encoded byte takes 3 (%XX), while a space ('+') or
    // '.' takes 1. For example, 辞書 with a limit of 11 keeps only 辞 (6), and "a辞" with 8 keeps only
    // "a", since 3 + 6 = 9.
    struct cut {
        const wchar_t* caption;
        std::size_t limit;
        const char* encoded;
    } cases[] = {
        {L"辞書", 12, "%8E%AB%8F%91"},
        {L"辞書", 11, "%8E%AB"},
        {L"辞書", 6, "%8E%AB"},
        {L"辞書", 5, ""},
        {L"a辞", 8, "%61"},
        {L"a b.c", 8, "%61+%62."},
        {L"a b.c", 7, "%61+%62"},
        {L"", 0, ""},
    };
    for (const cut& c : cases) {
        EXPECT_EQ(encode_caption(c.caption, c.limit), c.encoded) << c.limit;
    }
}

TEST(association_text, round_trip) {
    association_data r;
    r.caption = L"Ｖ辞書 (2024) a.b";
    r.velm_version = 35;
    r.greater = true;
    r.name = L"dic01";
    r.module_id = L"m";
    const std::wstring text = make_association_text(r);
    // Only the caption is percent-encoded; name and module id are written as they are, so the
    // lowercase letters come from "dic01" and "m".
    EXPECT_EQ(text.find_first_not_of(L"%+.-_:0123456789ABCDEFabcdefghijklmnopqrstuvwxyz"),
              std::wstring::npos);
    EXPECT_EQ(make_association_data(text), r);
    EXPECT_TRUE(association_text_names(r, text));

    r.name = L"a:b";
    // A name that contains ':' shifts the fields when the text is read back, so the text no longer
    // names the record.
    EXPECT_FALSE(association_text_names(r, make_association_text(r)));
}

TEST(association_text, decimal_reading) {
    struct reading {
        const char* text;
        int32_t value;
    } cases[] = {{"34", 34}, {" \t+34", 34}, {"-5", -5}, {"34abc", 34}, {"abc", 0}, {"", 0},
                 {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"0x10", 0}};
    for (const reading& c : cases) {
        EXPECT_EQ(read_decimal(c.text), c.value) << c.text;
    }
}

}  // namespace
}  // namespace xml_access_library
