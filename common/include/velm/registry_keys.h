// Every registry key this system reads or writes, and the names of the values in them, in
// one place. Keys under the local machine's Software are reached through this 32-bit
// program's own view, where VELM's 32-bit installations and the update service write them.
#pragma once

namespace velm::registry_keys {

// VELM's own key, in both hives; its version keys ("34.0") lie below it.
inline constexpr wchar_t velm[] = L"Software\\Orvane\\VELM";
// VELM 34's settings key, in both hives.
inline constexpr wchar_t velm34[] = L"Software\\Orvane\\VELM\\34.0";
// The profile that a location text without a hive prefix names (current user).
inline constexpr wchar_t default_profile[] = L"Software\\Orvane\\VELM\\34.0\\Profile";
// VELM 34's Common store, after the current user's prefix.
inline constexpr wchar_t common_store[] = L"Software\\Orvane\\VELM\\34.0\\Common";

// Installed product records (local machine), one subkey per product, and the name of their
// container below `velm`.
inline constexpr wchar_t product_records[] = L"Software\\Orvane\\VELM\\DUS";
inline constexpr wchar_t product_records_subkey[] = L"DUS";

// Electronic dictionary lists, per hive, with their two language subkeys.
inline constexpr wchar_t drt_registrations[] = L"Software\\Orvane\\VELM\\DRT\\1.0";
inline constexpr wchar_t drt_japanese_subkey[] = L"Japanese";
inline constexpr wchar_t drt_english_subkey[] = L"English";

// Machine-wide dictionary registrations: family keys below `velm`, one subkey per
// registration.
inline constexpr wchar_t dic_family[] = L"DIC\\1.0";
inline constexpr wchar_t dar1_family[] = L"DAR\\1.0";
inline constexpr wchar_t dar2_family[] = L"DAR\\2.0";
inline constexpr wchar_t dar3_family[] = L"DAR\\3.0";
inline constexpr wchar_t dsy_family[] = L"DSY\\1.0";
inline constexpr wchar_t des_family[] = L"DES\\1.0";
inline constexpr wchar_t lex_family[] = L"LEX\\3.0";

// Below a version key: the profiles and the Common store, and the list subkeys in them.
inline constexpr wchar_t profile_subkey[] = L"Profile";
inline constexpr wchar_t common_subkey[] = L"Common";
inline constexpr wchar_t templates_subkey[] = L"Templates";
inline constexpr wchar_t abbreviation_subkey[] = L"AbbrevData";
inline constexpr wchar_t association_subkey[] = L"AssociationDic";
inline constexpr wchar_t reconversion_subkey[] = L"ReconversionDic";

// Profile location texts: the two hive prefixes, and the root every registry location
// continues with before its version component.
inline constexpr wchar_t current_user_prefix[] = L"HKEY_CURRENT_USER\\";
inline constexpr wchar_t local_machine_prefix[] = L"HKEY_LOCAL_MACHINE\\";
inline constexpr wchar_t velm_location_root[] = L"Software\\Orvane\\VELM\\";

// Folders that VELM's installations registered (local machine). Spelled as the installers
// write it; the registry ignores letter case.
inline constexpr wchar_t velm_folders[] = L"Software\\Orvane\\Velm\\SETUP\\Folder";
// Folders registered for components shared by the maker's products.
inline constexpr wchar_t shared_folders[] = L"Software\\Orvane\\Common\\SETUP\\Folder";
// Whether the shared folder list is kept per user (local machine).
inline constexpr wchar_t user_custom_flag[] = L"Software\\Orvane\\Common\\UserCstFlag";

// The shell's record of the user's folders (current user), and the running Windows.
inline constexpr wchar_t shell_folders[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline constexpr wchar_t windows_version[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion";

// The removal tool's Windows uninstall entry (local machine), written by the host's
// installer library when a package asks for uninstall information.
inline constexpr wchar_t removal_tool_uninstall[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
    L"{5A1C0E42-9B7D-4F36-A8E1-2D64C7B39F05}";

// Where the browser's elevation policy records programs that protected processes may start
// with normal rights (local machine); the file access broker is found through its
// "AppPath" in one of these two entries: the first qualifies against the 64-bit program
// folder, the second against the program folder of this 32-bit view.
inline constexpr wchar_t broker_policy_64[] =
    L"SOFTWARE\\Microsoft\\Internet Explorer\\Low Rights\\ElevationPolicy\\"
    L"{3C7A91E4-5B20-4D8F-9E63-A17F0B2C84D6}";
inline constexpr wchar_t broker_policy_32[] =
    L"SOFTWARE\\Microsoft\\Internet Explorer\\Low Rights\\ElevationPolicy\\"
    L"{8E14B6D2-0F9C-4A57-B3E1-6D2C95F07A38}";

// The online-update service (local machine) and its list of targets.
inline constexpr wchar_t online_update_service[] = L"SOFTWARE\\Orvane\\OrvaneOnlineUpdate";
inline constexpr wchar_t online_update_targets[] =
    L"SOFTWARE\\Orvane\\OrvaneOnlineUpdate\\UpdateInfoKey";
inline constexpr wchar_t online_update_targets_subkey[] = L"UpdateInfoKey";
// Below a target: the key that holds the module keys of its registrations.
inline constexpr wchar_t online_update_id_subkey[] = L"ID";

}  // namespace velm::registry_keys

namespace velm::registry_values {

// In the folder keys and the settings of VELM 34.
inline constexpr wchar_t user_custom_flag[] = L"Flag";
inline constexpr wchar_t folder_mode[] = L"FolderMode";
inline constexpr wchar_t use_desktop_data_folder[] = L"UseDesktopDataFolder";
inline constexpr wchar_t image_app_data_folder[] = L"ImageAppDataFolder";
inline constexpr wchar_t app_data[] = L"AppData";
inline constexpr wchar_t build_number[] = L"CurrentBuildNumber";

// Shared-object switches of VELM 34: the low-integrity label of created objects (current
// user first, then local machine) and the private-namespace naming (local machine).
inline constexpr wchar_t lil_object_mode[] = L"LILObjectMode";
inline constexpr wchar_t ib_mode[] = L"IBMode";

// A broker entry of the elevation policy.
inline constexpr wchar_t app_path[] = L"AppPath";

// A version's Profile key: the number of profiles and "File0", "File1", ... naming them.
inline constexpr wchar_t profile_count[] = L"Number";
inline constexpr wchar_t profile_name_prefix[] = L"File";

// A machine-wide registration.
inline constexpr wchar_t registration_file[] = L"File";
inline constexpr wchar_t registration_product[] = L"Product";
inline constexpr wchar_t registration_time[] = L"Time";
inline constexpr wchar_t registration_priority[] = L"Priority";
inline constexpr wchar_t registration_sets[] = L"DicSet";

// An electronic dictionary list: the count and the numbered entries.
inline constexpr wchar_t drt_count[] = L"Count";
inline constexpr wchar_t drt_file_prefix[] = L"File";
inline constexpr wchar_t drt_title_prefix[] = L"Title";
inline constexpr wchar_t drt_type_prefix[] = L"Type";
inline constexpr wchar_t drt_enable_prefix[] = L"Enable";

// A product record; its items are "Data1", "Data2", ... without gaps.
inline constexpr wchar_t product_id[] = L"ProductID";
inline constexpr wchar_t product_name[] = L"ProductName";
inline constexpr wchar_t product_date[] = L"Date";
inline constexpr wchar_t product_online_update[] = L"OrvaneOnlineUpdate";
inline constexpr wchar_t product_item_prefix[] = L"Data";

// The removal tool's uninstall entry.
inline constexpr wchar_t install_location[] = L"InstallLocation";
inline constexpr wchar_t uninstall_string[] = L"UninstallString";

// An online-update registration's module key.
inline constexpr wchar_t caption_name[] = L"CaptionName";
inline constexpr wchar_t time_stamp[] = L"TimeStamp";

}  // namespace velm::registry_values
