#include "direct_route.h"

#include "direct_device.h"
#include "texts.h"
#include "velm/stream_failure.h"

#include <boost/iostreams/stream.hpp>

#include <windows.h>

#include <algorithm>
#include <vector>

namespace velm_file_proxy::detail {
namespace {

using direct_stream = boost::iostreams::stream<direct_device>;

// Full sharing: the input method and the broker may hold the same dictionary open.
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

velm::unique_file open_handle(const std::wstring& path, DWORD access, DWORD disposition) {
    return velm::unique_file(::CreateFileW(path.c_str(), access, share_all, nullptr, disposition,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::unique_ptr<direct_stream> stream_over(velm::unique_file file) {
    if (!file) {
        return nullptr;
    }
    return std::make_unique<direct_stream>(direct_device(std::move(file)));
}

// Replaces the content by as many zero bytes, so the dictionary's words do not linger in
// the freed clusters. Best effort: the file goes in any case once it is marked.
void overwrite_with_zeros(HANDLE file) {
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file, &size) || ::SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0) {
        return;
    }
    auto left = static_cast<std::uint64_t>(size.QuadPart);
    const std::vector<char> zeros(64 * 1024, '\0');
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::uint64_t>(left, zeros.size()));
        DWORD written = 0;
        if (!::WriteFile(file, zeros.data(), chunk, &written, nullptr) || written == 0) {
            return;
        }
        left -= written;
    }
    // The zeros must reach the disk before the deletion lets the cache drop them.
    ::FlushFileBuffers(file);
}

// Opens the file for writing and marks it to be deleted when the handle closes. Empty,
// with the platform's error left in GetLastError, when the file cannot be deleted; the
// file is then unchanged.
velm::unique_file open_marked_for_deletion(const std::wstring& path) {
    velm::unique_file file = open_handle(path, GENERIC_READ | GENERIC_WRITE | DELETE,
                                         OPEN_EXISTING);
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (file && !::SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                              sizeof disposition)) {
        const DWORD error = ::GetLastError();
        file.reset();
        ::SetLastError(error);
    }
    return file;
}

bool is_gone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

}  // namespace

std::unique_ptr<std::istream> direct_open_input(const std::wstring& path) {
    return stream_over(open_handle(path, GENERIC_READ, OPEN_EXISTING));
}

std::unique_ptr<std::ostream> direct_open_output(const std::wstring& path, bool truncate) {
    // Without truncation the file is opened for update: it must exist, and its bytes
    // outside what is written stay as they are.
    return truncate ? stream_over(open_handle(path, GENERIC_WRITE, CREATE_ALWAYS))
                    : stream_over(open_handle(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING));
}

void direct_remove(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    // A read-only file can be neither written nor marked: its attribute goes first, but
    // only once a handle with delete access shows that nobody holds the file against
    // deletion, and it comes back if the deletion is refused after all.
    const bool read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    velm::unique_file probe;
    if (read_only) {
        probe = open_handle(path, DELETE, OPEN_EXISTING);
        if (!probe || !::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
            if (is_gone(::GetLastError())) {
                return;
            }
            throw stream_failure(texts::cannot_delete());
        }
    }
    // Marked first, wiped second: a file that cannot be deleted is never wiped. Closing the
    // handle deletes it.
    const velm::unique_file file = open_marked_for_deletion(path);
    if (!file) {
        const DWORD error = ::GetLastError();
        if (read_only) {
            ::SetFileAttributesW(path.c_str(), attributes);
        }
        if (is_gone(error)) {
            return;
        }
        throw stream_failure(texts::cannot_delete());
    }
    overwrite_with_zeros(file.get());
}

}  // namespace velm_file_proxy::detail
