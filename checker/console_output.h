// Writes the checker's text to standard output: through the console as it is, or, when
// the output goes to a file or a pipe, as UTF-8.
#pragma once

#include <string>

namespace lexcheck {

void WriteOutput(const std::wstring& text);

}  // namespace lexcheck
