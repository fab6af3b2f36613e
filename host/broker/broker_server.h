// The broker's state and its answers to the wire protocol's messages. Every reply is 0 for
// success or an error number; nothing a client sends can make it read or write outside the
// shared memory it mapped, or reach a path outside the served folder.
#pragma once

#include "velm/unique_resource.h"

#include <windows.h>

#include <cstdint>
#include <map>
#include <set>

namespace velm::host::broker {

class server {
public:
    // A process that proved itself with the launch token.
    void register_process(DWORD process_id) { clients_.insert(process_id); }

    // The reply to one message.
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

private:
    struct connection {
        unique_handle mapping;
        unique_view view;
        std::uint32_t size = 0;
        unique_file file;
    };

    LRESULT register_client(DWORD process_id);
    LRESULT connect(DWORD process_id, const COPYDATASTRUCT* copy);
    LRESULT serve(UINT message, connection& c);

    std::set<DWORD> clients_;
    std::map<std::int32_t, connection> connections_;
    std::int32_t next_id_ = 1;
};

}  // namespace velm::host::broker
