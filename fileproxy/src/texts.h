// The failure texts of the file proxy. They travel as code page 932 bytes inside standard
// exceptions, as the rest of the input method family expects them.
#pragma once

#include <string>

namespace velm_file_proxy::texts {

std::string cannot_delete();         // the file could not be deleted
std::string unreachable();           // a decided mode the entry point does not serve
std::string broker_not_started();    // the broker could not be found or started
std::string broker_not_connected();  // no connection to the broker could be opened
std::string cannot_open();           // the source cannot open the remote file
std::string cannot_create();         // the sink can neither open nor create the remote file
std::string read_failed();
std::string write_failed();
std::string source_closed();         // a closed source was used
std::string sink_closed();           // a closed sink was used
std::string bad_seek_direction();    // a direction other than begin, current, end

}  // namespace velm_file_proxy::texts
