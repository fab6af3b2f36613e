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

// Stored item texts end a file name at its first ",". Locations 1 and 2 name a folder of
// VELM 34; the item's file lies in it like the files of every other location (the folder
// alone would have a removal act on the folder itself).
std::optional<paths::VelmFilePath> ResolveItemPath(std::int32_t location,
                                                   const std::wstring& fileName) {
    const paths::VelmFilePath name(std::wstring_view(fileName).substr(0, fileName.find(L',')));
    if (location == 1 || location == 2) {
        std::optional<paths::VelmFilePath> folder =
            location == 1 ? user_data_root() : velm34_program_folder();
        if (!folder || name.empty()) {
            return std::nullopt;
        }
        if (name.is_absolute()) {
            return name;
        }
        folder->append_component(name);
        return folder;
    }
    if (location < 0 || location > max_item_location) {
        return std::nullopt;
    }
    paths::location_resolver resolver;
    return non_empty(resolver.resolve(name, location, false));
}

}  // namespace velm::profile
