// The failure texts of the file proxy. They travel as code page 932 bytes inside standard
// exceptions, as the rest of the input method family expects them.
#pragma once

#include <string>

namespace velm_file_proxy::texts {

std::string cannot_delete();        // the file could not be deleted
std::string unreachable();          // a decided mode the entry point does not serve
std::string broker_not_started();   // the broker could not be found or started

}  // namespace velm_file_proxy::texts
