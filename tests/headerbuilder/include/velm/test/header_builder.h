// Builds 1024-byte dictionary headers for tests: every field is set by its offset and
// bytes, so a test states exactly what the file holds. Fields inside the protected area
// (768..1023) are given as plain values; with a non-zero area key the built header holds
// them enciphered, computed here independently of the library under test.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velm::test {

class header_builder {
public:
    static constexpr std::uint32_t header_size = 1024;

    header_builder();  // all zero

    header_builder& bytes(std::uint32_t offset, const std::vector<std::uint8_t>& values);
    header_builder& u8(std::uint32_t offset, std::uint8_t value);
    header_builder& u16(std::uint32_t offset, std::uint16_t value);  // big-endian
    // Code page 932 text padded with zeros; throws std::invalid_argument when it does not fit.
    header_builder& sjis(std::uint32_t offset, std::uint32_t size, const std::wstring& text);
    // UTF-16 big-endian text padded with zeros and scrambled as the header stores it.
    header_builder& scrambled_utf16(std::uint32_t offset, std::uint32_t size,
                                    const std::wstring& text);
    // Bytes 32..39; any non-zero key makes build() encipher the protected area.
    header_builder& area_key(const std::array<std::uint8_t, 8>& key);

    // The header as it is stored in the file.
    std::vector<std::uint8_t> build() const;
    // The header as set, protected area plain.
    const std::vector<std::uint8_t>& plain() const { return bytes_; }
    // Writes the first length bytes of build() to path (a shorter length truncates).
    void write(const std::wstring& path, std::uint32_t length = header_size) const;

private:
    std::vector<std::uint8_t> bytes_;
};

// A header of the DIC family: "DIC" at 0 and the header identifier 19 89 02 22 at 60.
header_builder dic_family_header();

// The 16-byte MD5 digest of data through the platform's provider (an independent oracle
// for the protected area's keystream).
std::array<std::uint8_t, 16> platform_md5(const std::uint8_t* data, std::uint32_t length);

}  // namespace velm::test
