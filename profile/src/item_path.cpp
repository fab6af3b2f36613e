#include "velm/profile/dictionary_storage.h"

#include "velm/paths/folders.h"

namespace velm::profile {
namespace {

std::optional<paths::VelmFilePath> non_empty(paths::VelmFilePath path) {
    if (path.empty()) {
        return std::nullopt;
    }
    return path;
}

// VELM 34's user data root, spelled with the version VELM 34 itself uses.
std::optional<paths::VelmFilePath> user_data_root() {
    paths::VelmFilePath root = paths::folder_of_type(paths::folder_type::user_data_root, false);
    if (root.length() < 2) {
        return std::nullopt;
    }
    std::wstring text = root.text();
    text.replace(text.size() - 2, 2, L"34");
    return paths::VelmFilePath(text);
}

std::optional<paths::VelmFilePath> velm34_program_folder() {
    paths::VelmFilePath folder;
    if (paths::find_registered_folder(L"VELM34", folder) > 0) {
        return folder;
    }
    if (paths::find_registered_folder(L"BaseProgram", folder) == 0) {
        return std::nullopt;
    }
    folder.append(L"\\VELM34");
    return folder;
}

}  // namespace

std::optional<paths::VelmFilePath> ResolveItemPath(std::int32_t location,
                                                   const std::wstring& fileName) {
    if (location == 1) {
        return user_data_root();
    }
    if (location == 2) {
        return velm34_program_folder();
    }
    if (location < 0 || location > max_item_location) {
        return std::nullopt;
    }
    // Stored item texts end a file name at its first ",".
    const paths::VelmFilePath relative(std::wstring_view(fileName).substr(0, fileName.find(L',')));
    paths::location_resolver resolver;
    return non_empty(resolver.resolve(relative, location, false));
}

}  // namespace velm::profile
