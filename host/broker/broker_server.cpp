/*
 * Serves the broker wire protocol one window message at a time. A client first registers its
 * process id. A registered, living process then connects with a copy-data record naming a shared
 * memory block and its size, and gets a connection id written into the block's first four bytes.
 * Later messages carry that id in lparam and act on the connection's mapped view: path requests go
 * through served_path, and one open file per connection serves read, write, seek, flush and close.
 * Results return as the message result, with data written into the view; refusals are
 * ERROR_ACCESS_DENIED, bad requests ERROR_INVALID_PARAMETER, and system failures their error code.
 */
#include "broker_server.h"

#include "served_folder.h"
#include "velm/file_proxy/broker_wire.h"
#include "velm/file_proxy/shared_objects.h"

#include <string>

namespace velm::host::broker {
namespace {

namespace w = velm_file_proxy::wire;

constexpr LRESULT refused = ERROR_ACCESS_DENIED;
constexpr LRESULT malformed = ERROR_INVALID_PARAMETER;

bool is_alive(DWORD process_id) {
    // A process that cannot be opened, or has already exited, counts as dead; a zero wait that
    // times out means it still runs.
    const unique_handle process(::OpenProcess(SYNCHRONIZE, FALSE, process_id));
    return process && ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

LRESULT last_error_reply() {
    const DWORD error = ::GetLastError();
    // A failure with no recorded error still returns nonzero, so it is never read as success.
    return error != 0 ? error : malformed;
}

}  // namespace

LRESULT server::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == w::register_client) {
        return register_client(static_cast<DWORD>(wparam));
    }
    if (message == WM_COPYDATA) {
        return connect(static_cast<DWORD>(wparam), reinterpret_cast<const COPYDATASTRUCT*>(lparam));
    }
    // lparam carries the connection id. An unknown id, including one already ended, is refused.
    const auto found = connections_.find(static_cast<std::int32_t>(lparam));
    if (found == connections_.end()) {
        return refused;
    }
    if (message == w::end_connection) {
        // Dropping the entry means later messages with this id are refused.
        connections_.erase(found);
        return 0;
    }
    return serve(message, found->second);
}

LRESULT server::register_client(DWORD process_id) {
    // Only a running process can register; registering twice is harmless because clients_ keeps
    // each id once.
    if (!is_alive(process_id)) {
        return refused;
    }
    clients_.insert(process_id);
    return 0;
}

LRESULT server::connect(DWORD process_id, const COPYDATASTRUCT* copy) {
    // Liveness is checked again because a registered process may have exited since.
    if (!clients_.contains(process_id) || !is_alive(process_id)) {
        return refused;
    }
    if (copy == nullptr || copy->dwData != w::connect_tag || copy->lpData == nullptr ||
        copy->cbData < 8) {
        return malformed;
    }
    const w::block record(copy->lpData, copy->cbData);
    std::size_t next = 0;
    const std::optional<std::wstring> name = record.get_path(0, next);
    const std::optional<std::uint32_t> size = record.get_u32(next);
    // The record must be exactly a path followed by a 32-bit size, with no trailing bytes. The
    // size must leave room past chunk_header, and the name must carry the shared memory prefix.
    if (!name || !size || next + 4 != copy->cbData || *size <= w::chunk_header ||
        !name->starts_with(w::shared_memory_prefix)) {
        return malformed;
    }
    connection c;
    c.mapping.reset(::OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE,
                                       velm_file_proxy::make_object_name(*name, true).c_str()));
    if (!c.mapping) {
        return last_error_reply();
    }
    // A size larger than the mapping fails here, so every later bound holds.
    c.view.reset(::MapViewOfFile(c.mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, *size));
    if (!c.view) {
        return last_error_reply();
    }
    c.size = *size;
    // Ids count up from next_id_, and the new id is written into the first four bytes of the
    // client's block.
    const std::int32_t id = next_id_++;
    w::block(c.view.get(), c.size).put_u32(0, static_cast<std::uint32_t>(id));
    connections_.emplace(id, std::move(c));
    return 0;
}

LRESULT server::serve(UINT message, connection& c) {
    w::block memory(c.view.get(), c.size);
    std::size_t next = 0;
    switch (message) {
    case w::open_file:
    case w::create_file: {
        // One file per connection: a second open is malformed until close_file.
        if (c.file) {
            return malformed;
        }
        const auto path = memory.get_path(0, next);
        const auto served = path ? served_path(*path) : std::nullopt;
        if (!served) {
            // A path that cannot be read is malformed; a readable path that served_path rejects is
            // refused.
            return path ? refused : malformed;
        }
        DWORD access = GENERIC_READ | GENERIC_WRITE;
        // create_file always creates or truncates the file with read and write access.
        DWORD disposition = CREATE_ALWAYS;
        if (message == w::open_file) {
            const auto desired = memory.get_u32(next);
            // Only GENERIC_READ and GENERIC_WRITE bits are allowed, and at least one must be set;
            // GENERIC_READ alone passes, GENERIC_EXECUTE is malformed.
            if (!desired || *desired == 0 || (*desired & ~(GENERIC_READ | GENERIC_WRITE)) != 0) {
                return malformed;
            }
            access = *desired;
            disposition = OPEN_EXISTING;
        }
        c.file.reset(::CreateFileW(served->c_str(), access,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
        return c.file ? 0 : last_error_reply();
    }
    case w::delete_file:
    case w::get_attributes:
    case w::create_directory: {
        const auto path = memory.get_path(0, next);
        const auto served = path ? served_path(*path) : std::nullopt;
        if (!served) {
            return path ? refused : malformed;
        }
        if (message == w::delete_file) {
            if (::DeleteFileW(served->c_str())) {
                return 0;
            }
            const DWORD error = ::GetLastError();
            return error == ERROR_FILE_NOT_FOUND ? 0 : error;  // already gone counts as deleted
        }
        if (message == w::create_directory) {
            return ::CreateDirectoryW(served->c_str(), nullptr) ? 0 : last_error_reply();
        }
        const DWORD attributes = ::GetFileAttributesW(served->c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            return last_error_reply();
        }
        // The attributes replace the request's first four bytes in the view.
        memory.put_u32(0, attributes);
        return 0;
    }
    default:
        break;
    }
    if (!c.file) {
        // Closing when no file is open succeeds, so a repeated close returns 0.
        return message == w::close_file ? 0 : malformed;
    }
    switch (message) {
    case w::close_file:
        c.file.reset();
        return 0;
    case w::read_file: {
        const auto want = memory.get_u32(0);
        // The count sits at offset 0 and the data follows chunk_header; fits keeps the whole span
        // inside the view. On success the count of bytes actually read replaces the request.
        if (!want || !memory.fits(w::chunk_header, *want)) {
            return malformed;
        }
        DWORD got = 0;
        if (!::ReadFile(c.file.get(), memory.at(w::chunk_header), *want, &got, nullptr)) {
            return last_error_reply();
        }
        memory.put_u32(0, got);
        return 0;
    }
    case w::write_file: {
        const auto count = memory.get_u32(0);
        if (!count || !memory.fits(w::chunk_header, *count)) {
            return malformed;
        }
        DWORD put = 0;
        // A short write is treated as a failure.
        if (!::WriteFile(c.file.get(), memory.at(w::chunk_header), *count, &put, nullptr) ||
            put != *count) {
            return last_error_reply();
        }
        return 0;
    }
    case w::seek_file: {
        const auto offset = memory.get_u32(0);
        const auto origin = memory.get_u32(4);
        if (!offset || !origin || *origin > 2) {
            return malformed;
        }
        LARGE_INTEGER distance;
        // The offset arrives unsigned but is taken as signed 32-bit, so 0xFFFFFFFF moves back one
        // byte; origins 0 to 2 select start, current and end.
        distance.QuadPart = static_cast<std::int32_t>(*offset);
        LARGE_INTEGER position;
        if (!::SetFilePointerEx(c.file.get(), distance, &position, *origin)) {
            return last_error_reply();
        }
        if (position.QuadPart > 0x7FFFFFFF) {
            return ERROR_NEGATIVE_SEEK;  // not expressible to the client
        }
        // The new position replaces the offset at the start of the view.
        memory.put_u32(0, static_cast<std::uint32_t>(position.QuadPart));
        return 0;
    }
    case w::flush_file:
        return ::FlushFileBuffers(c.file.get()) ? 0 : last_error_reply();
    default:
        // Any other message number is malformed.
        return malformed;
    }
}

}  // namespace velm::host::broker
