/*
 * Reads the leading signed decimal of a string into an int, clamping at its limits, and tells real
 * zeros from unreadable text.
 */
#include "decimal_value.h"

#include <climits>
#include <cwctype>

int ReadDecimalInteger(std::wstring_view text) {
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        // Holding at INT_MAX + 1 lets "-2147483648" come out as INT_MIN, while "2147483648" and
        // longer positives are cut to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;  // held: more digits change nothing
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

bool IsDecimalNumber(std::wstring_view text) {
    return ReadDecimalInteger(text) != 0 || text == L"0";
}
