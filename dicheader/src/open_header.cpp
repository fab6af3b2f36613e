/*
 * Opens a dictionary file, works out its header kind and returns a header accessor for it, or
 * null. open_header opens the file and passes it to make_common_accessor. That function asks
 * recognise_kind for the first kind in kind_mask whose checks in check_mask all pass, wraps the
 * result in a cache and picks the outer accessor class by the recognised kind.
 */
#include "velm/common_file_header/common_accessor.h"

namespace velm::common_file_header {

std::unique_ptr<common_accessor_base> make_common_accessor(std::shared_ptr<file_accessor> file,
                                                           const std::wstring& path,
                                                           std::uint32_t kind_mask,
                                                           std::uint32_t check_mask) {
    auto recognised = recognise_kind(file, kind_mask, check_mask);
    if (!recognised) {
        return nullptr;
    }
    // The kind is read before the move on the next line, because recognised is empty once it has
    // been moved from.
    const std::int32_t kind = recognised->kind();
    auto cached = std::make_unique<inner_accessor::inner_cached_accessor>(std::move(recognised));
    switch (kind) {
    case kind_user_dic:
    case kind_system_common_dic:
    case kind_system_version_dic:
        return std::make_unique<common_accessor::dic_access>(std::move(cached), path);
    case kind_system_common_dar:
        return std::make_unique<common_accessor::dar_access>(std::move(cached), path);
    // Every kind not named above, the two legacy kinds included, gets the legacy accessor.
    default:
        return std::make_unique<common_accessor::legacy_dar_access>(std::move(cached), path);
    }
}

std::unique_ptr<common_accessor_base> open_header(const std::wstring& path, bool writable,
                                                  std::uint32_t kind_mask,
                                                  std::uint32_t check_mask) {
    // The library's boundary: whatever goes wrong, the caller only learns "none".
    try {
        auto file = std::make_shared<file_accessor>();
        if (!file->open(path, !writable)) {
            // A file that cannot be opened yields null before any recognition is tried.
            return nullptr;
        }
        return make_common_accessor(std::move(file), path, kind_mask, check_mask);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace velm::common_file_header
