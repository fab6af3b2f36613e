// Creating a folder with all the folders above it that are still missing.
#include "velm/paths/file_system.h"

#include <string>

namespace velm::paths {

bool create_folder_chain(const VelmFilePath& path) {
    if (path.empty()) {
        return false;
    }
    if (path.is_directory()) {
        return true;
    }
    std::wstring full = path.text();
    if (full.back() != L'\\') {
        full.push_back(L'\\');
    }
    // The drive ("X:") is never created; every backslash after it ends one prefix that
    // may have to be made. A prefix that cannot be made is not yet a failure: it may be
    // the share part of a UNC path, which exists without being a directory we can test.
    const std::size_t directory_start = (full.size() > 1 && full[1] == L':') ? 2 : 0;
    for (std::size_t at = full.find(L'\\', directory_start); at != std::wstring::npos;
         at = full.find(L'\\', at + 1)) {
        const std::wstring prefix = full.substr(0, at + 1);
        if (!is_directory_path(prefix.c_str())) {
            create_directory(prefix.c_str());
        }
    }
    return path.is_directory();
}

}  // namespace velm::paths
