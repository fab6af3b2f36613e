// The dictionary files of the sample package. Their headers are made by the project's
// header builder when the package is prepared, so the package carries no binary files.
#pragma once

#include <string>

namespace velm::demo {

// Writes the sample dictionaries into `folder` (with a trailing backslash). False when a
// file cannot be written.
bool write_sample_dictionaries(const std::wstring& folder);

}  // namespace velm::demo
