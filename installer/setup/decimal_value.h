// Numbers written in the setup description are read the way a C library reads a decimal
// integer: leading white space, an optional sign, then digits up to the first non-digit.
#pragma once

#include <string_view>

// The value of the leading decimal integer of text; 0 when there are no digits. Values
// beyond the range of int are held at its limits.
int ReadDecimalInteger(std::wstring_view text);

// True when text holds an integer that ReadDecimalInteger reads as nonzero, or is
// exactly "0": a zero read from anything else ("", "x", "00") is no number at all.
bool IsDecimalNumber(std::wstring_view text);
