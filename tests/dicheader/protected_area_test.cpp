/*
 * Tests the area from byte 768 to the end of the header, accessed through get_field and set_field
 * with the area proxy, and the transforms beneath it. Without an area_key the area is read and
 * written plain. With one, the area is stored XORed with the key's MD5 digest and each write
 * re-enciphers the whole area. Accesses outside the area, or over bytes that cannot be read, fail
 * with code 0. Without a key, apply_area_transform uses a scrambler over 64-byte blocks instead.
 */
#include "layer_fixture.h"

#include "velm/common_file_header/area_transform.h"
#include "velm/common_file_header/attachers.h"
#include "velm/common_file_header/field_access.h"
#include "velm/common_file_header/proxies.h"

#include <numeric>
#include <set>

namespace {

using namespace velm::common_file_header;
using velm::test::dic_family_header;
using velm::test::header_builder;
using bytes = std::vector<std::uint8_t>;
using area_u16 = unsigned_2byte_attacher;
using area_proxy = velmdic_password_protected_area_access_proxy;

class ProtectedArea : public velm::test::header_file {};

const std::array<std::uint8_t, 8> key{0x3A, 0x00, 0x91, 0x5C, 0x00, 0xE7, 0x12, 0x08};

// Puts a word at each offset the tests read, from the area's first word at 768 to its last at
// 1020. Byte 1023 is set so writes beside it show whether it was touched.
header_builder area_fields(header_builder h) {
    return h.u16(768, 0x0102).u16(776, 0x0304).u16(812, 0x0001).u16(814, 0x00DF).u16(816, 0x0022)
        .u16(858, 0x0506).u16(1020, 0x0708).u8(1023, 0x99);
}

// A provider whose digest is 20 bytes long: the digest then sets only four bytes.
struct twenty_byte_digest {
    static velm::crypt::detail::provider_parameters parameters() {
        auto p = velm::crypt::detail::crypt_impl::parameters();
        p.algorithm = 0x8004;  // SHA-1
        return p;
    }
};

// Every byte of the keystream is defined, whatever the caller's buffer held before.
TEST(AreaKeystream, IsTheKeysDigestAndZeroWhenTheDigestHasAnotherLength) {
    const std::uint8_t abc[] = {'a', 'b', 'c'};
    std::uint8_t keystream[16];
    std::fill(std::begin(keystream), std::end(keystream), 0xAA);
    // The keystream for "abc" equals its MD5 digest, the same bytes the md5 test expects for
    // "abc".
    fill_area_keystream<velm::crypt::detail::crypt_impl>(abc, 3, keystream);
    EXPECT_EQ(bytes(std::begin(keystream), std::end(keystream)),
              (bytes{0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0, 0xd6, 0x96, 0x3f, 0x7d,
                     0x28, 0xe1, 0x7f, 0x72}));

    std::fill(std::begin(keystream), std::end(keystream), 0xAA);
    fill_area_keystream<twenty_byte_digest>(abc, 3, keystream);
    // A digest of another length leaves no partial bytes: all sixteen come out zero.
    EXPECT_EQ(bytes(std::begin(keystream), std::end(keystream)), bytes(16, 0));
}

TEST_F(ProtectedArea, ZeroKeyMeansPlainBytes) {
    auto file = open(area_fields(dic_family_header()));
    const std::pair<std::uint32_t, std::uint16_t> fields[] = {
        {768, 0x0102}, {776, 0x0304}, {812, 0x0001}, {814, 0x00DF}, {816, 0x0022}, {858, 0x0506}, {1020, 0x0708}};
    for (const auto& [offset, value] : fields) {
        EXPECT_EQ((get_field<area_u16, area_proxy>(*file, offset, 2)), value) << offset;
    }
    EXPECT_FALSE((set_field<area_u16, area_proxy>(*file, 1020, 2, 0xABCD)).failed);
    EXPECT_FALSE((set_field<area_u16, area_proxy>(*file, 812, 2, 0x0000)).failed);
    file.reset();
    // Writing the word at 1020 leaves byte 1023 at 0x99.
    EXPECT_EQ(raw(1020, 4), (bytes{0xAB, 0xCD, 0x00, 0x99}));
    EXPECT_EQ(raw(812, 2), (bytes{0x00, 0x00}));
}

TEST_F(ProtectedArea, KeyedAreaReadsDeciphered) {
    const header_builder h = area_fields(dic_family_header()).area_key(key);
    auto file = open(h);
    EXPECT_NE(raw(768, 256), bytes(h.plain().begin() + 768, h.plain().end()));  // stored enciphered
    const std::pair<std::uint32_t, std::uint16_t> fields[] = {
        {768, 0x0102}, {776, 0x0304}, {812, 0x0001}, {816, 0x0022}, {858, 0x0506}, {1020, 0x0708}};
    for (const auto& [offset, value] : fields) {
        EXPECT_EQ((get_field<area_u16, area_proxy>(*file, offset, 2)), value) << offset;
    }
}

// One field written rewrites the whole area, enciphered, with every other value kept.
TEST_F(ProtectedArea, KeyedWriteRewritesTheWholeAreaEnciphered) {
    const header_builder h = area_fields(dic_family_header()).area_key(key);
    auto file = open(h);
    ASSERT_FALSE((set_field<area_u16, area_proxy>(*file, 812, 2, 0xBEEF)).failed);
    file.reset();

    header_builder expected = h;
    expected.u16(812, 0xBEEF);
    // The file equals a fresh build with only word 812 changed, so every other area byte was
    // re-enciphered to its stored value.
    EXPECT_EQ(raw(), expected.build());
    EXPECT_NE(raw(812, 2), (bytes{0xBE, 0xEF}));

    auto again = reopen(true);
    EXPECT_EQ((get_field<area_u16, area_proxy>(*again, 812, 2)), 0xBEEF);
    EXPECT_EQ((get_field<area_u16, area_proxy>(*again, 858, 2)), 0x0506);
}

// The area's last byte is never addressed through the key.
TEST_F(ProtectedArea, KeyedAccessStaysInsideTheArea) {
    auto file = open(area_fields(dic_family_header()).area_key(key));
    // Each range leaves the bytes 768 to 1022. 1022 plus two bytes covers 1023, 1023 is the last
    // byte itself, and 0xFFFFFFFF plus 2 wraps in 32 bits. Each gives no value and code 0.
    const std::pair<std::uint32_t, std::uint32_t> outside[] = {{1022, 2}, {767, 2}, {0, 2}, {1023, 1}, {1024, 2}, {0xFFFFFFFF, 2}};
    for (const auto& [offset, size] : outside) {
        EXPECT_EQ((get_field<unsigned_binary_attacher, area_proxy>(*file, offset, size)), std::nullopt) << offset;
        const access_result r = set_field<unsigned_binary_attacher, area_proxy>(*file, offset, size, bytes(size, 0));
        EXPECT_TRUE(r.failed) << offset;
        EXPECT_EQ(r.code, 0) << offset;
    }
    // Bytes 1021 and 1022 are the last pair reachable: the low byte of 0x0708 and the zero after
    // it.
    EXPECT_EQ((get_field<unsigned_binary_attacher, area_proxy>(*file, 1021, 2)), (bytes{0x08, 0x00}));
}

TEST_F(ProtectedArea, UnreadableKeyOrAreaFailsTheAccess) {
    struct row {
        bool keyed;
        std::uint32_t length;
    };
    // Cut at 39 bytes even an unkeyed header fails. Keyed headers also fail when cut at 1023 or
    // 800, inside the area.
    for (const row r : {row{false, 39}, row{true, 39}, row{true, 1023}, row{true, 800}}) {
        header_builder h = area_fields(dic_family_header());
        if (r.keyed) {
            h.area_key(key);
        }
        auto file = open(h, false, r.length);
        EXPECT_EQ((get_field<area_u16, area_proxy>(*file, 776, 2)), std::nullopt) << r.length;
        const access_result result = set_field<area_u16, area_proxy>(*file, 776, 2, 1);
        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.code, 0);
        file.reset();
        EXPECT_EQ(raw().size(), r.length);  // nothing was appended
    }
}

TEST(AreaTransform, KeyedTransformIsTheKeyDigestXoredAndItsOwnInverse) {
    bytes data(256);
    std::iota(data.begin(), data.end(), 0);
    const bytes original = data;
    const auto digest = velm::test::platform_md5(key.data(), key.size());
    for (const auto direction : {transform_direction::writing, transform_direction::reading}) {
        // XOR with the digest, repeated every 16 bytes, undoes itself. Both directions therefore
        // give the same bytes, and following either with reading restores the data.
        apply_area_transform(data.data(), data.size(), key.data(), key.size(), direction);
        for (std::size_t i = 0; i < data.size(); ++i) {
            ASSERT_EQ(data[i], original[i] ^ digest[i % 16]) << i;
        }
        apply_area_transform(data.data(), data.size(), key.data(), key.size(), transform_direction::reading);
        EXPECT_EQ(data, original);
    }
}

// Counts the set bits in the 16-bit word hi:lo with the GCC and Clang builtin.
int bits(std::uint8_t hi, std::uint8_t lo) { return __builtin_popcount((hi << 8) | lo); }

// Without a key the text scrambler runs block by block: each 16-bit word is rotated, so
// it keeps its bit count, and the blocks are independent of each other.
TEST(AreaTransform, WithoutAKeyScramblesWholeBlocks) {
    bytes block(64);
    std::iota(block.begin(), block.end(), 0x41);
    bytes data;
    for (int i = 0; i < 3; ++i) {
        data.insert(data.end(), block.begin(), block.end());
    }
    data.insert(data.end(), {1, 2, 3, 4, 5});  // a tail shorter than a block
    const bytes original = data;

    // Three equal blocks scramble to three equal outputs. Each word keeps its bit count, and the
    // five-byte tail is left as is.
    apply_area_transform(data.data(), data.size(), nullptr, 0, transform_direction::writing);
    EXPECT_NE(bytes(data.begin(), data.begin() + 64), block);
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(std::equal(data.begin(), data.begin() + 64, data.begin() + 64 * i));
    }
    for (std::size_t w = 0; w < 192; w += 2) {
        EXPECT_EQ(bits(data[w], data[w + 1]), bits(original[w], original[w + 1])) << w;
    }
    EXPECT_TRUE(std::equal(data.end() - 5, data.end(), original.end() - 5));
    // A key pointer with length 0 counts as no key, so reading runs the scrambler back.
    apply_area_transform(data.data(), data.size(), key.data(), 0, transform_direction::reading);
    EXPECT_EQ(data, original);

    // Length 0 changes nothing.
    apply_area_transform(data.data(), 0, nullptr, 0, transform_direction::writing);
    EXPECT_EQ(data, original);
}

// The rotation depends on a word's place in its group of eight: the same word in the
// eight places of a group comes out in different forms, and the four groups alike.
TEST(AreaTransform, RotationDependsOnThePlaceInTheGroup) {
    bytes block(64);
    for (std::size_t w = 0; w < 32; ++w) {
        block[2 * w] = 0x00;
        block[2 * w + 1] = 0x01;
    }
    // One block of 32 words, each 0x0001. At least six distinct forms among the first eight words
    // show that the rotation depends on the word's place, and each 16-byte group repeats the
    // first.
    scramble_blocks(block.data(), block.size(), transform_direction::writing);
    std::set<std::uint16_t> forms;
    for (std::size_t w = 0; w < 8; ++w) {
        forms.insert(static_cast<std::uint16_t>((block[2 * w] << 8) | block[2 * w + 1]));
    }
    EXPECT_GE(forms.size(), 6u);
    for (std::size_t g = 1; g < 4; ++g) {
        EXPECT_TRUE(std::equal(block.begin(), block.begin() + 16, block.begin() + 16 * g));
    }
}

}  // namespace
