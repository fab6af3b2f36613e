#include "broker_route.h"

#include "broker/broker_client.h"
#include "texts.h"
#include "velm/file_proxy.h"
#include "velm/file_proxy/broker_devices.h"
#include "velm/file_proxy/broker_wire.h"
#include "velm/paths/velm_file_path.h"
#include "velm/stream_failure.h"

#include <boost/iostreams/stream.hpp>

namespace velm_file_proxy::detail {

std::unique_ptr<std::istream> broker_open_input(const std::wstring& path) {
    return std::make_unique<boost::iostreams::stream<source>>(source(path));
}

std::unique_ptr<std::ostream> broker_open_output(const std::wstring& path, bool truncate) {
    // Truncation is a deletion followed by a fresh file; the existence test takes the
    // broker route too where the policy says so.
    if (truncate && velm::paths::VelmFilePath(path).exists()) {
        remove_file(path, broker);
    }
    return std::make_unique<boost::iostreams::stream<sink>>(sink(path, truncate));
}

void broker_remove(const std::wstring& path) {
    broker_client client;
    const bool deleted = client.connect(wire::stream_memory_size) && client.delete_file(path);
    client.end_connection();
    if (!deleted) {
        throw stream_failure(texts::cannot_delete());
    }
}

}  // namespace velm_file_proxy::detail
