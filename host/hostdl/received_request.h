// What the host installer library stand-in was told before Download: the request as the
// installer handed it over, texts in UTF-16 whatever generation received them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmdl_standin {

struct received_dictionary {
    std::string entry;  // the entry point that named it: "SetDic", "SetAbbDic", ...
    std::wstring fileName;
    std::wstring title;
    int32_t number = 0;  // dictionary-set number (SetDic) or DRT value (SetDrtDic)
};

struct received_request {
    int32_t dicSetNo = -1;
    int32_t dicSetNoEx = -1;
    int32_t updateOnly = 0;
    int32_t useLocalDistributor = 0;
    int32_t useNetDic = 0;
    int32_t forceUserDir = 0;
    int32_t selectorMode = -1;
    int32_t silent = 0;
    int32_t useAdminMode = 0;
    int32_t useUninstaller = 0;
    std::wstring url;
    std::wstring localDistributorDir;
    std::wstring logFile;
    std::wstring productID;
    std::wstring productName;
    std::wstring raviskSettingFile;
    std::vector<received_dictionary> dictionaries;
};

// The request of this load of the library; Clear starts it afresh.
received_request& current_request();

// Carries out Download for the request and gives its result: 1 installed, 2 cancelled by
// the user, anything else failure.
int32_t perform_download(const received_request& request);

}  // namespace velmdl_standin
