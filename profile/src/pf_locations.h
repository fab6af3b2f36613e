// Location texts of the profile model: their hive prefixes, and the same location under
// the other hive.
#pragma once

#include <string>
#include <string_view>

namespace velm::profile {

bool IsMachineLocation(const std::wstring& location);
// The same location under the other hive; a location without the expected prefix stays
// as it is.
std::wstring ToUserLocation(const std::wstring& location);
std::wstring ToMachineLocation(const std::wstring& location);

}  // namespace velm::profile
