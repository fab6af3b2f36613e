// Taking one product's dictionaries out of everything VELM keeps about them: the
// dictionary lists of every profile of every version, the electronic-dictionary lists and
// the machine-wide registrations. These operations only delete entries and close the
// gaps; they never add, reorder or rename anything. Each answers success or failure; a
// failure leaves what was already changed, but any one list is either untouched or fully
// rewritten.
#pragma once

#include "velm/paths/velm_file_path.h"
#include "velm/profile/product_item.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace velm::profile {

// Version keys under Software\Orvane\VELM: two characters, or four with a "." third,
// whose first two characters read as a number above 20 ("34", "34.0").
bool IsVersionKeyName(const std::wstring& name);
// The version keys of a hive in enumeration order; empty when there is no VELM key;
// none when the enumeration breaks off (a name of 32 or more characters included).
std::optional<std::vector<std::wstring>> EnumerateVersionKeys(HKEY hive);

// One dictionary list in one key: drops the entries that name a file of the product's
// items of that kind (location and file name, letter case ignored) and, only when one was
// dropped, rewrites the kept entries to the first element names and deletes the rest.
// Entries that cannot be read or parsed are not kept in a rewrite.
bool CompactList(HKEY key, const std::vector<std::wstring>& elementNames,
                 const ProductItems& product, std::int32_t kind, bool withFirstField);
// The unused list ("不使用辞書１" ..): entries are bare file names and match items of the
// kind that carry a registration number.
bool CompactUnusedList(HKEY key, const ProductItems& product, std::int32_t kind);

// Every profile of every version key of the hive, then its electronic-dictionary lists.
bool RemoveFromProfiles(HKEY hive, const ProductItems& product);
// The electronic-dictionary lists of the hive. Lists that cannot be loaded under the
// current user are left alone; under the local machine they fail the step.
bool RemoveFromDrtLists(HKEY hive, const ProductItems& product);
// The machine-wide registrations the product's items name by their registration number.
bool RemoveCommonRegistrations(const ProductItems& product);

// The full path of an item's file: the folder of the location's folder type joined with
// the file name, cut at its first ","; an absolute name or location 0 stands as it is.
// Locations 1 and 2 name VELM 34's user data and program folders themselves, without the
// file name. None when the folder cannot be found. Folders are not created.
std::optional<paths::VelmFilePath> ResolveItemPath(std::int32_t location,
                                                   const std::wstring& fileName);

}  // namespace velm::profile
