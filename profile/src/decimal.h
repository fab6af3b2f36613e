// Numbers inside stored texts (folder codes, registration numbers, version names) are
// read the lenient way VELM itself writes and reads them: leading digits count, a text
// without digits is 0. Only a number beyond 32 bits is refused, so that no stored text
// turns into a different number by overflow.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velm::profile {

std::optional<std::int32_t> ReadDecimal(std::wstring_view text);

}  // namespace velm::profile
