// The file system questions and changes that VELM's folder handling needs. The attribute
// read and the creation of one directory are the only places that touch the file system
// for them, so that a route for processes that may not reach the user's folders
// themselves can be put behind these functions without changing any caller.
#pragma once

#include "velm/paths/velm_file_path.h"

#include <cstdint>
#include <optional>

namespace velm::paths {

// A route for the attribute read and the folder creation that another library supplies
// (the file proxy, for paths its access policy sends through the broker). Each hook
// answers none for a path it does not take, which then goes straight to the file system.
// Hooks are registered once, before use, and must not call back into this library's
// route for the same path.
struct file_system_route {
    std::optional<std::uint32_t> (*attributes)(const wchar_t* path) = nullptr;
    std::optional<bool> (*create_directory)(const wchar_t* path) = nullptr;
};
void set_file_system_route(file_system_route route);

// What the attribute read answers when there is nothing it can read.
inline constexpr std::uint32_t no_file_attributes = 0xFFFFFFFFu;

// The file's attributes, or no_file_attributes when they cannot be read.
std::uint32_t file_attributes(const wchar_t* path);
// The attributes can be read.
bool path_exists(const wchar_t* path);
// The attributes can be read and name a directory.
bool is_directory_path(const wchar_t* path);
// Creates one directory whose parent exists; true when it was created.
bool create_directory(const wchar_t* path);

// Creates every missing folder along the path, from the left. True when the path is a
// directory afterwards, whoever made it.
bool create_folder_chain(const VelmFilePath& path);

// The file the write-access test creates and deletes again.
inline constexpr wchar_t access_probe_file_name[] = L"velmdlls_access_test_file1.d$$";

// True when a file can be created in the folder. A missing folder fails, unless create is
// set: then its whole chain is made first. No critical-error box is ever shown, and the
// probe file is gone again afterwards.
bool test_write_access(const VelmFilePath& folder, bool create);

}  // namespace velm::paths
