// The file access broker's wire protocol, shared by the client in the file proxy and the
// broker program: the window it is found by, its messages, and the layout of the shared
// memory through which requests and replies travel. Numbers in the shared memory are
// little-endian; texts are UTF-16 without terminator; a path field is the path's byte
// count (uint32) followed by the path.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace velm_file_proxy::wire {

inline constexpr wchar_t window_class[] = L"VELM34_FileProxy_WindowClass";
inline constexpr wchar_t window_title[] = L"VELM34 File Proxy Server";
inline constexpr wchar_t shared_memory_prefix[] = L"VELM34_FileProxy_SharedMem_";
inline constexpr wchar_t server_mutex_name[] = L"VELM34_FileProxy_ServerMutexName";
inline constexpr wchar_t program_name[] = L"VMFSVR34.EXE";

// Messages. Unless noted, wParam is 0 and lParam the connection id.
inline constexpr UINT register_client = 1224;  // wParam: client process id, lParam 0
inline constexpr UINT end_connection = 1125;
inline constexpr UINT open_file = 1126;         // path, desired access (uint32)
inline constexpr UINT create_file = 1127;       // path
inline constexpr UINT close_file = 1128;
inline constexpr UINT read_file = 1129;         // bytes wanted -> count at 0, bytes from 4
inline constexpr UINT write_file = 1130;        // count, bytes
inline constexpr UINT seek_file = 1131;         // offset (int32), origin -> position at 0
inline constexpr UINT flush_file = 1135;
inline constexpr UINT delete_file = 1140;       // path
inline constexpr UINT get_attributes = 1143;    // path -> attributes at 0
inline constexpr UINT create_directory = 1150;  // path
// Opening a connection is WM_COPYDATA: wParam the client process id, a data-copy record
// with this tag holding the mapping name's byte count, the name and the mapping size.
inline constexpr ULONG_PTR connect_tag = 0;

inline constexpr UINT request_timeout_ms = 10000;
inline constexpr DWORD server_mutex_wait_ms = 15000;

// Shared-memory sizes: stream connections and one-shot queries.
inline constexpr std::uint32_t stream_memory_size = 556;
inline constexpr std::uint32_t query_memory_size = 2048;
// The first four bytes carry a count; the rest is a chunk of data.
inline constexpr std::uint32_t chunk_header = 4;

// The room a request needs beyond the path's bytes.
inline constexpr std::uint32_t open_file_margin = 36;
inline constexpr std::uint32_t path_request_margin = 32;

// Error number of a request that was refused before it was sent or understood.
inline constexpr std::uint32_t invalid_access = ERROR_INVALID_ACCESS;  // 12

inline std::uint32_t path_bytes(std::wstring_view path) {
    return static_cast<std::uint32_t>(path.size() * sizeof(wchar_t));
}

// Bounds-checked access to a block of the given size. Every read or write that would
// leave the block fails instead.
class block {
public:
    block(void* data, std::size_t size) : data_(static_cast<std::uint8_t*>(data)), size_(size) {}

    std::size_t size() const { return size_; }
    std::uint8_t* at(std::size_t offset) { return data_ + offset; }

    bool fits(std::size_t offset, std::size_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }
    std::optional<std::uint32_t> get_u32(std::size_t offset) const {
        if (!fits(offset, 4)) {
            return std::nullopt;
        }
        const std::uint8_t* p = data_ + offset;
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }
    bool put_u32(std::size_t offset, std::uint32_t value) {
        if (!fits(offset, 4)) {
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            data_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
        return true;
    }
    bool put_bytes(std::size_t offset, const void* bytes, std::size_t length) {
        if (!fits(offset, length)) {
            return false;
        }
        std::memcpy(data_ + offset, bytes, length);
        return true;
    }
    // A path field at offset; the offset after it in next.
    bool put_path(std::size_t offset, std::wstring_view path, std::size_t& next) {
        const std::uint32_t bytes = path_bytes(path);
        if (!put_u32(offset, bytes) || !put_bytes(offset + 4, path.data(), bytes)) {
            return false;
        }
        next = offset + 4 + bytes;
        return true;
    }
    // None when the count is odd, leaves the block, or the path holds a null character.
    std::optional<std::wstring> get_path(std::size_t offset, std::size_t& next) const {
        const std::optional<std::uint32_t> bytes = get_u32(offset);
        if (!bytes || *bytes % 2 != 0 || !fits(offset + 4, *bytes)) {
            return std::nullopt;
        }
        std::wstring path(*bytes / 2, L'\0');
        std::memcpy(path.data(), data_ + offset + 4, *bytes);
        if (path.find(L'\0') != std::wstring::npos) {
            return std::nullopt;
        }
        next = offset + 4 + *bytes;
        return path;
    }

private:
    std::uint8_t* data_;
    std::size_t size_;
};

}  // namespace velm_file_proxy::wire
