/*
 * Reads a file in 64 KiB chunks into a string, stopping at the first NUL byte or at end of file.
 * It gives up with none as soon as the bytes collected would pass the limit, so the whole file is
 * never held.
 */
#include "setting_file.h"

#include "velm/unique_resource.h"

#include <windows.h>

#include <cstring>

namespace xml_access_library {

std::optional<std::string> read_setting_content(const std::wstring& path, std::size_t limit) {
    velm::unique_file file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return std::nullopt;
    }
    std::string content;
    static constexpr DWORD chunk = 64 * 1024;
    std::string buffer(chunk, '\0');
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), buffer.data(), chunk, &got, nullptr)) {
            return std::nullopt;
        }
        const void* nul = std::memchr(buffer.data(), '\0', got);
        // Bytes after a NUL in this chunk are dropped: with got 10 and a NUL at index 4, usable is
        // 4.
        const std::size_t usable = nul ? static_cast<const char*>(nul) - buffer.data() : got;
        if (content.size() + usable > limit) {
            return std::nullopt;
        }
        content.append(buffer.data(), usable);
        // got == 0 marks end of file; a NUL ends the text even when more of the file follows.
        if (nul != nullptr || got == 0) {
            return content;
        }
    }
}

}  // namespace xml_access_library
