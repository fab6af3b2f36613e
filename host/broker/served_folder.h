// Which paths the broker serves: only those inside the user's application-data folder,
// judged after the path has been made full and long, so that ".." and short names cannot
// lead out of it.
#pragma once

#include <optional>
#include <string>

namespace velm::host::broker {

// The normalised path when it lies inside the served folder; none otherwise.
std::optional<std::wstring> served_path(const std::wstring& requested);

}  // namespace velm::host::broker
