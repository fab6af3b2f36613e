/*
 * Turns relative paths into full ones below numbered folders. Each type's folder is looked up once
 * and kept in folders_ for later calls.
 */
#include "velm/paths/folders.h"

namespace velm::paths {

const VelmFilePath& location_resolver::folder(int type, bool create) {
    // The create flag of the first request for a type is the one that counts. A later request that
    // asks for creation gets the cached result.
    auto found = folders_.find(type);
    if (found == folders_.end()) {
        found = folders_.emplace(type, folder_of_type(type, create)).first;
    }
    return found->second;
}

VelmFilePath location_resolver::resolve(const VelmFilePath& relative, int type, bool create) {
    if (relative.empty()) {
        return {};
    }
    if (type == folder_type::none || relative.is_absolute()) {
        return relative;
    }
    const VelmFilePath& base = folder(type, create);
    if (base.empty()) {
        return {};
    }
    VelmFilePath full(base);
    full.append_component(relative);
    return full;
}

}  // namespace velm::paths
