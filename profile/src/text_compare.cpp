/*
 * Compares two wide strings ordinally, ignoring case, through CompareStringOrdinal.
 */
#include "velm/profile/text_compare.h"

#include <windows.h>

#include <climits>

namespace velm::profile {

bool EqualIgnoringCase(std::wstring_view a, std::wstring_view b) {
    // Lengths must match, and a length past INT_MAX cannot be passed as an int count.
    if (a.size() != b.size() || a.size() > INT_MAX) {
        return false;
    }
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace velm::profile
