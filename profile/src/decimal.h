// Numbers inside stored texts (folder codes, registration numbers, version names) are
// read the lenient way VELM itself writes and reads them: leading blanks and a sign, then
// the leading digits; a text without digits is 0. A number beyond 32 bits is clamped to
// the nearest 32-bit value, as the platform's decimal reading does, so no stored text turns
// into a small number by overflow and none makes its whole record unreadable.
#pragma once

#include <cstdint>
#include <string_view>

namespace velm::profile {

std::int32_t ReadDecimal(std::wstring_view text);

}  // namespace velm::profile
