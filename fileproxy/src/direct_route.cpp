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

bool mark_for_deletion(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof disposition) != FALSE;
}

bool is_gone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// A file that went meanwhile is deleted as far as the caller is concerned.
void throw_unless_gone(DWORD error) {
    if (!is_gone(error)) {
        throw stream_failure(texts::cannot_delete());
    }
}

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
    // Delete access first: a file that someone holds without delete sharing is refused
    // here, before anything about it has changed.
    const velm::unique_file doomed = open_handle(path, DELETE, OPEN_EXISTING);
    if (!doomed) {
        throw_unless_gone(::GetLastError());
        return;
    }
    // A read-only file can be neither written nor marked; the attribute comes back if the
    // deletion is refused after all.
    const bool read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (read_only && !::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
        throw_unless_gone(::GetLastError());
        return;
    }
    // Opened before the mark, which lets no new handle in. A file this process may delete
    // but not write goes unwiped.
    velm::unique_file writer = open_handle(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    // Marked first, wiped second: a file that cannot be deleted is never wiped. It goes when
    // the last handle closes.
    if (!mark_for_deletion(doomed.get())) {
        const DWORD error = ::GetLastError();
        writer.reset();
        if (read_only) {
            ::SetFileAttributesW(path.c_str(), attributes);
        }
        throw_unless_gone(error);
        return;
    }
    if (writer) {
        overwrite_with_zeros(writer.get());
    }
}

}  // namespace velm_file_proxy::detail
