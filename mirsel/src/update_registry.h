// The update service's registry records: writing one for a registration and removing the
// one an association text names.
#pragma once

#include "association_data.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace xml_access_library {

// year.month.day hour:minute, without leading zeros, as the update service reads it.
std::wstring format_time_stamp(const SYSTEMTIME& local_time);

// Writes the record's keys and values; false when anything fails. Without
// create_and_delete the target must already be set up by its own product.
bool write_ravisk_info(const association_data& record) noexcept;

// Deletes what the registration named by the text owns. Never reports: a text that names
// nothing, or a key already gone, leaves the registry as it is.
void remove_ravisk_registration(std::wstring_view association_text) noexcept;

}  // namespace xml_access_library
