// Registration from a setting file, as the exports run it.
#pragma once

#include "mirsel/ravisk_interface.h"

#include <cstdint>
#include <string>

namespace xml_access_library {

// Reads the setting file, picks the records for the version, writes the first that can be
// written and answers with the result record. Never throws.
ravisk_result_w register_from_setting_file(const std::wstring& path,
                                           std::int32_t velm_version) noexcept;

}  // namespace xml_access_library
