// One-shot questions to the broker, for the folder library's file tests.
#include "velm/file_proxy.h"

#include "broker_client.h"
#include "velm/file_proxy/broker_wire.h"

namespace velm_file_proxy {

// Starts from all bits set, the failure value of GetFileAttributesW, and puts it back when
// connecting or the query fails; the connection is ended on every path.
std::uint32_t broker_file_attributes(const std::wstring& path) {
    detail::broker_client client;
    std::uint32_t attributes = 0xFFFFFFFFu;
    if (!client.connect(wire::query_memory_size) || !client.get_attributes(path, attributes)) {
        attributes = 0xFFFFFFFFu;
    }
    client.end_connection();
    return attributes;
}

// The && skips the request when connecting failed; the result is false on either failure, and the
// connection is ended in both cases.
bool broker_create_directory(const std::wstring& path) {
    detail::broker_client client;
    const bool created =
        client.connect(wire::query_memory_size) && client.create_directory(path);
    client.end_connection();
    return created;
}

}  // namespace velm_file_proxy
