// Reading one setting by section and key, the way the platform reads INI files, whether
// the location names one of VELM's registry stores or a plain INI file.
#pragma once

#include "velm/profile/pf_item.h"

#include <cstddef>

namespace velm::profile {

// The number of characters placed in buffer (terminator not counted). A setting that
// cannot be found or read gives the default, cut to size - 1 when it does not fit.
// version is the VELM version the caller serves (-1 for any).
std::size_t PFGetPrivateProfileString(const wchar_t* section, const wchar_t* key,
                                      const wchar_t* defaultText, wchar_t* buffer,
                                      std::size_t size, const wchar_t* location, int version,
                                      CProfDicSetCache* dicSetCache);

}  // namespace velm::profile
