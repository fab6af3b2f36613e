/*
 * Reads a leading decimal integer from wide text: it skips leading white space, takes one optional
 * sign, then reads digits up to the first non-digit. Values too large for an int are clamped to
 * INT_MAX or INT_MIN and flagged as out of range, and the two wrappers below keep only the value.
 */
#include "velm/decimal.h"

#include <climits>
#include <cwctype>

namespace velm {
namespace {

constexpr long long magnitude_limit = static_cast<long long>(INT_MAX) + 1;  // INT_MIN's

bool is_digit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }

}  // namespace

decimal_reading read_decimal(std::wstring_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::iswspace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) {
        negative = text[at] == L'-';
        ++at;
    }
    decimal_reading reading;
    long long magnitude = 0;
    for (; at < text.size() && is_digit(text[at]); ++at) {
        reading.has_digits = true;
        magnitude = magnitude * 10 + (text[at] - L'0');
        // Clamping to 2^31 keeps magnitude * 10 + 9 well inside long long however many digits
        // follow.
        if (magnitude > magnitude_limit) {
            magnitude = magnitude_limit;  // held: further digits change nothing
            reading.in_range = false;
        }
    }
    if (negative) {
        reading.value = static_cast<int>(-magnitude);
    } else if (magnitude > INT_MAX) {
        reading.value = INT_MAX;
        reading.in_range = false;
    } else {
        reading.value = static_cast<int>(magnitude);
    }
    return reading;
}

int decimal_value(std::wstring_view text) { return read_decimal(text).value; }

bool is_decimal_number(std::wstring_view text) {
    // Text that reads as 0 counts as a number only when it is exactly "0"; "12abc" reads as 12 and
    // so counts.
    return decimal_value(text) != 0 || text == L"0";
}

}  // namespace velm
