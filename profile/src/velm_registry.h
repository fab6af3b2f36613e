// Every registry key and value name of VELM's dictionary storage, in one place. Keys
// under the local machine's Software are read through this 32-bit program's own view,
// where VELM's 32-bit installations write them.
#pragma once

namespace velm::profile::velm_registry {

inline constexpr wchar_t velm_key[] = L"Software\\Orvane\\VELM";

// Per version key: the profiles and the Common store.
inline constexpr wchar_t profile_subkey[] = L"Profile";
inline constexpr wchar_t profile_count_value[] = L"Number";
inline constexpr wchar_t profile_name_prefix[] = L"File";
inline constexpr wchar_t common_subkey[] = L"Common";
inline constexpr wchar_t templates_subkey[] = L"Templates";
inline constexpr wchar_t abbreviation_subkey[] = L"AbbrevData";
inline constexpr wchar_t association_subkey[] = L"AssociationDic";
inline constexpr wchar_t reconversion_subkey[] = L"ReconversionDic";

// Machine-wide registrations, one family key per kind and format, one subkey per
// registration.
inline constexpr wchar_t dic_family[] = L"DIC\\1.0";
inline constexpr wchar_t dar1_family[] = L"DAR\\1.0";
inline constexpr wchar_t dar2_family[] = L"DAR\\2.0";
inline constexpr wchar_t dar3_family[] = L"DAR\\3.0";
inline constexpr wchar_t dsy_family[] = L"DSY\\1.0";
inline constexpr wchar_t des_family[] = L"DES\\1.0";
inline constexpr wchar_t lex_family[] = L"LEX\\3.0";
inline constexpr wchar_t registration_file_value[] = L"File";
inline constexpr wchar_t registration_product_value[] = L"Product";
inline constexpr wchar_t registration_time_value[] = L"Time";
inline constexpr wchar_t registration_priority_value[] = L"Priority";
inline constexpr wchar_t registration_sets_value[] = L"DicSet";

// Electronic dictionary lists, per hive.
inline constexpr wchar_t drt_key[] = L"Software\\Orvane\\VELM\\DRT\\1.0";
inline constexpr wchar_t drt_japanese_subkey[] = L"Japanese";
inline constexpr wchar_t drt_english_subkey[] = L"English";
inline constexpr wchar_t drt_count_value[] = L"Count";
inline constexpr wchar_t drt_file_prefix[] = L"File";
inline constexpr wchar_t drt_title_prefix[] = L"Title";
inline constexpr wchar_t drt_type_prefix[] = L"Type";
inline constexpr wchar_t drt_enable_prefix[] = L"Enable";

}  // namespace velm::profile::velm_registry
