#include "layer_fixture.h"

#include "velm/common_file_header/attachers.h"
#include "velm/common_file_header/field_access.h"
#include "velm/common_file_header/proxies.h"
#include "velm/unique_resource.h"

namespace {

using namespace velm::common_file_header;
using velm::test::dic_family_header;
using velm::test::header_builder;
using bytes = std::vector<std::uint8_t>;

class ByteLayer : public velm::test::header_file {};

bytes field_of(const std::string& s, std::size_t size) {
    bytes b(s.begin(), s.end());
    b.resize(size, 0);
    return b;
}

TEST_F(ByteLayer, ShiftJisFieldsRead) {
    struct row {
        bytes stored;
        std::wstring expected;
    };
    const row rows[] = {
        {field_of("DIC", 8), L"DIC"},
        {field_of("", 8), L""},
        {field_of("ABCDEFGH", 8), L"ABCDEFGH"},           // no terminator in a full field
        {field_of("\x93\xfa\x96\x7b", 8), L"日本"},
        {field_of("AB\0CD", 8), L"AB"},                   // the text ends at its first NUL
    };
    for (const row& r : rows) {
        auto file = open(header_builder().bytes(0, r.stored));
        EXPECT_EQ((get_field<sjis_attacher, data_access_proxy>(*file, 0, 8)), r.expected);
    }
}

// A value that does not fit is refused, never cut: code 0 and the field keeps its bytes.
// A character code page 932 lacks is code 1.
TEST_F(ByteLayer, ShiftJisFieldsWrite) {
    struct row {
        std::wstring value;
        bool failed;
        std::int32_t code;
        bytes field_after;
    };
    const bytes before = field_of("OLD", 8);
    const row rows[] = {
        {L"DIC", false, 0, field_of("DIC", 8)},
        {L"", false, 0, field_of("", 8)},
        {L"ABCDEFGH", false, 0, field_of("ABCDEFGH", 8)},
        {L"ABCDEFGHI", true, 0, before},
        {L"日本語です", true, 0, before},  // 10 bytes in code page 932
        {L"ｶﾅ", false, 0, field_of("\xb6\xc5", 8)},
        {L"\u00e9", true, 1, before},      // would only come back as a best-fit "e"
        {L"\u4e02", true, 1, before},      // a CJK ideograph outside JIS
        {L"\U0001F600", true, 1, before},
    };
    for (const row& r : rows) {
        auto file = open(header_builder().bytes(0, before).bytes(8, field_of("NEXT", 8)));
        const access_result result = set_field<sjis_attacher, data_access_proxy>(*file, 0, 8, r.value);
        EXPECT_EQ(result.failed, r.failed);
        if (r.failed) {
            EXPECT_EQ(result.code, r.code);
        }
        file.reset();
        EXPECT_EQ(raw(0, 8), r.field_after);
        EXPECT_EQ(raw(8, 8), field_of("NEXT", 8));  // padding stops at the field's end
    }
}

TEST_F(ByteLayer, Utf16TextIsValidatedBeforeItIsStored) {
    const std::wstring ivs = L"\xDB40\xDD00";  // U+E0100
    struct row {
        std::wstring value;
        bool failed;
    };
    const row rows[] = {
        {L"辞書", false},
        {L"\U00020B9F", false},               // a supplementary character, as a pair
        {L"葛" + ivs, false},                  // a selector after its base character
        {L"A\xD800", true},                    // high surrogate at the end
        {L"\xD800" L"A", true},                // high surrogate not followed by a low one
        {L"A\xDC00", true},                    // low surrogate on its own
        {ivs + L"A", true},                    // a selector as the first character
        {L"葛" + ivs + ivs, true},             // two selectors in a row
        {L"\xDB40\xDDEF" L"A", true},          // the last selector, first
        {L"\xDB40\xDDF0" L"A", false},         // just past the selectors: a plain character
    };
    for (const row& r : rows) {
        auto file = open(header_builder().scrambled_utf16(128, 128, L"before"));
        const access_result result =
            set_field<utf16_attacher, velmdic_string_scramble_proxy>(*file, 128, 128, r.value);
        EXPECT_EQ(result.failed, r.failed) << r.value.size();
        const auto read = get_field<utf16_attacher, velmdic_string_scramble_proxy>(*file, 128, 128);
        if (r.failed) {
            EXPECT_EQ(result.code, 1);
            EXPECT_EQ(read, L"before");
        } else {
            EXPECT_EQ(read, r.value);
        }
    }
}

TEST_F(ByteLayer, ScrambledTextIsStoredBigEndianAndScrambled) {
    auto file = open(header_builder());
    const std::wstring text(256, L'\x3042');  // fills the 512-byte field with no terminator
    ASSERT_FALSE((set_field<utf16_attacher, velmdic_string_scramble_proxy>(*file, 256, 512, text)).failed);
    EXPECT_EQ((get_field<utf16_attacher, velmdic_string_scramble_proxy>(*file, 256, 512)), text);
    EXPECT_TRUE((set_field<utf16_attacher, velmdic_string_scramble_proxy>(*file, 256, 512, text + L"x")).failed);
    file.reset();
    const bytes stored = raw(256, 512);
    EXPECT_NE(stored[0], 0x30);  // not stored plain
    const bytes expected = header_builder().scrambled_utf16(256, 512, text).plain();
    EXPECT_EQ(stored, bytes(expected.begin() + 256, expected.begin() + 768));
}

TEST_F(ByteLayer, ScrambledAccessNeedsWholeBlocks) {
    auto file = open(header_builder().scrambled_utf16(128, 128, L"text"));
    EXPECT_EQ((get_field<utf16_attacher, velmdic_string_scramble_proxy>(*file, 128, 100)), std::nullopt);
    const access_result r = set_field<utf16_attacher, velmdic_string_scramble_proxy>(*file, 128, 100, L"x");
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ((get_field<utf16_attacher, velmdic_string_scramble_proxy>(*file, 128, 128)), L"text");
}

TEST_F(ByteLayer, NumbersAreBigEndianAndBinaryIsAsIs) {
    auto file = open(header_builder().bytes(19, {0x0C}).bytes(816, {0x01, 0x02}).bytes(60, {0x19, 0x89, 0x02, 0x22}));
    EXPECT_EQ((get_field<unsigned_1byte_attacher, data_access_proxy>(*file, 19, 1)), 0x0C);
    EXPECT_EQ((get_field<unsigned_2byte_attacher, data_access_proxy>(*file, 816, 2)), 258);
    EXPECT_EQ((get_field<unsigned_binary_attacher, data_access_proxy>(*file, 60, 4)), (bytes{0x19, 0x89, 0x02, 0x22}));
    // A field of the wrong width for its attacher cannot be read as that number.
    EXPECT_EQ((get_field<unsigned_2byte_attacher, data_access_proxy>(*file, 816, 3)), std::nullopt);
    EXPECT_EQ((get_field<unsigned_1byte_attacher, data_access_proxy>(*file, 19, 2)), std::nullopt);

    EXPECT_FALSE((set_field<unsigned_2byte_attacher, data_access_proxy>(*file, 818, 2, 0xA000)).failed);
    EXPECT_FALSE((set_field<unsigned_1byte_attacher, data_access_proxy>(*file, 20, 1, 0xFF)).failed);
    EXPECT_TRUE((set_field<unsigned_binary_attacher, data_access_proxy>(*file, 820, 4, bytes(5, 1))).failed);
    EXPECT_FALSE((set_field<unsigned_binary_attacher, data_access_proxy>(*file, 820, 4, bytes{7})).failed);
    file.reset();
    EXPECT_EQ(raw(818, 6), (bytes{0xA0, 0x00, 0x07, 0x00, 0x00, 0x00}));
    EXPECT_EQ(raw(20, 1), bytes{0xFF});
}

// The file is asked, not the accessor's mode: a read-only accessor over a writable file
// reports that the file can be written, and still refuses to write it.
TEST_F(ByteLayer, QueryAccessTestsTheFileItself) {
    auto file = open(dic_family_header(), true);
    bool can_read = false;
    bool can_write = false;
    ASSERT_TRUE(file->query_access(can_read, can_write));
    EXPECT_TRUE(can_read);
    EXPECT_TRUE(can_write);
    EXPECT_FALSE(file->write("X", 0, 1));
    EXPECT_EQ((get_field<sjis_attacher, data_access_proxy>(*file, 0, 8)), L"DIC");
    file.reset();
    EXPECT_EQ(raw(0, 3), field_of("DIC", 3));

    // The other way round: a writable accessor over a file that another handle holds
    // without write sharing cannot write it, and still reads it.
    fresh_path();
    dic_family_header().write(path_);
    velm::unique_file holder(CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    {
        auto held = reopen(false);
        can_read = false;
        can_write = true;
        EXPECT_TRUE(held->query_access(can_read, can_write));
        EXPECT_TRUE(can_read);
        EXPECT_FALSE(can_write);
        EXPECT_EQ((get_field<sjis_attacher, data_access_proxy>(*held, 0, 8)), L"DIC");
        EXPECT_TRUE((set_field<sjis_attacher, data_access_proxy>(*held, 8, 8, L"X")).failed);
    }
    holder.reset();

    velm::common_file_header::file_accessor closed;
    EXPECT_FALSE(closed.query_access(can_read, can_write));
    EXPECT_FALSE(closed.read(&can_read, 0, 1));
}

TEST_F(ByteLayer, FileAccessorOpensOnceAndOnlyExistingFiles) {
    velm::common_file_header::file_accessor accessor;
    EXPECT_FALSE(accessor.open(folder_.file(L"missing.dic"), true));
    header_builder().write(path_);
    EXPECT_TRUE(accessor.open(path_, false));
    EXPECT_FALSE(accessor.open(path_, false));
    EXPECT_FALSE(accessor.open(path_, true));
}

// A writable accessor switches between reading and writing; each access stands on its
// own, so a read past the end does not spoil the accesses after it.
TEST_F(ByteLayer, WritableAccessorSwitchesDirectionsAndRecoversFromShortReads) {
    auto file = open(dic_family_header(), false, 100);
    EXPECT_EQ((get_field<sjis_attacher, data_access_proxy>(*file, 64, 64)), std::nullopt);
    EXPECT_EQ((get_field<sjis_attacher, data_access_proxy>(*file, 0, 8)), L"DIC");
    EXPECT_FALSE((set_field<sjis_attacher, data_access_proxy>(*file, 8, 8, L"DAR3")).failed);
    EXPECT_EQ((get_field<sjis_attacher, data_access_proxy>(*file, 8, 8)), L"DAR3");
    EXPECT_FALSE((set_field<unsigned_1byte_attacher, data_access_proxy>(*file, 19, 1, 0x0C)).failed);
    EXPECT_EQ((get_field<sjis_attacher, data_access_proxy>(*file, 0, 8)), L"DIC");
    EXPECT_EQ((get_field<unsigned_1byte_attacher, data_access_proxy>(*file, 19, 1)), 0x0C);
    // A second reader sees what was written while the first accessor is still open.
    EXPECT_EQ((get_field<sjis_attacher, data_access_proxy>(*reopen(true), 8, 8)), L"DAR3");
}

}  // namespace
