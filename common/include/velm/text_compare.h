// File names, registry names and paths are compared the way the file system and the
// registry compare them: ordinally, without letter case, so that the answer never depends
// on the user's language settings.
#pragma once

#include <string_view>

namespace velm {

bool equal_ignoring_case(std::wstring_view a, std::wstring_view b);
bool starts_with_ignoring_case(std::wstring_view text, std::wstring_view prefix);

}  // namespace velm
