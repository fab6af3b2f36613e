/*
 * Reads a signed decimal number from the start of a text and clamps it to 32 bits.
 */
#include "decimal.h"

#include <cstdint>

namespace velm::profile {

std::int32_t ReadDecimal(std::wstring_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == L' ' || text[at] == L'\t')) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) {
        negative = text[at] == L'-';
        ++at;
    }
    // Past this bound the result is clamped whatever digits follow.
    constexpr std::int64_t beyond = std::int64_t{INT32_MAX} + 2;
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        // Once the value reaches beyond it stays there, so the 64-bit value never overflows.
        // beyond is INT32_MAX + 2 so that its negation still lies below INT32_MIN, e.g.
        // "-99999999999" gives INT32_MIN while "-2147483648" keeps its exact value.
        value = value < beyond ? value * 10 + (text[at] - L'0') : beyond;
    }
    value = negative ? -value : value;
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace velm::profile
