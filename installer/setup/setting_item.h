// One key line of the setup description: its key and the values after "=".
#pragma once

#include <optional>
#include <string>
#include <vector>

// Key codes; 0 while an item is empty.
enum SettingKind : int {
    kKindNone = 0,
    kKindFolder = 1,
    kKindLicense = 2,
    kKindManual = 3,
    kKindUpdateOnly = 4,
    kKindForceUserDir = 5,
    kKindDicSetNo = 6,
    kKindDicSetNoEx = 7,
    kKindSetDic = 8,
    kKindSetAbbDic = 9,
    kKindSetAcsDic = 10,
    kKindSetDrtDic = 11,
    kKindSetExmDic = 12,
    kKindSelectorMode = 13,
    kKindUseAdminMode = 14,
    kKindUseUninstaller = 15,
    kKindProductID = 16,
    kKindProductName = 17,
    kKindOrvaneOnlineUpdate = 18,
};

// Dictionary keys name the files of one version and may stand only inside a section.
bool IsDictionaryKind(int kind);

class CItem {
public:
    CItem() = default;
    virtual ~CItem() = default;

    // Reads "Key=value,value,..."; false on a syntax error: no key, nothing after "=",
    // an unknown key, or a first value of the wrong form for the key.
    bool Read(const std::wstring& line);

    int GetKind() const { return kind_; }
    // The values in order; empty values are dropped, blanks are kept.
    const std::vector<std::wstring>& GetValues() const { return values_; }
    // The first value, when there is one.
    std::optional<std::wstring> GetFirstValue() const;

private:
    int kind_ = kKindNone;
    std::vector<std::wstring> values_;
};
