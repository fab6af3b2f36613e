/*
 * Builds the stored form of a 1024-byte dictionary header for tests. Setters write fields into a
 * zeroed buffer by offset, each through bytes(), which rejects any field that runs past the end.
 * Text is stored either as zero-padded code page 932 or as big-endian UTF-16 passed through a
 * rotation scrambler. build() copies the buffer and, when bytes 32..39 are not all zero, XORs the
 * protected area 768..1023 with an MD5 keystream from the platform's provider; write() saves a
 * prefix of that result.
 */
#include "velm/test/header_builder.h"

#include "velm/crypt_resource.h"
#include "velm/test/process_fixture.h"
#include "velm/text.h"

#include <algorithm>
#include <stdexcept>

namespace velm::test {

namespace {

// The text scrambler's rotations, written out here on their own rather than taken from
// the library: a header built by these tests is then a fixed stored form that the library
// must keep reading and writing, whatever is changed inside it.
constexpr unsigned scramble_rotation[8] = {5, 11, 2, 14, 7, 9, 3, 12};

// Each 64-byte block as 32 big-endian words; word w rotated left by its place in a group
// of eight.
void scramble(std::vector<std::uint8_t>& field) {
    // Works on 16-bit big-endian words, and a trailing odd byte is left unscrambled. Rotating
    // 0x8001 left by one gives 0x0003, the top bit wrapping to the bottom.
    for (std::size_t word = 0; word * 2 + 1 < field.size(); ++word) {
        // The rotation table repeats every eight words, so word 8 gets the same rotation as word
        // 0.
        const unsigned n = scramble_rotation[word % 8];
        const unsigned value = (field[2 * word] << 8) | field[2 * word + 1];
        const unsigned rotated = ((value << n) | (value >> (16 - n))) & 0xFFFF;
        field[2 * word] = static_cast<std::uint8_t>(rotated >> 8);
        field[2 * word + 1] = static_cast<std::uint8_t>(rotated & 0xFF);
    }
}

}  // namespace

header_builder::header_builder() : bytes_(header_size, 0) {}

header_builder& header_builder::bytes(std::uint32_t offset,
                                      const std::vector<std::uint8_t>& values) {
    // The whole field must fit; a field that ends exactly at 1024 is accepted.
    if (offset + values.size() > header_size) {
        throw std::invalid_argument("header_builder: field beyond the header");
    }
    std::copy(values.begin(), values.end(), bytes_.begin() + offset);
    return *this;
}

header_builder& header_builder::u8(std::uint32_t offset, std::uint8_t value) {
    return bytes(offset, {value});
}

header_builder& header_builder::u16(std::uint32_t offset, std::uint16_t value) {
    return bytes(offset, {static_cast<std::uint8_t>(value >> 8),
                          static_cast<std::uint8_t>(value & 0xFF)});
}

header_builder& header_builder::sjis(std::uint32_t offset, std::uint32_t size,
                                     const std::wstring& text) {
    // Encodes first because the length check is on the encoded bytes, where one character may take
    // two.
    const std::string encoded = narrow(text, cp_shift_jis);
    if (encoded.size() > size) {
        throw std::invalid_argument("header_builder: text longer than its field");
    }
    std::vector<std::uint8_t> field(size, 0);
    std::copy(encoded.begin(), encoded.end(), field.begin());
    return bytes(offset, field);
}

header_builder& header_builder::scrambled_utf16(std::uint32_t offset, std::uint32_t size,
                                                const std::wstring& text) {
    // Each character takes two bytes, so a field of size 10 holds at most five characters.
    if (text.size() * 2 > size) {
        throw std::invalid_argument("header_builder: text longer than its field");
    }
    std::vector<std::uint8_t> field(size, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        field[2 * i] = static_cast<std::uint8_t>(text[i] >> 8);
        field[2 * i + 1] = static_cast<std::uint8_t>(text[i] & 0xFF);
    }
    scramble(field);
    return bytes(offset, field);
}

header_builder& header_builder::area_key(const std::array<std::uint8_t, 8>& key) {
    return bytes(32, std::vector<std::uint8_t>(key.begin(), key.end()));
}

std::vector<std::uint8_t> header_builder::build() const {
    // Works on a copy so that plain() keeps returning the bytes as set.
    std::vector<std::uint8_t> out = bytes_;
    const auto key_begin = out.begin() + 32;
    if (std::all_of(key_begin, key_begin + 8, [](std::uint8_t b) { return b == 0; })) {
        return out;
    }
    // The keystream is the 16-byte digest of the eight key bytes alone.
    const std::array<std::uint8_t, 16> keystream = platform_md5(out.data() + 32, 8);
    // Two blocks, 64 and 192 bytes, each starting the keystream afresh.
    for (std::uint32_t i = 0; i < 256; ++i) {
        // Since 64 is a multiple of 16, restarting at i - 64 picks the same keystream byte that i
        // % 16 would; byte 768 + 70 uses keystream[6] either way.
        const std::uint32_t in_block = i < 64 ? i : i - 64;
        out[768 + i] ^= keystream[in_block % 16];
    }
    return out;
}

void header_builder::write(const std::wstring& path, std::uint32_t length) const {
    const std::vector<std::uint8_t> stored = build();
    // Lengths above 1024 are cut to the full header.
    length = std::min(length, header_size);
    write_file(path, std::string(stored.begin(), stored.begin() + length));
}

header_builder dic_family_header() {
    header_builder h;
    // The first eight bytes hold DIC padded with zeros.
    h.sjis(0, 8, L"DIC");
    h.bytes(60, {0x19, 0x89, 0x02, 0x22});
    return h;
}

std::array<std::uint8_t, 16> platform_md5(const std::uint8_t* data, std::uint32_t length) {
    unique_crypt_provider provider;
    unique_crypt_hash hash;
    std::array<std::uint8_t, 16> digest{};
    // size goes in as the buffer's capacity and comes back as the number of bytes written.
    DWORD size = digest.size();
    // Any call in the chain that fails, or a digest that is not exactly 16 bytes, throws
    // std::runtime_error.
    if (!CryptAcquireContextW(provider.put(), nullptr, nullptr, PROV_RSA_FULL,
                              CRYPT_VERIFYCONTEXT) ||
        !CryptCreateHash(provider.get(), CALG_MD5, 0, 0, hash.put()) ||
        !CryptHashData(hash.get(), data, length, 0) ||
        !CryptGetHashParam(hash.get(), HP_HASHVAL, digest.data(), &size, 0) || size != 16) {
        throw std::runtime_error("header_builder: the platform's MD5 failed");
    }
    return digest;
}

}  // namespace velm::test
