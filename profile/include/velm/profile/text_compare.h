// The profile's name of the common case-insensitive comparison, still used by the removal
// code; new code calls velm::equal_ignoring_case directly.
#pragma once

#include "velm/text_compare.h"

#include <string_view>

namespace velm::profile {

inline bool EqualIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return equal_ignoring_case(a, b);
}

}  // namespace velm::profile
