// The current user's lists of VELM `version` that an installation adds dictionaries to:
// the dictionary sets, abbreviation data and association dictionaries of every profile,
// and the electronic-dictionary list. Entries are written in the forms VELM reads them
// ("first field,location,file name" in the profile lists, full paths in the DRT list);
// an entry already present is not added twice.
#pragma once

#include <cstdint>
#include <string>

namespace refhost {

// set: 0 to 9 ("DicSet0" .. "DicSet9").
bool AddToDictionarySet(int version, int set, int location, const std::wstring& fileName,
                        const std::wstring& title);
bool AddToAbbreviationData(int version, int location, const std::wstring& fileName,
                           const std::wstring& title);
bool AddToAssociationDictionaries(int version, int location, const std::wstring& fileName,
                                  const std::wstring& title);
bool AddElectronicDictionary(const std::wstring& fullPath, const std::wstring& title, int32_t type);

}  // namespace refhost
