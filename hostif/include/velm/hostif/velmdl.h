// The installer library that every installed VELM version brings, "VELM<ver>DL.DLL": its
// 33 entry points in their fixed order, the names they are exported under in either
// generation, and the shapes of their functions. All are WINAPI functions exported under
// their plain names; integers and results are 32-bit, texts are NUL-terminated (ANSI
// code page up to version 22, UTF-16 from version 23 on).
#pragma once

#include <windows.h>

#include <cstdint>

// The entry points in the order the installer binds them.
enum class velmdl_slot : int {
    GetDicSetNo, SetDicSetNo, GetURL, SetURL, GetUpdateOnly, SetUpdateOnly,
    GetUseLocalDistributor, SetUseLocalDistributor, GetUseNetDic, SetUseNetDic,
    GetForceUserDir, SetForceUserDir, GetDicSetNoEx, SetDicSetNoEx, Clear, Download,
    SetDic, SetIncDic, SetAbbDic, SetAcsDic, SetDrtDic, SetExmDic, SetLocalDistributorDir,
    SetSelectorMode, SetSilentSetup, SetUseAdminMode, IsDicVersionMatched,
    IsDarVersionMatched, SetUseUninstaller, SetProductID, SetProductName,
    SetRaviskSettingFile, CheckAuthToUseAdminMode,
};

inline constexpr int kVelmdlEntryCount = 33;

// Libraries up to version 22 take ANSI texts under the plain names.
inline constexpr const char* kVelmdlAnsiNames[kVelmdlEntryCount] = {
    "GetDicSetNo", "SetDicSetNo", "GetURL", "SetURL", "GetUpdateOnly", "SetUpdateOnly",
    "GetUseLocalDistributor", "SetUseLocalDistributor", "GetUseNetDic", "SetUseNetDic",
    "GetForceUserDir", "SetForceUserDir", "GetDicSetNoEx", "SetDicSetNoEx", "Clear", "Download",
    "SetDic", "SetIncDic", "SetAbbDic", "SetAcsDic", "SetDrtDic", "SetExmDic",
    "SetLocalDistributorDir", "SetSelectorMode", "SetSilentSetup", "SetUseAdminMode",
    "IsDicVersionMatched", "IsDarVersionMatched", "SetUseUninstaller", "SetProductID",
    "SetProductName", "SetRaviskSettingFile", "CheckAuthToUseAdminMode",
};

// From version 23 on, every entry point that takes a text is the UTF-16 one, named with
// a trailing W; the others keep their names.
inline constexpr const char* kVelmdlWideNames[kVelmdlEntryCount] = {
    "GetDicSetNo", "SetDicSetNo", "GetURL", "SetURLW", "GetUpdateOnly", "SetUpdateOnly",
    "GetUseLocalDistributor", "SetUseLocalDistributor", "GetUseNetDic", "SetUseNetDic",
    "GetForceUserDir", "SetForceUserDir", "GetDicSetNoEx", "SetDicSetNoEx", "Clear", "Download",
    "SetDicW", "SetIncDicW", "SetAbbDicW", "SetAcsDicW", "SetDrtDicW", "SetExmDicW",
    "SetLocalDistributorDirW", "SetSelectorMode", "SetSilentSetupW", "SetUseAdminMode",
    "IsDicVersionMatched", "IsDarVersionMatched", "SetUseUninstaller", "SetProductIDW",
    "SetProductNameW", "SetRaviskSettingFileW", "CheckAuthToUseAdminMode",
};

// The first library generation that takes UTF-16 texts.
inline constexpr int kVelmdlFirstWideVersion = 23;

// The function shapes, by text type (char for the ANSI generation, wchar_t for UTF-16).
template <typename Char>
struct velmdl_functions {
    using text = const Char*;
    // GetDicSetNo, GetURL, GetUpdateOnly, GetUseLocalDistributor, GetUseNetDic,
    // GetForceUserDir, GetDicSetNoEx, Clear, Download
    using query_t = int32_t(WINAPI*)();
    // SetDicSetNo, SetUpdateOnly, SetUseLocalDistributor, SetUseNetDic, SetForceUserDir,
    // SetDicSetNoEx, SetSelectorMode, SetUseAdminMode, IsDicVersionMatched,
    // IsDarVersionMatched, SetUseUninstaller, CheckAuthToUseAdminMode
    using set_int_t = int32_t(WINAPI*)(int32_t value);
    // SetURL, SetLocalDistributorDir, SetProductID, SetProductName, SetRaviskSettingFile
    using set_text_t = int32_t(WINAPI*)(text value);
    // SetDic (dictionary-set number), SetDrtDic (DRT value)
    using set_numbered_dic_t = int32_t(WINAPI*)(text fileName, text title, int32_t number);
    // SetAbbDic, SetAcsDic, SetExmDic
    using set_dic_t = int32_t(WINAPI*)(text fileName, text title);
    using set_inc_dic_t = int32_t(WINAPI*)(text a, text b, text c, text d, int32_t e, int32_t f);
    using set_silent_setup_t = int32_t(WINAPI*)(int32_t silent, text logFile);
};

using velmdl_ansi_functions = velmdl_functions<char>;
using velmdl_wide_functions = velmdl_functions<wchar_t>;
