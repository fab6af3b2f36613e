/*
 * Checks the kind layer. make_kind_accessor builds one kind's accessor over a shared file
 * accessor, and its check runs the single header test chosen by one bit. recognise_kind picks
 * among several kinds, and open_header maps the recognised kind to its class. Headers are written
 * whole or cut to a length, so the answer to wrong, missing and unknown input can be seen.
 * initialise_header and rewrite_header are compared byte by byte with the expected header, and
 * their failures on read-only or short files are checked.
 */
#include "layer_fixture.h"

#include "velm/common_file_header/common_accessor.h"
#include "velm/common_file_header/inner_accessor.h"

#include <windows.h>

namespace {

using namespace velm::common_file_header;
using velm::test::dic_family_header;
using velm::test::header_builder;
using bytes = std::vector<std::uint8_t>;

const std::array<std::uint8_t, 8> key{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};

class HeaderKinds : public velm::test::header_file {
protected:
    // Opens the file read-only and hands it over as shared ownership, which make_kind_accessor
    // takes. A missing accessor yields code -1, which no row expects.
    access_result check(std::uint32_t kind, std::uint32_t bit) {
        auto file = std::shared_ptr<file_accessor>(reopen(true).release());
        auto accessor = make_kind_accessor(kind, file);
        EXPECT_NE(accessor, nullptr);
        return accessor ? accessor->check(bit) : access_result::failure(-1);
    }
};

// length is how many header bytes are written and bit is the one check asked for. code is compared
// only when failed is set.
struct check_row {
    const char* what;
    header_builder header;
    std::uint32_t length;
    std::uint32_t kind;
    std::uint32_t bit;
    bool failed;
    std::int32_t code;
};

header_builder dar(std::uint16_t user_flag) {
    // Whatever the tag, code and version: only file id, identifier and user flag matter
    // to the check mask 25.
    return dic_family_header().sjis(8, 8, L"JUNK").u8(19, 0x77).u16(816, 0x4242).u16(812, user_flag);
}

TEST_F(HeaderKinds, ChecksPerKind) {
    // Check bits: 1 file id, 2 tag, 4 type code, 8 identifier, 16 user flag, 32 sub kind, 64
    // version. Code 2 means a value was read and refused, and code 0 means its bytes could not be
    // read. Code 5 means a mask with no known bit or with more than one, as with 3 = 1 | 2. Mask 0
    // passes even on an empty file.
    const check_row rows[] = {
        {"dar mask 25: file id", dar(0), 1024, 8, 1, false, 0},
        {"dar mask 25: identifier", dar(0), 1024, 8, 8, false, 0},
        {"dar mask 25: user flag", dar(0), 1024, 8, 16, false, 0},
        {"dar user flag 1", dar(1), 1024, 8, 16, true, 2},
        {"identifier cut short", dar(0), 63, 8, 8, true, 0},
        {"identifier wrong", dar(0).bytes(60, {0x19, 0x89, 0x02, 0x23}), 1024, 8, 8, true, 2},
        {"file id wrong", dar(0).sjis(0, 8, L"DIX"), 1024, 8, 1, true, 2},
        {"file id of an empty file", dar(0), 0, 8, 1, true, 0},
        {"sub kind E5, kind 2", dar(0).u16(814, 0x00E5), 1024, 2, 32, true, 2},
        {"sub kind E5, kind 4", dar(0).u16(814, 0x00E5), 1024, 4, 32, false, 0},
        {"sub kind E5, kind 32", dar(0).u16(814, 0x00E5), 1024, 32, 32, true, 2},
        {"sub kind D3, kind 2", dar(0).u16(814, 0x00D3), 1024, 2, 32, true, 2},
        {"sub kind D3, kind 4", dar(0).u16(814, 0x00D3), 1024, 4, 32, true, 2},
        {"sub kind D3, kind 32", dar(0).u16(814, 0x00D3), 1024, 32, 32, false, 0},
        {"sub kind FF, kind 1", dar(0).u16(814, 0x00FF), 1024, 1, 32, false, 0},
        {"sub kind DF, kind 16", dar(0).u16(814, 0x00DF), 1024, 16, 32, false, 0},
        {"sub kind any, kind 8", dar(0).u16(814, 0x00D3), 1024, 8, 32, false, 0},
        {"tag VELM15, kind 16", dar(0).sjis(8, 8, L"VELM15"), 1024, 16, 2, false, 0},
        {"tag DAR2, kind 32", dar(0).sjis(8, 8, L"DAR2"), 1024, 32, 2, false, 0},
        {"tag DAR2, kind 8", dar(0).sjis(8, 8, L"DAR2"), 1024, 8, 2, true, 2},
        {"tag VELM, kind 2", dar(0).sjis(8, 8, L"VELM"), 1024, 2, 2, false, 0},
        {"tag VELM34x, kind 1", dar(0).sjis(8, 8, L"VELM34x"), 1024, 1, 2, true, 2},
        {"code 0A, kind 16", dar(0).u8(19, 0x0A), 1024, 16, 4, false, 0},
        {"code 0B, kind 8", dar(0).u8(19, 0x0B), 1024, 8, 4, true, 2},
        {"code A0, kind 2", dar(0).u8(19, 0xA0), 1024, 2, 4, false, 0},
        {"version A000, kind 2", dar(0).u16(816, 0xA000), 1024, 2, 64, false, 0},
        {"version 15, kind 16", dar(0).u16(816, 15), 1024, 16, 64, false, 0},
        {"version 17, kind 16", dar(0).u16(816, 17), 1024, 16, 64, true, 2},
        {"version 17, kind 8", dar(0).u16(816, 17), 1024, 8, 64, false, 0},
        // The DIC kinds read their 16-bit fields through the area key, the DAR kinds plain.
        {"keyed user flag, kind 1", dar(1).area_key(key), 1024, 1, 16, false, 0},
        {"keyed user flag, kind 16", dar(1).area_key(key), 1024, 16, 16, true, 2},
        {"keyed area cut short, kind 1", dar(1).area_key(key), 1000, 1, 16, true, 0},
        {"no check", dar(0), 0, 8, 0, false, 0},
        {"unknown check 128", dar(0), 1024, 8, 128, true, 5},
        {"two checks at once", dar(0), 1024, 8, 3, true, 5},
    };
    for (const check_row& r : rows) {
        // The same path can be rewritten each row because check releases its accessor and file on
        // return.
        r.header.write(path_, r.length);
        const access_result result = check(r.kind, r.bit);
        EXPECT_EQ(result.failed, r.failed) << r.what;
        if (r.failed) {
            EXPECT_EQ(result.code, r.code) << r.what;
        }
    }
}

TEST_F(HeaderKinds, RecognitionTakesTheLowestAcceptedKind) {
    // Passes kinds 1 and 4 when the user flag is not checked.
    const header_builder both = dic_family_header().sjis(8, 8, L"VELM34").u8(19, 0x1D).u16(814, 0x00FF).u16(816, 34);
    both.write(path_);
    auto file = std::shared_ptr<file_accessor>(reopen(true).release());
    const std::uint32_t all_but_user_flag = 1 | 2 | 4 | 8 | 32 | 64;
    struct row {
        std::uint32_t kinds;
        std::uint32_t checks;
        std::int32_t expected;  // 0: none
    };
    // Kinds are tried from the lowest bit up, whatever order the mask is written in, and the first
    // accepted is returned. With the user flag check added, flag 0 refuses kind 1 and leaves 4.
    // With no checks, 32 | 8 gives 8 without reading.
    const row rows[] = {
        {1 | 4, all_but_user_flag, 1},
        {4 | 1 | 2 | 8, all_but_user_flag, 1},
        {4, all_but_user_flag, 4},
        {1 | 4, all_but_user_flag | 16, 4},  // user flag 0: not a user dictionary
        {2 | 8, all_but_user_flag, 0},
        {64 | 128 | 0x80000000u, 0, 0},     // bits without a kind
        {0, 0, 0},
        {32 | 8, 0, 8},                     // no checks: the lowest kind is taken unread
    };
    for (const row& r : rows) {
        auto accessor = recognise_kind(file, r.kinds, r.checks);
        EXPECT_EQ(accessor ? accessor->kind() : 0, r.expected) << r.kinds << "/" << r.checks;
    }
}

TEST_F(HeaderKinds, OpenHeaderGivesTheClassOfTheKind) {
    const header_builder dar_file = dar(0).sjis(64, 64, L"辞書の題名").u16(816, 0x1234);
    dar_file.write(path_);
    // 25 = 1 | 8 | 16, the file id, identifier and user flag checks, which dar(0) passes for kind
    // 8.
    auto accessor = open_header(path_, false, 8, 25);
    ASSERT_NE(accessor, nullptr);
    EXPECT_NE(dynamic_cast<common_accessor::dar_access*>(accessor.get()), nullptr);
    EXPECT_EQ(accessor->get_title(), L"辞書の題名");
    EXPECT_EQ(accessor->get_inner_accessor().get_type_version(), 0x1234);

    const std::pair<std::uint32_t, const std::type_info*> classes[] = {
        {1, &typeid(common_accessor::dic_access)}, {2, &typeid(common_accessor::dic_access)},
        {4, &typeid(common_accessor::dic_access)}, {8, &typeid(common_accessor::dar_access)},
        {16, &typeid(common_accessor::legacy_dar_access)}, {32, &typeid(common_accessor::legacy_dar_access)}};
    // With check mask 0 every kind opens the same file, so the class depends only on the kind
    // asked for.
    for (const auto& [kind, type] : classes) {
        auto a = open_header(path_, false, kind, 0);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(typeid(*a), *type) << kind;
        EXPECT_EQ(a->get_inner_accessor().kind(), static_cast<std::int32_t>(kind));
    }

    EXPECT_EQ(open_header(folder_.file(L"missing.dic"), false, 8, 25), nullptr);
    EXPECT_EQ(open_header(path_, false, 0, 0), nullptr);
    // Mask 25 includes the user flag check, and flag 0 refuses both kinds.
    EXPECT_EQ(open_header(path_, false, 1 | 16, 25), nullptr);  // the user kinds need user flag 1
}

// A fresh header, byte by byte: every listed field written, every other byte as it was.
TEST_F(HeaderKinds, InitialiseHeaderWritesTheKindsFreshHeader) {
    struct row {
        std::uint32_t kind;
        const char* tag;
        std::uint8_t code;
        std::uint16_t user_flag;
        bool writes_sub_kind;
        std::uint16_t version;
    };
    const row rows[] = {
        {1, "VELM34", 0x1D, 1, false, 34},  {2, "VELM", 0xA0, 0, false, 0xA000},
        {4, "VELM34", 0x1D, 0, false, 34},  {8, "DAR3", 0x0C, 0, false, 17},
        {16, "DAR2", 0x0B, 1, true, 16},    {32, "DAR2", 0x0B, 0, true, 16},
    };
    for (const row& r : rows) {
        // 0xEE everywhere, the area key included: the key is zeroed before the area's
        // words are written, so they must land plain.
        velm::test::write_file(path_, std::string(1024, '\xEE'));
        SYSTEMTIME day_before;
        GetSystemTime(&day_before);
        {
            auto file = std::shared_ptr<file_accessor>(reopen(false).release());
            auto accessor = make_kind_accessor(r.kind, file);
            ASSERT_FALSE(accessor->initialise_header().failed) << r.kind;
            // Kinds that leave 814 at 0xEE skip that check: 127 & ~32 is 95, every check but sub
            // kind.
            const std::uint32_t checks = r.writes_sub_kind ? 127 : 127 & ~32u;
            EXPECT_TRUE(run_check_mask(*accessor, checks)) << r.kind;
        }
        SYSTEMTIME day_after;
        GetSystemTime(&day_after);
        // Packs two decimal digits into one byte, so 24 becomes (2 << 4) | 4 = 0x24.
        const auto bcd = [](unsigned v) { return static_cast<std::uint8_t>(((v / 10) << 4) | (v % 10)); };
        const auto expected_for = [&](const SYSTEMTIME& day) {
            bytes e(1024, 0xEE);
            std::string tag(r.tag);
            tag.resize(8, '\0');
            // The first 16 bytes are DIC, five zero bytes, then the tag padded with zeros to eight
            // bytes.
            const std::string id = std::string("DIC", 3) + std::string(5, '\0') + tag;
            std::copy(id.begin(), id.end(), e.begin());
            e[19] = r.code;
            e[20] = 1;
            e[21] = bcd(day.wYear % 100);
            e[22] = bcd(day.wMonth);
            e[23] = bcd(day.wDay);
            e[31] = 1;
            std::fill(e.begin() + 32, e.begin() + 40, 0);
            e[60] = 0x19; e[61] = 0x89; e[62] = 0x02; e[63] = 0x22;
            e[776] = 0; e[777] = 0;
            e[812] = r.user_flag >> 8; e[813] = r.user_flag & 0xFF;
            if (r.writes_sub_kind) {
                e[814] = 0x00; e[815] = 0xDF;
            }
            e[816] = r.version >> 8; e[817] = r.version & 0xFF;
            std::fill(e.begin() + 820, e.begin() + 824, 0);
            e[858] = 0; e[859] = 0;
            return e;
        };
        const bytes after = raw();
        // The date is taken inside initialise_header, so matching either the day read before or
        // the day read after covers a run that crosses midnight.
        EXPECT_TRUE(after == expected_for(day_before) || after == expected_for(day_after)) << r.kind;
    }
}

TEST_F(HeaderKinds, InitialiseAndRewriteReportTheFirstFailure) {
    dar(0).write(path_);
    auto file = std::shared_ptr<file_accessor>(reopen(true).release());
    auto accessor = make_kind_accessor(8, file);
    // The file was opened read-only, so both calls fail with code 0 and no byte changes.
    const access_result init = accessor->initialise_header();
    EXPECT_TRUE(init.failed);
    EXPECT_EQ(init.code, 0);
    const access_result rewrite_read_only = accessor->rewrite_header();
    EXPECT_TRUE(rewrite_read_only.failed);
    EXPECT_EQ(rewrite_read_only.code, 0);
    EXPECT_EQ(raw(), dar(0).build());  // a read-only header is left alone

    fresh_path();
    dar(0).write(path_, 1000);
    auto short_file = std::shared_ptr<file_accessor>(reopen(false).release());
    // A 1000-byte file is shorter than the header, so the rewrite fails with code 0 and appends
    // nothing.
    const access_result rewrite = make_kind_accessor(8, short_file)->rewrite_header();
    EXPECT_TRUE(rewrite.failed);
    EXPECT_EQ(rewrite.code, 0);
    short_file.reset();
    EXPECT_EQ(raw().size(), 1000u);

    fresh_path();
    dar(0).u16(1000, 0xABCD).write(path_);
    auto whole = std::shared_ptr<file_accessor>(reopen(false).release());
    // On a whole header the rewrite writes back the bytes it read, so the word at 1000 survives.
    EXPECT_FALSE(make_kind_accessor(8, whole)->rewrite_header().failed);
    whole.reset();
    EXPECT_EQ(raw(), dar(0).u16(1000, 0xABCD).build());
}

}  // namespace
