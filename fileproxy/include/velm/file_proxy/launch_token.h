// The launch token with which the file proxy starts the broker program, and with which the
// broker checks that it was started by a process of the family: 28 bytes (process id,
// thread id, nonce, proof), written on the command line as 56 printable characters. The
// proof is the MD5 digest of a block derived from a table both sides keep, the nonce, the
// time in seconds and the two ids; both sides include this header, so they cannot drift.
#pragma once

#include "velm/crypt/md5.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velm_file_proxy::launch_token {

inline constexpr std::size_t token_size = 28;
inline constexpr std::size_t text_length = token_size * 2;
// Each nibble is written as this character plus its value ('G' to 'V').
inline constexpr wchar_t nibble_offset = L'G';
// How far the broker's clock may be ahead of the time in a proof it accepts, and behind.
inline constexpr std::uint32_t max_age_seconds = 120;
inline constexpr std::uint32_t max_skew_seconds = 5;

using bytes = std::array<std::uint8_t, token_size>;
using nonce_bytes = std::array<std::uint8_t, 4>;
using proof_bytes = std::array<std::uint8_t, 16>;

inline constexpr std::uint8_t key_table[64] = {
    0xAC, 0x84, 0x4C, 0xBB, 0xBC, 0xAB, 0x08, 0x76, 0x9B, 0x3F, 0x19, 0xD0,
    0xB7, 0x99, 0x2B, 0x5D, 0x3F, 0x0F, 0x67, 0xA7, 0x01, 0x78, 0x99, 0x9A,
    0xD4, 0xCD, 0x6B, 0xEC, 0xBF, 0xD3, 0x7E, 0x1C, 0x84, 0xBD, 0x8E, 0xC1,
    0x74, 0x6F, 0x4D, 0xDB, 0x1C, 0xC0, 0x0F, 0xA8, 0xCF, 0xB9, 0x30, 0xD4,
    0xE1, 0xA9, 0x1E, 0x3B, 0x5C, 0x1F, 0x94, 0xA6, 0x6A, 0x05, 0xAB, 0x08,
    0x79, 0x7F, 0xB8, 0xBE,
};

inline void put_big_endian(std::uint8_t* out, std::uint32_t value) {
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
}

inline std::uint32_t get_big_endian(const std::uint8_t* in) {
    return static_cast<std::uint32_t>(in[0]) << 24 | static_cast<std::uint32_t>(in[1]) << 16 |
           static_cast<std::uint32_t>(in[2]) << 8 | in[3];
}

// The digest of: 64 bytes of the table stirred by the nonce, the time, the process id
// and the thread id (all most significant byte first). Throws std::runtime_error when
// the platform's MD5 is not available.
inline proof_bytes proof(std::uint32_t process_id, std::uint32_t thread_id,
                         const nonce_bytes& nonce, std::uint32_t time_seconds) {
    std::uint8_t block[76];
    for (std::size_t i = 0; i < 64; ++i) {
        const std::uint8_t n = nonce[i % 4];
        block[i] = static_cast<std::uint8_t>(key_table[(i * 29 + n) % 64] ^
                                             nonce[(i + 1) % 4] ^ (i * 37));
    }
    put_big_endian(block + 64, time_seconds);
    put_big_endian(block + 68, process_id);
    put_big_endian(block + 72, thread_id);
    velm::crypt::detail::md5_logic<velm::crypt::detail::crypt_impl> md5;
    std::uint8_t digest[16];
    md5.digest(block, sizeof block, digest);
    proof_bytes result{};
    std::copy(digest, digest + 16, result.begin());
    return result;
}

// Throws std::runtime_error as proof does.
inline bytes make(std::uint32_t process_id, std::uint32_t thread_id, const nonce_bytes& nonce,
                  std::uint32_t time_seconds) {
    bytes token{};
    put_big_endian(token.data(), process_id);
    put_big_endian(token.data() + 4, thread_id);
    std::copy(nonce.begin(), nonce.end(), token.begin() + 8);
    const proof_bytes p = proof(process_id, thread_id, nonce, time_seconds);
    std::copy(p.begin(), p.end(), token.begin() + 12);
    return token;
}

inline std::wstring to_text(const bytes& token) {
    std::wstring text;
    text.reserve(text_length);
    for (const std::uint8_t b : token) {
        text.push_back(static_cast<wchar_t>(nibble_offset + (b >> 4)));
        text.push_back(static_cast<wchar_t>(nibble_offset + (b & 0x0F)));
    }
    return text;
}

// None unless the text is exactly 56 characters, each within the nibble range.
inline std::optional<bytes> from_text(std::wstring_view text) {
    if (text.size() != text_length) {
        return std::nullopt;
    }
    bytes token{};
    for (std::size_t i = 0; i < token_size; ++i) {
        const int high = text[2 * i] - nibble_offset;
        const int low = text[2 * i + 1] - nibble_offset;
        if (high < 0 || high > 15 || low < 0 || low > 15) {
            return std::nullopt;
        }
        token[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return token;
}

struct verified {
    std::uint32_t process_id;
    std::uint32_t thread_id;
};

// The ids of a token whose proof holds for a time from max_age_seconds before now to
// max_skew_seconds after it; none for any other text, and when MD5 is not available.
inline std::optional<verified> verify(std::wstring_view text, std::uint32_t now_seconds) {
    const std::optional<bytes> token = from_text(text);
    if (!token) {
        return std::nullopt;
    }
    const std::uint32_t process_id = get_big_endian(token->data());
    const std::uint32_t thread_id = get_big_endian(token->data() + 4);
    const nonce_bytes nonce{(*token)[8], (*token)[9], (*token)[10], (*token)[11]};
    try {
        for (std::uint32_t back = 0; back <= max_age_seconds + max_skew_seconds; ++back) {
            const proof_bytes p =
                proof(process_id, thread_id, nonce, now_seconds + max_skew_seconds - back);
            if (std::equal(p.begin(), p.end(), token->begin() + 12)) {
                return verified{process_id, thread_id};
            }
        }
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace velm_file_proxy::launch_token
