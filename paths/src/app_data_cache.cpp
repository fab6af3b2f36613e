/*
 * Keeps one application-data folder for the whole process behind a mutex. A new folder replaces
 * the old one only when it is an existing directory, and readers get a copy, which is empty until
 * a folder is first accepted.
 */
#include "app_data_cache.h"

#include "velm/paths/app_data.h"

#include <mutex>

namespace velm::paths {
namespace {

struct cached_folder {
    std::mutex lock;
    VelmFilePath folder;
};

// This is a function-local static, so the mutex and the folder are built on first use, and that
// start-up is thread-safe.
cached_folder& cache() {
    static cached_folder instance;
    return instance;
}

}  // namespace

void remember_application_data_folder(const VelmFilePath& folder) {
    if (folder.empty() || !folder.is_directory()) {
        return;
    }
    cached_folder& c = cache();
    const std::lock_guard<std::mutex> hold(c.lock);
    c.folder = folder;
}

VelmFilePath cached_application_data_folder() {
    cached_folder& c = cache();
    const std::lock_guard<std::mutex> hold(c.lock);
    return c.folder;
}

}  // namespace velm::paths
