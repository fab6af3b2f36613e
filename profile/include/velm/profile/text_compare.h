// File names and registry names are compared the way the file system and the registry
// compare them: ordinally, without letter case.
#pragma once

#include <string_view>

namespace velm::profile {

bool EqualIgnoringCase(std::wstring_view a, std::wstring_view b);

}  // namespace velm::profile
