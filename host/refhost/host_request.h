// What the installer hands the reference host library before it calls Download: the
// settings and the five dictionary lists, as the library keeps them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace refhost {

struct HandedDictionary {
    std::wstring fileName;  // relative to the source folder
    std::wstring title;
    int32_t number = -1;  // dictionary-set number (SetDic) or DRT value (SetDrtDic)
};

struct HostRequest {
    int32_t dicSetNo = -1;
    int32_t dicSetNoEx = -1;
    bool updateOnly = false;
    bool forceUserDir = false;
    bool useAdminMode = false;
    bool useUninstaller = false;
    bool silent = false;
    int32_t selectorMode = -1;
    std::wstring sourceFolder;
    std::wstring logFile;
    std::wstring productId;
    std::wstring productName;
    std::wstring raviskSettingFile;
    std::vector<HandedDictionary> dics;
    std::vector<HandedDictionary> abbDics;
    std::vector<HandedDictionary> acsDics;
    std::vector<HandedDictionary> drtDics;
    std::vector<HandedDictionary> exmDics;
};

// Installs what the request names for VELM `version`: copies the dictionaries into the
// user folders, lists them in the current user's profiles, registers electronic
// dictionaries and, when asked, leaves uninstall information and the online-update
// registration. True when everything was done.
bool PerformInstallation(int version, const HostRequest& request);

}  // namespace refhost
