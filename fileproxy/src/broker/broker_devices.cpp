/*
 * Boost.Iostreams source and sink devices that read and write one file through the broker, each
 * owning one connected broker client. Construction connects and opens the file, throwing
 * stream_failure when either step fails; read, write and seek forward to the client and turn its
 * failures into exceptions, while use after close throws logic_error. Copies of a device share one
 * state, so closing through any copy closes them all.
 */
#include "velm/file_proxy/broker_devices.h"

#include "broker_client.h"
#include "broker_locator.h"
#include "texts.h"
#include "velm/file_proxy/broker_wire.h"
#include "velm/stream_failure.h"

#include <limits>
#include <stdexcept>

namespace velm_file_proxy {
namespace {

using detail::broker_client;

// These numbers are the broker's origin codes; any other direction throws before the broker is
// asked.
std::uint32_t origin_of(std::ios_base::seekdir way) {
    if (way == std::ios_base::beg) return 0;
    if (way == std::ios_base::cur) return 1;
    if (way == std::ios_base::end) return 2;
    throw std::invalid_argument(texts::bad_seek_direction());
}

// The broker speaks 32-bit offsets and positions; -1 is its failure.
std::streampos remote_seek(broker_client& client, boost::iostreams::stream_offset off,
                           std::ios_base::seekdir way) {
    const std::uint32_t origin = origin_of(way);
    // Offsets beyond 32 bits are answered with -1 without a request.
    if (off < std::numeric_limits<std::int32_t>::min() ||
        off > std::numeric_limits<std::int32_t>::max()) {
        return std::streampos(std::streamoff(-1));
    }
    return std::streampos(std::streamoff(client.seek(static_cast<std::int32_t>(off), origin)));
}

// What source and sink share: the client and whether the device was closed.
struct device_state {
    std::unique_ptr<broker_client> client;
    bool closed = false;

    void close() {
        client->close_file();
        client->end_connection();
        closed = true;
    }
    // A device dropped without close still closes its file and ends its connection here.
    ~device_state() {
        if (client) {
            if (!closed) {
                close();
            }
            client->end_connection();
        }
    }
};

}  // namespace

namespace detail {

std::unique_ptr<broker_client> connected_client() {
    // Checking the broker first lets a failed start be reported apart from a failed connection.
    if (live_broker_window() == nullptr && find_or_start_broker() != 0) {
        throw stream_failure(texts::broker_not_started());
    }
    auto client = std::make_unique<broker_client>();
    if (!client->connect(wire::stream_memory_size)) {
        throw stream_failure(texts::broker_not_connected());
    }
    return client;
}

}  // namespace detail

// The state sits behind a shared_ptr because the stream library copies devices.
struct source::impl : device_state {};
struct sink::impl : device_state {};

source::source(const std::wstring& path) : impl_(std::make_shared<impl>()) {
    impl_->client = detail::connected_client();
    if (!impl_->client->open_file(path, GENERIC_READ)) {
        throw stream_failure(texts::cannot_open());
    }
}

std::streamsize source::read(char* s, std::streamsize n) {
    if (impl_->closed) {
        throw std::logic_error(texts::source_closed());
    }
    // The request is capped at the largest 32-bit signed value; a read may return fewer bytes than
    // asked.
    const auto want = static_cast<std::uint32_t>(
        std::min<std::streamsize>(n, std::numeric_limits<std::int32_t>::max()));
    std::uint32_t count = 0;
    if (!impl_->client->read(s, want, count)) {
        throw stream_failure(texts::read_failed());
    }
    // A count of zero means the file ended, which the stream library expects as -1.
    return count == 0 ? -1 : static_cast<std::streamsize>(count);
}

std::streampos source::seek(boost::iostreams::stream_offset off, std::ios_base::seekdir way) {
    if (impl_->closed) {
        throw std::logic_error(texts::source_closed());
    }
    return remote_seek(*impl_->client, off, way);
}

void source::close() {
    if (!impl_->closed) {
        impl_->close();
    }
}

sink::sink(const std::wstring& path, bool create) : impl_(std::make_shared<impl>()) {
    impl_->client = detail::connected_client();
    // Without create a missing file stays missing: a caller that only asks whether it may
    // write must not leave an empty dictionary behind.
    if (!impl_->client->open_file(path, GENERIC_WRITE) &&
        !(create && impl_->client->create_file(path))) {
        throw stream_failure(texts::cannot_create());
    }
}

std::streamsize sink::write(const char* s, std::streamsize n) {
    if (impl_->closed) {
        throw std::logic_error(texts::sink_closed());
    }
    // Negative or over-wide counts throw rather than being truncated.
    if (n < 0 || n > std::numeric_limits<std::int32_t>::max() ||
        !impl_->client->write(s, static_cast<std::uint32_t>(n))) {
        throw stream_failure(texts::write_failed());
    }
    return n;
}

std::streampos sink::seek(boost::iostreams::stream_offset off, std::ios_base::seekdir way) {
    if (impl_->closed) {
        throw std::logic_error(texts::sink_closed());
    }
    return remote_seek(*impl_->client, off, way);
}

// A closed sink reports failure instead of throwing.
bool sink::flush() { return !impl_->closed && impl_->client->flush(); }

void sink::close() {
    if (!impl_->closed) {
        impl_->close();
    }
}

}  // namespace velm_file_proxy
