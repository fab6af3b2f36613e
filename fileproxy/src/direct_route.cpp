#include "direct_route.h"

#include "direct_device.h"
#include "texts.h"
#include "velm/stream_failure.h"

#include <boost/iostreams/stream.hpp>

#include <windows.h>

#include <algorithm>
#include <filesystem>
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

// The number of bytes to overwrite; 0 when the file cannot be read.
std::uint64_t readable_size(const std::wstring& path) {
    velm::unique_file file = open_handle(path, GENERIC_READ, OPEN_EXISTING);
    LARGE_INTEGER size;
    if (!file || !::GetFileSizeEx(file.get(), &size)) {
        return 0;
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

// Replaces the content by as many zero bytes, so the dictionary's words do not linger in
// the freed clusters. Skipped when the file cannot be opened for writing.
void overwrite_with_zeros(const std::wstring& path, std::uint64_t size) {
    velm::unique_file file = open_handle(path, GENERIC_WRITE, TRUNCATE_EXISTING);
    if (!file) {
        return;
    }
    const std::vector<char> zeros(64 * 1024, '\0');
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::uint64_t>(size, zeros.size()));
        DWORD written = 0;
        if (!::WriteFile(file.get(), zeros.data(), chunk, &written, nullptr) || written == 0) {
            return;
        }
        size -= written;
    }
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
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    const std::uint64_t size = readable_size(path);
    // The read-only attribute goes first: it would keep the overwrite from opening the
    // file, and a read-only dictionary must not be left readable in the freed space either.
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ignored);
    overwrite_with_zeros(path, size);
    if (!::DeleteFileW(path.c_str()) && !is_gone(::GetLastError())) {
        throw stream_failure(texts::cannot_delete());
    }
}

}  // namespace velm_file_proxy::detail
