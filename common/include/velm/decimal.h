// Decimal numbers written in texts (command-line switches, setup values, stored records)
// are read the way the C runtime reads a leading integer: white space, an optional sign,
// then digits up to the first non-digit.
#pragma once

#include <string_view>

namespace velm {

struct decimal_reading {
    int value = 0;          // 0 without digits; held at the limits of int beyond them
    bool has_digits = false;
    bool in_range = true;   // false when the digits went beyond int and value was held
};

decimal_reading read_decimal(std::wstring_view text);

// The value alone, as read_decimal reads it.
int decimal_value(std::wstring_view text);

// True when the text reads as a nonzero number, or is exactly "0": a zero read from
// anything else ("", "x", "00") is no number at all.
bool is_decimal_number(std::wstring_view text);

}  // namespace velm
