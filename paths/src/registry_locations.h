// Every registry key and value name this library reads or writes, in one place. Keys
// under the local machine's Software are read through this 32-bit program's own view,
// exactly where the 32-bit installations of VELM write them.
#pragma once

namespace velm::paths::registry {

// Folders that VELM's installations registered, one value per folder name (local machine).
inline constexpr wchar_t velm_folders_key[] = L"Software\\Orvane\\Velm\\SETUP\\Folder";
// Folders registered for components shared by the maker's products.
inline constexpr wchar_t shared_folders_key[] = L"Software\\Orvane\\Common\\SETUP\\Folder";
// Whether the shared folder list is kept per user (local machine).
inline constexpr wchar_t user_custom_flag_key[] = L"Software\\Orvane\\Common\\UserCstFlag";
inline constexpr wchar_t user_custom_flag_value[] = L"Flag";

// VELM 34's own settings key, in both hives.
inline constexpr wchar_t velm34_key[] = L"Software\\Orvane\\VELM\\34.0";
inline constexpr wchar_t folder_mode_value[] = L"FolderMode";
inline constexpr wchar_t use_desktop_data_folder_value[] = L"UseDesktopDataFolder";
inline constexpr wchar_t image_app_data_folder_value[] = L"ImageAppDataFolder";

// The shell's record of the user's folders (current user).
inline constexpr wchar_t shell_folders_key[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline constexpr wchar_t app_data_value[] = L"AppData";

// The running Windows (local machine).
inline constexpr wchar_t windows_version_key[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion";
inline constexpr wchar_t build_number_value[] = L"CurrentBuildNumber";

// Profile locations: the two hive prefixes of a location text, and the key under the
// current user that holds every location given without one.
inline constexpr wchar_t current_user_prefix[] = L"HKEY_CURRENT_USER\\";
inline constexpr wchar_t local_machine_prefix[] = L"HKEY_LOCAL_MACHINE\\";
inline constexpr wchar_t default_profile_key[] = L"Software\\Orvane\\VELM\\34.0\\Profile";
// The location of VELM 34's Common store, after the current user's prefix.
inline constexpr wchar_t common_store_key[] = L"Software\\Orvane\\VELM\\34.0\\Common";

}  // namespace velm::paths::registry
