// Case-insensitive comparisons of paths and registry names. Ordinal, so that the answer
// never depends on the user's language settings, as the file system and registry compare.
#pragma once

#include <string_view>

namespace velm::paths {

bool equal_ignoring_case(std::wstring_view a, std::wstring_view b);
bool starts_with_ignoring_case(std::wstring_view text, std::wstring_view prefix);

}  // namespace velm::paths
