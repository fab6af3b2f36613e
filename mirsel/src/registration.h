// Registration from a setting file, as the exports run it.
#pragma once

#include "mirsel/ravisk_interface.h"

#include <cstdint>
#include <string>

namespace xml_access_library {

// The form in which the caller receives the association text.
enum class result_form {
    wide,  // UTF-16, at most 256 characters
    ansi,  // the ANSI code page, at most 256 bytes
};

// Reads the setting file, picks the records for the version, writes the first that can be
// written and answers with the result record. Never throws. The text fits the caller's
// form with its caption shortened if need be; only a record that the text still names for
// removal is written.
ravisk_result_w register_from_setting_file(const std::wstring& path, std::int32_t velm_version,
                                           result_form form = result_form::wide) noexcept;

}  // namespace xml_access_library
