#include "velm/common_file_header/area_transform.h"

namespace velm::common_file_header {
namespace {

// Left rotation of each 16-bit word by its position within a group of eight words. This
// table is the scrambler's definition: headers written with another table do not read
// back, so it must never change.
constexpr unsigned rotation[8] = {5, 11, 2, 14, 7, 9, 3, 12};

std::uint16_t rotate_left(std::uint16_t w, unsigned n) {
    n %= 16;
    return n == 0 ? w : static_cast<std::uint16_t>((w << n) | (w >> (16 - n)));
}

void scramble_block(std::uint8_t* block, transform_direction direction) {
    for (std::size_t word = 0; word < scramble_block_size / 2; ++word) {
        std::uint8_t* p = block + 2 * word;
        const auto value = static_cast<std::uint16_t>((p[0] << 8) | p[1]);
        const unsigned amount = rotation[word % 8];
        const std::uint16_t out = direction == transform_direction::writing
                                      ? rotate_left(value, amount)
                                      : rotate_left(value, 16 - amount);
        p[0] = static_cast<std::uint8_t>(out >> 8);
        p[1] = static_cast<std::uint8_t>(out & 0xFF);
    }
}

}  // namespace

void scramble_blocks(std::uint8_t* data, std::size_t length, transform_direction direction) {
    for (std::size_t at = 0; at + scramble_block_size <= length; at += scramble_block_size) {
        scramble_block(data + at, direction);
    }
}

void apply_area_transform(std::uint8_t* data, std::size_t length, const std::uint8_t* key,
                          std::size_t key_length, transform_direction direction) {
    if (key == nullptr || key_length == 0) {
        scramble_blocks(data, length, direction);
        return;
    }
    std::uint8_t keystream[16];
    fill_area_keystream<crypt::detail::crypt_impl>(key, key_length, keystream);
    for (std::size_t i = 0; i < length; ++i) {
        data[i] ^= keystream[i % 16];
    }
}

}  // namespace velm::common_file_header
