// Reading the update setting file as the parser gets it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace xml_access_library {

// The file's bytes up to its first NUL byte (an 8-bit document ends there). None when the
// file cannot be opened or read, or when that content is longer than limit bytes; reading
// stops there, so an oversized file is never held in memory whole.
std::optional<std::string> read_setting_content(const std::wstring& path, std::size_t limit);

}  // namespace xml_access_library
