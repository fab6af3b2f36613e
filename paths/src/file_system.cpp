// The two primitive file-system calls behind every existence test and folder creation.
#include "velm/paths/file_system.h"

#include <windows.h>

#include <atomic>

namespace velm::paths {
namespace {

// These are optional routes, loaded atomically on each call. A route that answers nullopt lets the
// real system call run, so a route can take over just the paths it chooses.
std::atomic<std::optional<std::uint32_t> (*)(const wchar_t*)> attributes_hook{nullptr};
std::atomic<std::optional<bool> (*)(const wchar_t*)> create_directory_hook{nullptr};

}  // namespace

// Each hook is stored separately, so a concurrent call may see one old hook and one new hook.
// Passing null pointers restores the plain system calls.
void set_file_system_route(file_system_route route) {
    attributes_hook.store(route.attributes);
    create_directory_hook.store(route.create_directory);
}

std::uint32_t file_attributes(const wchar_t* path) {
    // A null or empty path is reported as missing without asking the hook or the system.
    if (path == nullptr || *path == L'\0') {
        return no_file_attributes;
    }
    if (const auto hook = attributes_hook.load()) {
        if (const std::optional<std::uint32_t> routed = hook(path)) {
            return *routed;
        }
    }
    return ::GetFileAttributesW(path);
}

bool path_exists(const wchar_t* path) { return file_attributes(path) != no_file_attributes; }

bool is_directory_path(const wchar_t* path) {
    const std::uint32_t attributes = file_attributes(path);
    // The failure value is checked first, so that it is never mistaken for attributes that have
    // the directory bit set.
    return attributes != no_file_attributes && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool create_directory(const wchar_t* path) {
    if (path == nullptr || *path == L'\0') {
        return false;
    }
    if (const auto hook = create_directory_hook.load()) {
        if (const std::optional<bool> routed = hook(path)) {
            return *routed;
        }
    }
    return ::CreateDirectoryW(path, nullptr) != FALSE;
}

}  // namespace velm::paths
