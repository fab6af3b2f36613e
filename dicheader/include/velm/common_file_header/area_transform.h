// The two transforms of header bytes: the keyed transform of the protected area and the
// text scrambler of the long text fields.
#pragma once

#include "velm/crypt/md5.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace velm::common_file_header {

enum class transform_direction { reading, writing };

// The scrambler works on blocks of this many bytes.
constexpr std::size_t scramble_block_size = 64;

// Scrambles (writing) or unscrambles (reading) whole 64-byte blocks in place; a trailing
// part shorter than a block is left as it is.
void scramble_blocks(std::uint8_t* data, std::size_t length, transform_direction direction);

// The protected area's keystream, the digest of the key. It starts zeroed: a provider that
// answers with a value of another length sets only the first four bytes, and the rest must
// not be whatever the caller's buffer held. Throws std::runtime_error when the platform's
// digest fails.
template <typename Impl>
void fill_area_keystream(const std::uint8_t* key, std::size_t key_length,
                         std::uint8_t (&keystream)[16]) {
    std::fill(std::begin(keystream), std::end(keystream), std::uint8_t{0});
    crypt::detail::md5_logic<Impl> md5;
    md5.digest(key, static_cast<std::uint32_t>(key_length), keystream);
}

// With a key (non-null, key_length not 0): XORs byte i of data with byte i mod 16 of the
// key's MD5 digest, which is its own inverse. Without a key: the text scrambler.
// Throws std::runtime_error when the platform's digest fails.
void apply_area_transform(std::uint8_t* data, std::size_t length, const std::uint8_t* key,
                          std::size_t key_length, transform_direction direction);

}  // namespace velm::common_file_header
