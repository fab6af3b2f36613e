// The direct route: this process opens, writes and deletes the file itself.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>

namespace velm_file_proxy::detail {

std::unique_ptr<std::istream> direct_open_input(const std::wstring& path);
std::unique_ptr<std::ostream> direct_open_output(const std::wstring& path, bool truncate);
// Throws std::ios_base::failure when an existing file cannot be deleted.
void direct_remove(const std::wstring& path);

}  // namespace velm_file_proxy::detail
