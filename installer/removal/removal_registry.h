// Every registry key and value name of the product records, in one place. The records
// live under the local machine, read through this 32-bit program's own view, where the
// 32-bit installers of VELM write them.
#pragma once

namespace removal_registry {

inline constexpr wchar_t velm_key[] = L"Software\\Orvane\\VELM";
inline constexpr wchar_t dus_subkey[] = L"DUS";
inline constexpr wchar_t dus_key[] = L"Software\\Orvane\\VELM\\DUS";

inline constexpr wchar_t product_id_value[] = L"ProductID";
inline constexpr wchar_t product_name_value[] = L"ProductName";
inline constexpr wchar_t date_value[] = L"Date";
inline constexpr wchar_t online_update_value[] = L"OrvaneOnlineUpdate";
// Items are "Data1", "Data2", ... without gaps.
inline constexpr wchar_t item_value_prefix[] = L"Data";

}  // namespace removal_registry
