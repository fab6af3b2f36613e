// Filling the result records the exports return.
#pragma once

#include "mirsel/ravisk_interface.h"

#include <string_view>

namespace xml_access_library {

enum class ravisk_error : int32_t {
    setting_file_empty = 0,
    xml_parse_failed = 1,
    no_matching_description = 2,
    no_target_set_up = 3,
    unknown = 4,
};

// Fixed record size of each text field, in characters (bytes for the ANSI form).
inline constexpr std::size_t result_text_capacity = 256;

ravisk_result_w success_result(std::wstring_view association) noexcept;
ravisk_result_w failure_result(ravisk_error code) noexcept;

// The ANSI form of a wide result: the texts in the ANSI code page, lengths in bytes.
ravisk_result_a to_ansi_result(const ravisk_result_w& wide) noexcept;

}  // namespace xml_access_library
