/*
 * Checks the header field accessors against files that are empty, cut short, mutated or longer
 * than the header. A table of field descriptors pairs each field's byte range with a presence
 * getter and a setter, both built from get_field and set_field over one attacher and one proxy.
 * The first test walks that table over files of fixed lengths. The second draws a seeded random
 * header each round, stores it, and reopens it. It then checks one field, arbitrary ranges through
 * each proxy, one write, and every byte the write may not change.
 */
#include "layer_fixture.h"

#include "velm/common_file_header/attachers.h"
#include "velm/common_file_header/field_access.h"
#include "velm/common_file_header/proxies.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <random>

namespace {

using namespace velm::common_file_header;
using velm::test::dic_family_header;
using velm::test::header_builder;
using bytes = std::vector<std::uint8_t>;

// The field combinations the header accessors are built from, each at a field of its kind.
struct field {
    const char* name;
    std::uint32_t offset;
    // Offset and size bound the bytes a field covers; both tests count a field as reachable only
    // when offset + size fits inside the file.
    std::uint32_t size;
    bool keyed_area;  // reached through the area key at 32..39
    std::function<bool(data_accessor&)> get;                    // present?
    std::function<access_result(data_accessor&, std::mt19937&)> set;  // with a fitting value
};

// Captures offset and size by value, so each table entry keeps its own range after all_fields
// returns.
template <typename A, typename P>
std::function<bool(data_accessor&)> getter(std::uint32_t o, std::uint32_t s) {
    return [o, s](data_accessor& a) { return get_field<A, P>(a, o, s).has_value(); };
}

// Builds a fresh table on every call. Setters that take the generator draw their value from it, so
// later draws depend on which setters ran. One entry goes through the area proxy at 812, inside
// the 768..1023 range the random test treats as the area.
std::vector<field> all_fields() {
    using pp = velmdic_password_protected_area_access_proxy;
    using sp = velmdic_string_scramble_proxy;
    using dp = data_access_proxy;
    return {
        {"sjis title", 64, 64, false, getter<sjis_attacher, dp>(64, 64),
         [](data_accessor& a, std::mt19937&) { return set_field<sjis_attacher, dp>(a, 64, 64, L"題名"); }},
        {"u8 code", 19, 1, false, getter<unsigned_1byte_attacher, dp>(19, 1),
         [](data_accessor& a, std::mt19937& r) { return set_field<unsigned_1byte_attacher, dp>(a, 19, 1, static_cast<std::uint8_t>(r())); }},
        {"u16 area", 812, 2, true, getter<unsigned_2byte_attacher, pp>(812, 2),
         [](data_accessor& a, std::mt19937& r) { return set_field<unsigned_2byte_attacher, pp>(a, 812, 2, static_cast<std::uint16_t>(r())); }},
        {"u16 plain", 776, 2, false, getter<unsigned_2byte_attacher, dp>(776, 2),
         [](data_accessor& a, std::mt19937& r) { return set_field<unsigned_2byte_attacher, dp>(a, 776, 2, static_cast<std::uint16_t>(r())); }},
        {"binary", 60, 4, false, getter<unsigned_binary_attacher, dp>(60, 4),
         [](data_accessor& a, std::mt19937&) { return set_field<unsigned_binary_attacher, dp>(a, 60, 4, bytes{1, 2}); }},
        {"whole header", 0, 1024, false, getter<unsigned_binary_attacher, dp>(0, 1024),
         [](data_accessor& a, std::mt19937&) { return set_field<unsigned_binary_attacher, dp>(a, 0, 1024, bytes(1024, 0)); }},
        {"short text", 128, 128, false, getter<utf16_attacher, sp>(128, 128),
         [](data_accessor& a, std::mt19937&) { return set_field<utf16_attacher, sp>(a, 128, 128, L"短い"); }},
        {"long text", 256, 512, false, getter<utf16_attacher, sp>(256, 512),
         [](data_accessor& a, std::mt19937&) { return set_field<utf16_attacher, sp>(a, 256, 512, L"長い"); }},
    };
}

// The header_file fixture supplies open, reopen, raw and path_.
class Truncated : public velm::test::header_file {};

// Read-only over an empty or cut header: every field beyond the end is absent and every
// write fails with code 0.
TEST_F(Truncated, ShortFilesGiveAbsentValuesAndFailedWrites) {
    // A fixed seed keeps the written values the same on every run.
    std::mt19937 random(7);
    // The lengths sit at the field edges. For example, 'u16 area' (812+2=814) is reachable only at
    // 1023, and 'whole header' (0+1024) is reachable at none of them.
    for (const std::uint32_t length : {0u, 10u, 39u, 100u, 300u, 800u, 1023u}) {
        // Every length gets its own file, built from the same header with 1 stored at 812 and then
        // cut to that length.
        auto file = open(dic_family_header().u16(812, 1), true, length);
        for (const field& f : all_fields()) {
            // At length 100, 'binary' (60+4=64) is present and 'sjis title' (64+64=128) is not. A
            // keyed field also needs the key bytes 32..39, so the file must be at least 40 long.
            const bool reachable = f.offset + f.size <= length && (!f.keyed_area || length >= 40);
            EXPECT_EQ(f.get(*file), reachable) << f.name << " at length " << length;
            // Writes are tried on reachable fields too, so refusal does not depend only on the
            // range being missing.
            const access_result r = f.set(*file, random);
            EXPECT_TRUE(r.failed) << f.name;
            EXPECT_EQ(r.code, 0) << f.name;
        }
        // The accessor is released before raw() reads the file, so the size checked is the one
        // left on disk. An unchanged length shows that no failed write grew the file.
        file.reset();
        EXPECT_EQ(raw().size(), length);
    }
}

// Mutated, cut and oversized headers, read and written through every field: each access
// ends with a value or a failure code, a written value reads back, and no byte outside
// what a write may change is touched.
TEST_F(Truncated, SeededRandomHeadersNeverBreakTheByteLayer) {
    // A fixed seed makes any failing round repeatable by its number.
    std::mt19937 random(20240531);
    const std::vector<field> fields = all_fields();
    for (int round = 0; round < 300; ++round) {
        header_builder h = dic_family_header();
        if (random() % 2) {
            // Only the first and last key bytes are drawn. The flips below can also change any key
            // byte, so zero_key is worked out from the stored bytes instead of from this branch.
            h.area_key({static_cast<std::uint8_t>(random()), 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(random())});
        }
        bytes stored = h.build();
        // Zero to 39 random bytes are overwritten anywhere in the built header.
        for (int flips = random() % 40; flips > 0; --flips) {
            stored[random() % stored.size()] = static_cast<std::uint8_t>(random());
        }
        // Lengths 0..1199 either cut the header or pad it with 0x5A past its end.
        const std::uint32_t length = random() % 1200;
        stored.resize(length, 0x5A);
        velm::test::write_file(path_, std::string(stored.begin(), stored.end()));
        // One round in three reopens read-only; then every write must fail.
        const bool read_only = random() % 3 == 0;
        auto file = reopen(read_only);

        // A zero area key reads the area plainly; any other key needs the whole area.
        const bool key_readable = length >= 40;
        // Key bytes missing from a file shorter than 40 make zero_key false as well.
        const bool zero_key =
            key_readable && std::all_of(stored.begin() + 32, stored.begin() + 40,
                                        [](std::uint8_t b) { return b == 0; });
        // Taking 64-bit arguments stops a huge size from wrapping. In 32 bits, 1000 + 0xFFFFFFF0
        // would wrap to 984 and look in range.
        const auto in_file = [&](std::uint64_t offset, std::uint64_t size) {
            return offset + size <= length;
        };

        const field& f = fields[random() % fields.size()];
        // A keyed field is reachable through a zero key, or else only when the file holds all 1024
        // header bytes.
        const bool field_reachable =
            in_file(f.offset, f.size) && (!f.keyed_area || zero_key || length >= 1024);
        EXPECT_EQ(f.get(*file), field_reachable) << "round " << round << " " << f.name;

        // An arbitrary range too, through each proxy.
        const std::uint32_t offset = random() % 1300;
        // A quarter of the ranges use a size near the 32-bit limit to probe overflow in the
        // accessors.
        const std::uint32_t size = random() % 4 == 0 ? 0xFFFFFFF0u : 1 + random() % 600;
        // Through the plain proxy a range reads back exactly the stored bytes, or nothing when it
        // leaves the file.
        const auto stored_range = [&]() -> std::optional<bytes> {
            if (!in_file(offset, size)) {
                return std::nullopt;
            }
            return bytes(stored.begin() + offset, stored.begin() + offset + size);
        };
        const std::string at = "round " + std::to_string(round) + " range " +
                               std::to_string(offset) + "+" + std::to_string(size);
        EXPECT_EQ((get_field<unsigned_binary_attacher, data_access_proxy>(*file, offset, size)),
                  stored_range()) << at;
        // The scramble proxy serves only sizes that are multiples of 64: 128 at offset 256 in a
        // 500-byte file is served, while 100 there is not.
        EXPECT_EQ((get_field<utf16_attacher, velmdic_string_scramble_proxy>(*file, offset, size))
                      .has_value(),
                  size % 64 == 0 && in_file(offset, size)) << at;
        const auto area = get_field<unsigned_binary_attacher,
                                    velmdic_password_protected_area_access_proxy>(*file, offset,
                                                                                  size);
        if (!key_readable) {
            EXPECT_FALSE(area) << at;
        } else if (zero_key) {
            EXPECT_EQ(area, stored_range()) << at;
        } else {
            // Only whole fields inside the area, before its last byte, are served.
            const bool inside = offset >= 768 && offset + std::uint64_t{size} <= 1023;
            EXPECT_EQ(area.has_value(), length >= 1024 && inside) << at;
        }

        // Failed writes may only report code 0 or 1. Any write that succeeds must have had a
        // writable file.
        const access_result r = f.set(*file, random);
        if (r.failed) {
            EXPECT_TRUE(r.code == 0 || r.code == 1) << f.name << " code " << r.code;
        } else {
            EXPECT_FALSE(read_only);
        }
        file.reset();

        const bytes after = raw();
        // Writes may grow the file but never shrink it.
        ASSERT_GE(after.size(), stored.size()) << "round " << round;
        // A failed write gives the empty range 0..0, so every stored byte is compared. A
        // successful keyed write may change anything in 768..1023, and a plain one only its own
        // field.
        const std::uint32_t lo = r.failed ? 0 : (f.keyed_area ? 768 : f.offset);
        const std::uint32_t hi = r.failed ? 0 : (f.keyed_area ? 1024 : f.offset + f.size);
        for (std::size_t i = 0; i < stored.size(); ++i) {
            if (i < lo || i >= hi) {
                ASSERT_EQ(after[i], stored[i]) << "round " << round << " " << f.name << " byte " << i;
            }
        }
        if (!r.failed) {
            // The written field must still be present after a fresh read-only reopen.
            auto check = reopen(true);
            EXPECT_TRUE(f.get(*check)) << "round " << round << " " << f.name;
        }
    }
}

}  // namespace
