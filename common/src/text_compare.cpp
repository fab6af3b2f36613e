/*
 * Case-insensitive ordinal comparison of UTF-16 text through CompareStringOrdinal, with the prefix
 * test built on equality.
 */
#include "velm/text_compare.h"

#include <windows.h>

#include <climits>

namespace velm {

bool equal_ignoring_case(std::wstring_view a, std::wstring_view b) {
    // Different lengths are unequal without asking the platform, whose lengths are ints.
    if (a.size() != b.size() || a.size() > INT_MAX) {
        return false;
    }
    if (a.empty()) {
        return true;  // the platform refuses the null data of an empty view
    }
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool starts_with_ignoring_case(std::wstring_view text, std::wstring_view prefix) {
    // Only the first prefix.size() units of text are compared, so an empty prefix always matches.
    return text.size() >= prefix.size() &&
           equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

}  // namespace velm
