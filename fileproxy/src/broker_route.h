// The broker route: the file reached through the file access broker process. Every
// function raises std::ios_base::failure when the broker cannot serve the request.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>

namespace velm_file_proxy::detail {

std::unique_ptr<std::istream> broker_open_input(const std::wstring& path);
std::unique_ptr<std::ostream> broker_open_output(const std::wstring& path, bool truncate);
void broker_remove(const std::wstring& path);

}  // namespace velm_file_proxy::detail
