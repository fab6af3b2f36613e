// The input entry point after the policy has decided, for the route's own tests: a
// restricted process cannot be made on every machine.
#pragma once

#include "velm/file_proxy.h"

#include <istream>
#include <memory>
#include <string>

namespace velm_file_proxy::detail {

std::unique_ptr<std::istream> open_input_decided(const std::wstring& path, access_mode decided);

}  // namespace velm_file_proxy::detail
