/*
 * Picks the header kind of a file by trying kinds in turn. recognise_kind walks kind_mask from bit
 * 0 upward, and make_kind_accessor builds a table-specific accessor over the shared file for each
 * set bit. run_check_mask then runs every check bit against that accessor. The first accessor
 * whose checks all pass is returned, or null when none does.
 */
#include "velm/common_file_header/inner_accessor.h"
#include "velm/common_file_header/tables.h"

namespace velm::common_file_header {

std::unique_ptr<inner_accessor_interface> make_kind_accessor(std::uint32_t kind_bit,
                                                             std::shared_ptr<file_accessor> file) {
    using inner_accessor::inner_accessor_base;
    switch (kind_bit) {
    case kind_user_dic: return std::make_unique<inner_accessor_base<table::user_dic>>(file);
    case kind_system_common_dic:
        return std::make_unique<inner_accessor_base<table::system_common_dic>>(file);
    case kind_system_version_dic:
        return std::make_unique<inner_accessor_base<table::system_version_dic>>(file);
    case kind_system_common_dar:
        return std::make_unique<inner_accessor_base<table::system_common_dar>>(file);
    case kind_legacy_user_dar:
        return std::make_unique<inner_accessor_base<table::legacy_user_dar>>(file);
    case kind_legacy_system_dar:
        return std::make_unique<inner_accessor_base<table::legacy_system_dar>>(file);
    // A bit that names no known kind gives null, and recognise_kind skips it.
    default: return nullptr;
    }
}

bool run_check_mask(inner_accessor_interface& accessor, std::uint32_t check_mask) {
    // Bits are cleared as they are checked so the loop can stop once none are left; an empty
    // check_mask returns true without running any check, so any kind that can be built is
    // accepted.
    for (unsigned bit = 0; bit < 32 && check_mask != 0; ++bit) {
        const std::uint32_t flag = std::uint32_t{1} << bit;
        if ((check_mask & flag) == 0) {
            continue;
        }
        // The first failing check rejects the kind, and the remaining checks are not run.
        if (accessor.check(flag).failed) {
            return false;
        }
        check_mask &= ~flag;
    }
    return true;
}

std::unique_ptr<inner_accessor_interface> recognise_kind(const std::shared_ptr<file_accessor>& file,
                                                         std::uint32_t kind_mask,
                                                         std::uint32_t check_mask) {
    // Lower bits first: a file that satisfies several kinds gets the lowest of them.
    for (unsigned bit = 0; bit < 32; ++bit) {
        const std::uint32_t flag = std::uint32_t{1} << bit;
        if ((kind_mask & flag) == 0) {
            continue;
        }
        // Each kind gets a new accessor, while the file object is shared by all of them.
        auto accessor = make_kind_accessor(flag, file);
        if (accessor && run_check_mask(*accessor, check_mask)) {
            return accessor;
        }
    }
    return nullptr;
}

}  // namespace velm::common_file_header
