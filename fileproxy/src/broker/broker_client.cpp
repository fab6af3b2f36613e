/*
 * Implements the broker client over a named file mapping that the broker opens by name. connect
 * creates the mapping, sends its name and size in a WM_COPYDATA message, and reads the connection
 * id the broker leaves at the start of the block. Every later request writes its arguments into
 * the block, sends a window message carrying the connection id, and reads any reply from the same
 * block. The record's lock serialises this per client, and the connected and file_open flags
 * enforce the order: connect, then open_file or create_file, then reads, writes and seeks, then
 * close_file and end_connection.
 */
#include "broker_client.h"

#include "broker_locator.h"
#include "velm/file_proxy/broker_wire.h"
#include "velm/file_proxy/shared_objects.h"
#include "velm/unique_resource.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <cstring>
#include <string>
#include <vector>

namespace velm_file_proxy::detail {

namespace w = velm_file_proxy::wire;

// State behind one client; connection_id stays -1 and both flags false while no mapping is held,
// which release_memory restores.
struct broker_client::record {
    std::wstring mapping_name;
    std::uint32_t size = 0;
    velm::unique_handle mapping;
    velm::unique_view view;
    std::int32_t connection_id = -1;
    std::uint32_t last_result = 0;
    bool connected = false;
    bool file_open = false;
    std::mutex lock;

    w::block memory() { return w::block(view.get(), size); }

    // Marks a request rejected on this side with no message sent, and yields false so callers can
    // return it directly.
    bool refuse() {
        last_result = w::invalid_access;
        return false;
    }

    // One request; the reply (or the platform's error when the call itself fails) is the
    // last result.
    bool send(UINT message, WPARAM wparam, LPARAM lparam) {
        const HWND window = live_broker_window();
        if (window == nullptr) {
            return refuse();
        }
        DWORD_PTR reply = 0;
        if (::SendMessageTimeoutW(window, message, wparam, lparam, SMTO_BLOCK,
                                  w::request_timeout_ms, &reply) == 0) {
            const DWORD error = ::GetLastError();
            // A failed call that leaves no error number counts as a timeout, so a failure never
            // reports zero as its result.
            last_result = error != 0 ? error : ERROR_TIMEOUT;
            return false;
        }
        last_result = static_cast<std::uint32_t>(reply);
        // Only a reply of zero is success; any other reply is the broker's error number.
        return last_result == 0;
    }
    bool send(UINT message) { return send(message, 0, connection_id); }

    bool path_request(UINT message, std::wstring_view path, std::uint32_t margin) {
        // The path, plus margin bytes for the request's other fields, must fit in the block; a
        // missing connection is refused like a block too small.
        if (!connected || size < w::path_bytes(path) + margin) {
            return refuse();
        }
        std::size_t next = 0;
        return memory().put_path(0, path, next) && send(message);
    }

    // Unmaps before closing the mapping handle and forgets the connection and the file, so connect
    // may run again.
    void release_memory() {
        view.reset();
        mapping.reset();
        connected = false;
        file_open = false;
        connection_id = -1;
    }
};

namespace {

// Lower-case hexadecimal without padding; at most eight digits and the terminator fit the buffer.
std::wstring hex(std::uint32_t value) {
    wchar_t text[12];
    std::swprintf(text, 12, L"%x", value);
    return text;
}

// Unique per process, thread and moment, as the broker opens it by name.
std::wstring new_mapping_name() {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    return std::wstring(w::shared_memory_prefix) + hex(::GetCurrentProcessId()) +
           hex(::GetCurrentThreadId()) + hex(now.dwHighDateTime) + hex(now.dwLowDateTime);
}

}  // namespace

// A moved-from client has no record to hold a last result, so the thread's last error gets the
// refusal instead.
#define VELM_CLIENT_RECORD_OR_FAIL()              \
    if (!record_) {                               \
        ::SetLastError(w::invalid_access);        \
        return false;                             \
    }                                             \
    record& r = *record_;                         \
    const std::lock_guard<std::mutex> hold(r.lock)

broker_client::broker_client() : record_(std::make_unique<record>()) {}
broker_client::broker_client(broker_client&&) noexcept = default;
broker_client& broker_client::operator=(broker_client&&) noexcept = default;

// The file is closed first because close_file needs the connection still open to send its message.
broker_client::~broker_client() {
    if (record_) {
        close_file();
        end_connection();
    }
}

std::uint32_t broker_client::last_result() const {
    return record_ ? record_->last_result : w::invalid_access;
}

bool broker_client::connect(std::uint32_t size) {
    VELM_CLIENT_RECORD_OR_FAIL();
    // The broker is started only when no registered window is alive; a failed start refuses the
    // connection.
    if (live_broker_window() == nullptr && find_or_start_broker() != 0) {
        return r.refuse();
    }
    // The block must be larger than the chunk header, or no data byte would fit after it.
    if (r.connected || size <= w::chunk_header) {
        return r.refuse();
    }
    r.mapping_name = new_mapping_name();
    r.size = size;
    r.mapping.reset(create_file_mapping_object(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                               size, r.mapping_name.c_str(), true));
    if (r.mapping) {
        r.view.reset(::MapViewOfFile(r.mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, size));
    }
    if (!r.view) {
        r.release_memory();
        return r.refuse();
    }
    // The data-copy record: name byte count, name, mapping size.
    const std::uint32_t name_bytes = w::path_bytes(r.mapping_name);
    // Two 32-bit fields, the name's byte count and the mapping size, around the name itself.
    std::vector<std::uint8_t> data(8 + name_bytes);
    w::block out(data.data(), data.size());
    std::size_t next = 0;
    out.put_path(0, r.mapping_name, next);
    out.put_u32(next, size);
    COPYDATASTRUCT copy{w::connect_tag, static_cast<DWORD>(data.size()), data.data()};
    // The process id goes as wparam; on failure the mapping is dropped, so the next connect starts
    // fresh.
    if (!r.send(WM_COPYDATA, ::GetCurrentProcessId(), reinterpret_cast<LPARAM>(&copy))) {
        r.release_memory();
        return false;
    }
    // The broker writes the new connection id into the block's first four bytes.
    r.connection_id = static_cast<std::int32_t>(r.memory().get_u32(0).value_or(0));
    r.connected = true;
    return true;
}

bool broker_client::open_file(std::wstring_view path, std::uint32_t desired_access) {
    VELM_CLIENT_RECORD_OR_FAIL();
    // The margin leaves room for the access word written after the path.
    if (r.file_open || !r.connected || r.size < w::path_bytes(path) + w::open_file_margin) {
        return r.refuse();
    }
    std::size_t next = 0;
    if (!r.memory().put_path(0, path, next) || !r.memory().put_u32(next, desired_access)) {
        return r.refuse();
    }
    // file_open follows the broker's answer, so a failed open leaves the client free to try again.
    r.file_open = r.send(w::open_file);
    return r.file_open;
}

bool broker_client::create_file(std::wstring_view path) {
    VELM_CLIENT_RECORD_OR_FAIL();
    if (r.file_open) {
        return r.refuse();
    }
    r.file_open = r.path_request(w::create_file, path, w::path_request_margin);
    return r.file_open;
}

bool broker_client::read(void* buffer, std::uint32_t length, std::uint32_t& count) {
    VELM_CLIENT_RECORD_OR_FAIL();
    count = 0;
    if (!r.file_open) {
        return r.refuse();
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (count < length) {
        // Each round asks for at most the block size minus the chunk header; if that were 1000,
        // reading 2500 bytes asks for 1000, 1000, then 500.
        const std::uint32_t want = std::min(r.size - w::chunk_header, length - count);
        if (!r.memory().put_u32(0, want) || !r.send(w::read_file)) {
            return false;
        }
        // The broker answers with the byte count in the first word and the bytes after the header.
        const std::uint32_t got = r.memory().get_u32(0).value_or(0);
        if (got == 0) {
            break;  // the end of the file
        }
        if (got > want) {
            return r.refuse();  // more than asked for cannot be trusted
        }
        std::memcpy(out + count, r.memory().at(w::chunk_header), got);
        count += got;
    }
    // count can be below length when the file ended; after a failure it keeps what had already
    // arrived.
    return true;
}

bool broker_client::write(const void* buffer, std::uint32_t length) {
    VELM_CLIENT_RECORD_OR_FAIL();
    if (!r.file_open) {
        return r.refuse();
    }
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    for (std::uint32_t done = 0; done < length;) {
        // Chunked as in read; a failure part way leaves the earlier chunks already sent to the
        // broker.
        const std::uint32_t chunk = std::min(r.size - w::chunk_header, length - done);
        if (!r.memory().put_u32(0, chunk) || !r.memory().put_bytes(w::chunk_header, in + done, chunk) ||
            !r.send(w::write_file)) {
            return false;
        }
        done += chunk;
    }
    return true;
}

std::int32_t broker_client::seek(std::int32_t offset, std::uint32_t origin) {
    if (!record_) {
        ::SetLastError(w::invalid_access);
        return -1;
    }
    record& r = *record_;
    const std::lock_guard<std::mutex> hold(r.lock);
    if (!r.file_open) {
        r.refuse();
        return -1;
    }
    if (live_broker_window() == nullptr) {
        r.refuse();
        return 0;
    }
    // The signed offset travels as its 32-bit pattern in the first word and the origin in the
    // second; the broker replaces the first word with the new position.
    r.memory().put_u32(0, static_cast<std::uint32_t>(offset));
    r.memory().put_u32(4, origin);
    if (!r.send(w::seek_file)) {
        return -1;
    }
    // An unreadable reply gives all ones, which converts to -1.
    return static_cast<std::int32_t>(r.memory().get_u32(0).value_or(0xFFFFFFFFu));
}

bool broker_client::flush() {
    VELM_CLIENT_RECORD_OR_FAIL();
    return r.file_open ? r.send(w::flush_file) : r.refuse();
}

bool broker_client::close_file() {
    VELM_CLIENT_RECORD_OR_FAIL();
    if (!r.file_open) {
        return true;
    }
    // The flag is cleared before sending, so the file counts as closed even when the broker
    // answers with an error.
    r.file_open = false;
    return r.send(w::close_file);
}

bool broker_client::end_connection() {
    VELM_CLIENT_RECORD_OR_FAIL();
    if (!r.connected) {
        return r.refuse();
    }
    // Without a live broker window nothing is sent and the end is reported as refused.
    const bool ended = live_broker_window() != nullptr ? r.send(w::end_connection) : r.refuse();
    r.release_memory();
    return ended;
}

bool broker_client::delete_file(std::wstring_view path) {
    VELM_CLIENT_RECORD_OR_FAIL();
    return r.path_request(w::delete_file, path, w::path_request_margin);
}

bool broker_client::get_attributes(std::wstring_view path, std::uint32_t& attributes) {
    VELM_CLIENT_RECORD_OR_FAIL();
    if (r.size <= 3 || !r.path_request(w::get_attributes, path, w::path_request_margin)) {
        return false;
    }
    // The broker leaves the attributes in the first word.
    attributes = r.memory().get_u32(0).value_or(0xFFFFFFFFu);
    return true;
}

bool broker_client::create_directory(std::wstring_view path) {
    VELM_CLIENT_RECORD_OR_FAIL();
    if (r.size <= 3) {
        return r.refuse();
    }
    return r.path_request(w::create_directory, path, w::path_request_margin);
}

}  // namespace velm_file_proxy::detail
