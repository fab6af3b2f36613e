#include "served_folder.h"

#include "velm/text_compare.h"

#include <windows.h>
#include <shlobj.h>

namespace velm::host::broker {
namespace {

std::optional<std::wstring> full_path(const std::wstring& path) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return std::nullopt;
    }
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) {
        return std::nullopt;
    }
    full.resize(length);
    return full;
}

std::optional<std::wstring> long_path(const std::wstring& path) {
    const DWORD needed = ::GetLongPathNameW(path.c_str(), nullptr, 0);
    if (needed == 0) {
        return std::nullopt;
    }
    std::wstring result(needed, L'\0');
    const DWORD length = ::GetLongPathNameW(path.c_str(), result.data(), needed);
    if (length == 0 || length >= needed) {
        return std::nullopt;
    }
    result.resize(length);
    return result;
}

// Short names spelled out: the whole path when it exists, else its folder plus the last
// component (a file or folder about to be made).
std::wstring expanded(const std::wstring& full) {
    if (const auto whole = long_path(full)) {
        return *whole;
    }
    const std::size_t cut = full.find_last_of(L'\\');
    if (cut != std::wstring::npos && cut > 0) {
        if (const auto parent = long_path(full.substr(0, cut))) {
            return *parent + full.substr(cut);
        }
    }
    return full;
}

std::wstring served_folder() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) {
        return {};
    }
    const auto full = full_path(folder);
    return full ? expanded(*full) : std::wstring();
}

}  // namespace

std::optional<std::wstring> served_path(const std::wstring& requested) {
    static const std::wstring root = served_folder();
    // Device and literal forms ("\\?\", "\\.\") are never served.
    if (root.empty() || requested.empty() || requested.starts_with(L"\\\\?\\") ||
        requested.starts_with(L"\\\\.\\")) {
        return std::nullopt;
    }
    const auto full = full_path(requested);
    if (!full) {
        return std::nullopt;
    }
    const std::wstring path = expanded(*full);
    // Inside means below the folder: the folder's own name followed by a separator.
    if (path.size() <= root.size() + 1 || path[root.size()] != L'\\' ||
        !velm::equal_ignoring_case(std::wstring_view(path).substr(0, root.size()), root)) {
        return std::nullopt;
    }
    return path;
}

}  // namespace velm::host::broker
