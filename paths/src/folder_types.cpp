// The numbered folder types: which folder each code names and how it is found.
#include "velm/paths/folders.h"

#include "app_data_cache.h"
#include "velm/paths/app_data.h"
#include "velm/paths/file_system.h"

namespace velm::paths {
namespace {

VelmFilePath registered(const wchar_t* name) {
    VelmFilePath folder;
    find_registered_folder(name, folder);
    return folder;
}

VelmFilePath registered_directory(const wchar_t* name) {
    VelmFilePath folder = registered(name);
    return folder.is_directory() ? folder : VelmFilePath();
}

// base\name; empty when there is no base, so that a bare relative name never stands for
// a folder.
VelmFilePath below(const VelmFilePath& base, const wchar_t* name) {
    if (base.empty()) {
        return {};
    }
    VelmFilePath folder(base);
    folder.append_component(name);
    return folder;
}

VelmFilePath directory_below(const VelmFilePath& base, const wchar_t* name) {
    VelmFilePath folder = below(base, name);
    return folder.is_directory() ? folder : VelmFilePath();
}

VelmFilePath velm_base_folder() {
    VelmFilePath folder = registered_directory(L"VELM");
    return folder.empty() ? directory_below(base_program_folder(), L"VELM") : folder;
}

// A folder registered under its own name, or the one of that name below another folder.
VelmFilePath registered_or_below_velm_base(const wchar_t* name, const wchar_t* subfolder) {
    VelmFilePath folder = registered_directory(name);
    return folder.empty() ? directory_below(velm_base_folder(), subfolder) : folder;
}

VelmFilePath velmce_folder() {
    VelmFilePath folder = registered_directory(L"VELMCE");
    return folder.empty() ? below(base_program_folder(), L"VELMCE") : folder;
}

VelmFilePath user_folder(const wchar_t* subfolder, bool create) {
    VelmFilePath app_data;
    if (!application_data_folder(app_data)) {
        return {};
    }
    VelmFilePath folder(app_data);
    folder.append_component(subfolder);
    const bool usable = !create || create_folder_chain(folder);
    // Recorded after the creation, which may have made the application-data folder too.
    remember_application_data_folder(app_data);
    return usable ? folder : VelmFilePath();
}

VelmFilePath unstripped_folder_of_type(int type, bool create) {
    switch (type) {
    case folder_type::user_data_root:
        return user_folder(L"Orvane\\Velm34", create);
    case folder_type::velm34_program:
    case folder_type::velm34_program_alt:
        return registered(L"VELM34");
    case folder_type::user_dic:
        return user_folder(L"Orvane\\VELM\\DIC", create);
    case folder_type::system_dic:
        return registered(L"VelmDIC");
    case folder_type::user_drt:
        return user_folder(L"Orvane\\VELM\\DRT", create);
    case folder_type::system_drt:
        return registered(L"VelmDRT");
    case folder_type::user_dar:
        return user_folder(L"Orvane\\VELM\\DAR", create);
    case folder_type::system_dar:
        return registered(L"VelmDAR");
    case folder_type::velm_base:
        return velm_base_folder();
    case folder_type::velmce:
        return velmce_folder();
    case folder_type::atm:
        return registered_or_below_velm_base(L"VelmATM", L"ATM");
    case folder_type::dds:
        return registered_or_below_velm_base(L"VelmDDS", L"DDS");
    default:
        return {};
    }
}

}  // namespace

VelmFilePath folder_of_type(int type, bool create) {
    VelmFilePath folder = unstripped_folder_of_type(type, create);
    folder.strip_trailing_backslash();
    return folder;
}

}  // namespace velm::paths
