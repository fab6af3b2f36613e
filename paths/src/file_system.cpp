// The two primitive file-system calls behind every existence test and folder creation.
#include "velm/paths/file_system.h"

#include <windows.h>

namespace velm::paths {

std::uint32_t file_attributes(const wchar_t* path) {
    if (path == nullptr || *path == L'\0') {
        return no_file_attributes;
    }
    return ::GetFileAttributesW(path);
}

bool path_exists(const wchar_t* path) { return file_attributes(path) != no_file_attributes; }

bool is_directory_path(const wchar_t* path) {
    const std::uint32_t attributes = file_attributes(path);
    return attributes != no_file_attributes && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool create_directory(const wchar_t* path) {
    return path != nullptr && *path != L'\0' && ::CreateDirectoryW(path, nullptr) != FALSE;
}

}  // namespace velm::paths
