// The binding of one host installer library, "VELM<ver>DL.DLL": one wrapper per entry
// point, in the library's slot order. Texts are handed in as UTF-16; each generation
// passes them on in its own form. A wrapper called while unbound does nothing and
// answers 0 (the two dictionary-set number queries answer -1).
#pragma once

#include "velm/hostif/velmdl.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>

class CDLDll {
public:
    CDLDll() = default;
    CDLDll(const CDLDll&) = delete;
    CDLDll& operator=(const CDLDll&) = delete;
    virtual ~CDLDll() = default;

    // Resolves the entry points in `module`; true when every one this generation needs
    // for `version` is there.
    virtual bool Bind(HMODULE module, int version) = 0;

    virtual int32_t GetDicSetNo() = 0;
    virtual int32_t SetDicSetNo(int32_t number) = 0;
    virtual int32_t GetURL() = 0;
    virtual int32_t SetURL(const wchar_t* url) = 0;
    virtual int32_t GetUpdateOnly() = 0;
    virtual int32_t SetUpdateOnly(int32_t flag) = 0;
    virtual int32_t GetUseLocalDistributor() = 0;
    virtual int32_t SetUseLocalDistributor(int32_t flag) = 0;
    virtual int32_t GetUseNetDic() = 0;
    virtual int32_t SetUseNetDic(int32_t flag) = 0;
    virtual int32_t GetForceUserDir() = 0;
    virtual int32_t SetForceUserDir(int32_t flag) = 0;
    virtual int32_t GetDicSetNoEx() = 0;
    virtual int32_t SetDicSetNoEx(int32_t number) = 0;
    virtual int32_t Clear() = 0;
    virtual int32_t Download() = 0;
    virtual int32_t SetDic(const wchar_t* fileName, const wchar_t* title, int32_t dicSetNumber) = 0;
    virtual int32_t SetIncDic(const wchar_t* a, const wchar_t* b, const wchar_t* c, const wchar_t* d,
                              int32_t e, int32_t f) = 0;
    virtual int32_t SetAbbDic(const wchar_t* fileName, const wchar_t* title) = 0;
    virtual int32_t SetAcsDic(const wchar_t* fileName, const wchar_t* title) = 0;
    virtual int32_t SetDrtDic(const wchar_t* fileName, const wchar_t* title, int32_t drtValue) = 0;
    virtual int32_t SetExmDic(const wchar_t* fileName, const wchar_t* title) = 0;
    virtual int32_t SetLocalDistributorDir(const wchar_t* folder) = 0;
    virtual int32_t SetSelectorMode(int32_t mode) = 0;
    virtual int32_t SetSilentSetup(int32_t silent, const wchar_t* logFile) = 0;
    virtual int32_t SetUseAdminMode(int32_t flag) = 0;
    virtual int32_t IsDicVersionMatched(int32_t formatCode) = 0;
    virtual int32_t IsDarVersionMatched(int32_t darType) = 0;
    virtual int32_t SetUseUninstaller(int32_t flag) = 0;
    virtual int32_t SetProductID(const wchar_t* id) = 0;
    virtual int32_t SetProductName(const wchar_t* name) = 0;
    virtual int32_t SetRaviskSettingFile(const wchar_t* path) = 0;
    virtual int32_t CheckAuthToUseAdminMode(int32_t hasDrt) = 0;

    bool IsBound() const { return bound_; }

protected:
    using EntryPoint = void (*)();

    // Looks every name up in `module` and leaves the binding unbound; the generation
    // decides which of them it needs before calling SetBound.
    void ResolveAll(HMODULE module, const char* const (&names)[kVelmdlEntryCount]);
    bool Has(velmdl_slot slot) const { return entries_[Index(slot)] != nullptr; }
    void SetBound(bool bound) { bound_ = bound; }

    // The entry point as its function type; null while unbound or when the library lacks it.
    template <typename Function>
    Function Entry(velmdl_slot slot) const {
        return bound_ ? reinterpret_cast<Function>(entries_[Index(slot)]) : nullptr;
    }

private:
    static std::size_t Index(velmdl_slot slot) { return static_cast<std::size_t>(slot); }

    bool bound_ = false;
    std::array<EntryPoint, kVelmdlEntryCount> entries_{};
};
