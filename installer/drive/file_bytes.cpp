/*
 * Opens the file shared for reading and writing, seeks to the offset and reads exactly count bytes
 * into a string; any failed step gives none.
 */
#include "file_bytes.h"

#include "velm/unique_resource.h"

#include <windows.h>

std::optional<std::string> ReadFileBytes(const std::wstring& path, uint32_t offset, uint32_t count) {
    velm::unique_file file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return std::nullopt;
    }
    LARGE_INTEGER position{};
    position.QuadPart = offset;
    if (!::SetFilePointerEx(file.get(), position, nullptr, FILE_BEGIN)) {
        return std::nullopt;
    }
    std::string bytes(count, '\0');
    DWORD read = 0;
    // A read that ends early, as past the end of the file, is refused too.
    if (!::ReadFile(file.get(), bytes.data(), count, &read, nullptr) || read != count) {
        return std::nullopt;
    }
    return bytes;
}
