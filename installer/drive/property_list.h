// The install request: the settings read from the setup description and the five
// dictionary lists, everything one run hands to the host installer library. The request
// build fills it; the host library binding only reads it.
#pragma once

#include "dic_list.h"

#include <cstdint>
#include <optional>
#include <string>

class CPropertyListW {
public:
    // The request build refuses longer product texts before they get here.
    static constexpr std::size_t kMaxProductTextChars = 256;

    CPropertyListW() = default;
    CPropertyListW(const CPropertyListW&) = delete;
    CPropertyListW& operator=(const CPropertyListW&) = delete;
    virtual ~CPropertyListW() = default;

    bool useNetDic = false;  // no key sets it: the library is always told 0
    bool updateOnly = false;
    bool forceUserDir = false;
    int32_t dicSetNo = -1;    // -1: not given; else 0 to 9
    int32_t dicSetNoEx = -1;  // likewise
    int32_t selectorMode = -1;  // -1: not given; else 0 or 1
    bool useUninstaller = false;
    std::optional<std::wstring> productID;
    std::optional<std::wstring> productName;
    CDicListW dicList;
    // The dictionary source folder: never empty once the request is built.
    std::wstring folder;
    std::wstring license;
    std::wstring manual;
    // The online-update setting file handed on to the library.
    std::wstring raviskSettingFile;
};
