// Finding and deleting the files a product placed. A dictionary whose header asks to be
// kept outlives its product: the user's own entries may live in it.
#include "removal_procedure.h"

#include "velm/common_file_header/area_transform.h"
#include "velm/profile/dictionary_storage.h"
#include "velm/unique_resource.h"

#include <windows.h>

#include <array>
#include <cstdint>

namespace {

namespace item_kind = velm::profile::item_kind;
using velm::paths::VelmFilePath;

constexpr DWORD area_key_offset = 32;
constexpr std::size_t area_key_length = 8;
constexpr DWORD protected_area_offset = 768;
constexpr std::size_t protected_area_length = 256;
// The flag word at 858 lies inside the protected area when that is enciphered.
constexpr std::size_t kept_flag_in_area = 858 - protected_area_offset;
constexpr DWORD kept_flag_offset = 858;

bool ReadAt(HANDLE file, DWORD offset, std::uint8_t* data, DWORD length) {
    OVERLAPPED at = {};
    at.Offset = offset;
    DWORD read = 0;
    return ::ReadFile(file, data, length, &read, &at) && read == length;
}

bool AllZero(const std::array<std::uint8_t, area_key_length>& key) {
    for (std::uint8_t b : key) {
        if (b != 0) {
            return false;
        }
    }
    return true;
}

// The two bytes of the flag word as stored, deciphered when the area is protected.
std::optional<std::array<std::uint8_t, 2>> ReadKeptFlag(HANDLE file) {
    std::array<std::uint8_t, area_key_length> key = {};
    if (!ReadAt(file, area_key_offset, key.data(), area_key_length)) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 2> flag = {};
    if (AllZero(key)) {
        if (!ReadAt(file, kept_flag_offset, flag.data(), 2)) {
            return std::nullopt;
        }
        return flag;
    }
    std::array<std::uint8_t, protected_area_length> area = {};
    if (!ReadAt(file, protected_area_offset, area.data(), protected_area_length)) {
        return std::nullopt;
    }
    velm::common_file_header::apply_area_transform(
        area.data(), area.size(), key.data(), key.size(),
        velm::common_file_header::transform_direction::reading);
    return std::array<std::uint8_t, 2>{area[kept_flag_in_area], area[kept_flag_in_area + 1]};
}

bool HasKeptFlag(const ProductItem& item) {
    return item.kind == item_kind::dic || item.kind == item_kind::dar;
}

// Deleting a read-only file needs its attribute cleared first.
void ClearReadOnly(const wchar_t* path) {
    const DWORD attributes = ::GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        ::SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    }
}

// A file already gone counts as deleted.
bool DeleteOneFile(const VelmFilePath& path) {
    ClearReadOnly(path.c_str());
    if (::DeleteFileW(path.c_str())) {
        return true;
    }
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The companion file VELM builds beside an electronic ("DRW") or association ("DSZ")
// dictionary; none for other kinds.
std::optional<VelmFilePath> CompanionOf(const VelmFilePath& path, std::int32_t kind) {
    const wchar_t* extension = kind == item_kind::drt   ? L"DRW"
                               : kind == item_kind::dsy ? L"DSZ"
                                                        : nullptr;
    if (extension == nullptr) {
        return std::nullopt;
    }
    std::wstring text = path.text();
    const std::size_t dot = text.rfind(L'.');
    const std::size_t slash = text.find_last_of(L"\\/");
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) {
        text += L'.';
    } else {
        text.erase(dot + 1);
    }
    return VelmFilePath(text + extension);
}

}  // namespace

std::optional<VelmFilePath> ResolveItemPath(std::int32_t location, const std::wstring& fileName) {
    std::optional<VelmFilePath> resolved = velm::profile::ResolveItemPath(location, fileName);
    if (!resolved || (location != 1 && location != 2)) {
        return resolved;
    }
    // Stored item texts end a file name at its first ",".
    const VelmFilePath name(std::wstring_view(fileName).substr(0, fileName.find(L',')));
    if (name.empty()) {
        return std::nullopt;
    }
    if (name.is_absolute()) {
        return name;
    }
    resolved->append_component(name);
    return resolved;
}

bool IsKeptDictionaryFile(const VelmFilePath& path) {
    const velm::unique_file file(::CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return false;
    }
    try {
        const auto flag = ReadKeptFlag(file.get());
        return flag && (*flag)[0] == 0x00 && (*flag)[1] == 0x01;
    } catch (...) {
        // The digest behind the area transform failed: the flag cannot be read, and an
        // unreadable flag does not keep the file.
        return false;
    }
}

bool DeleteProductFiles(const ProductRecord& record) {
    for (const ProductItem& item : record.items) {
        if (item.fileName.empty()) {
            continue;
        }
        const std::optional<VelmFilePath> path = ResolveItemPath(item.location, item.fileName);
        if (!path) {
            return false;
        }
        if (HasKeptFlag(item) && IsKeptDictionaryFile(*path)) {
            continue;
        }
        if (!DeleteOneFile(*path)) {
            return false;
        }
        const std::optional<VelmFilePath> companion = CompanionOf(*path, item.kind);
        if (companion && companion->exists()) {
            DeleteOneFile(*companion);  // a companion left behind does not fail the removal
        }
    }
    return true;
}
