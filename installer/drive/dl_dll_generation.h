// The wrappers of both library generations, written once over the generation's text type.
// A generation only says how it hands a call's texts to the library.
#pragma once

#include "dl_dll.h"

#include <initializer_list>
#include <optional>

template <typename Char>
class CDLDllGeneration : public CDLDll {
public:
    // Answers -1 only when no library is bound and the entry is missing; a bound library that
    // lacks the entry answers 0, as Query shows.
    int32_t GetDicSetNo() override { return Query(velmdl_slot::GetDicSetNo, -1); }
    int32_t SetDicSetNo(int32_t number) override { return SetInt(velmdl_slot::SetDicSetNo, number); }
    int32_t GetURL() override { return Query(velmdl_slot::GetURL, 0); }
    int32_t SetURL(const wchar_t* url) override { return SetText(velmdl_slot::SetURL, url); }
    int32_t GetUpdateOnly() override { return Query(velmdl_slot::GetUpdateOnly, 0); }
    int32_t SetUpdateOnly(int32_t flag) override { return SetInt(velmdl_slot::SetUpdateOnly, flag); }
    int32_t GetUseLocalDistributor() override { return Query(velmdl_slot::GetUseLocalDistributor, 0); }
    int32_t SetUseLocalDistributor(int32_t flag) override {
        return SetInt(velmdl_slot::SetUseLocalDistributor, flag);
    }
    int32_t GetUseNetDic() override { return Query(velmdl_slot::GetUseNetDic, 0); }
    int32_t SetUseNetDic(int32_t flag) override { return SetInt(velmdl_slot::SetUseNetDic, flag); }
    int32_t GetForceUserDir() override { return Query(velmdl_slot::GetForceUserDir, 0); }
    int32_t SetForceUserDir(int32_t flag) override { return SetInt(velmdl_slot::SetForceUserDir, flag); }
    int32_t GetDicSetNoEx() override { return Query(velmdl_slot::GetDicSetNoEx, -1); }
    int32_t SetDicSetNoEx(int32_t number) override { return SetInt(velmdl_slot::SetDicSetNoEx, number); }
    // Clear and Download take no argument, so they go through Query like the getters; both answer
    // 0 whenever their entry is missing.
    int32_t Clear() override { return Query(velmdl_slot::Clear, 0); }
    int32_t Download() override { return Query(velmdl_slot::Download, 0); }
    // SetDic and SetDrtDic share SetNumberedDic: two texts and then a number, in that order.
    int32_t SetDic(const wchar_t* fileName, const wchar_t* title, int32_t dicSetNumber) override {
        return SetNumberedDic(velmdl_slot::SetDic, fileName, title, dicSetNumber);
    }
    // The only call with four texts, which is what kMaxTextArguments is sized for; it is defined
    // below the class.
    int32_t SetIncDic(const wchar_t* a, const wchar_t* b, const wchar_t* c, const wchar_t* d,
                      int32_t e, int32_t f) override;
    int32_t SetAbbDic(const wchar_t* fileName, const wchar_t* title) override {
        return SetPlainDic(velmdl_slot::SetAbbDic, fileName, title);
    }
    int32_t SetAcsDic(const wchar_t* fileName, const wchar_t* title) override {
        return SetPlainDic(velmdl_slot::SetAcsDic, fileName, title);
    }
    int32_t SetDrtDic(const wchar_t* fileName, const wchar_t* title, int32_t drtValue) override {
        return SetNumberedDic(velmdl_slot::SetDrtDic, fileName, title, drtValue);
    }
    int32_t SetExmDic(const wchar_t* fileName, const wchar_t* title) override {
        return SetPlainDic(velmdl_slot::SetExmDic, fileName, title);
    }
    int32_t SetLocalDistributorDir(const wchar_t* folder) override {
        return SetText(velmdl_slot::SetLocalDistributorDir, folder);
    }
    int32_t SetSelectorMode(int32_t mode) override { return SetInt(velmdl_slot::SetSelectorMode, mode); }
    // Its number comes before its text, so it needs its own lambda; it is defined below the class.
    int32_t SetSilentSetup(int32_t silent, const wchar_t* logFile) override;
    int32_t SetUseAdminMode(int32_t flag) override { return SetInt(velmdl_slot::SetUseAdminMode, flag); }
    // The probes that take one int share the SetInt path; a missing entry answers 0, which the
    // host library list reads as not accepted.
    int32_t IsDicVersionMatched(int32_t formatCode) override {
        return SetInt(velmdl_slot::IsDicVersionMatched, formatCode);
    }
    int32_t IsDarVersionMatched(int32_t darType) override {
        return SetInt(velmdl_slot::IsDarVersionMatched, darType);
    }
    int32_t SetUseUninstaller(int32_t flag) override { return SetInt(velmdl_slot::SetUseUninstaller, flag); }
    int32_t SetProductID(const wchar_t* id) override { return SetText(velmdl_slot::SetProductID, id); }
    int32_t SetProductName(const wchar_t* name) override { return SetText(velmdl_slot::SetProductName, name); }
    int32_t SetRaviskSettingFile(const wchar_t* path) override {
        return SetText(velmdl_slot::SetRaviskSettingFile, path);
    }
    // Also answers 0 when the entry is missing.
    int32_t CheckAuthToUseAdminMode(int32_t hasDrt) override {
        return SetInt(velmdl_slot::CheckAuthToUseAdminMode, hasDrt);
    }

protected:
    using Functions = velmdl_functions<Char>;
    // A call takes at most four texts (SetIncDic).
    static constexpr std::size_t kMaxTextArguments = 4;
    using Texts = std::array<const Char*, kMaxTextArguments>;

    // The call's texts in the library's form, in order; none skips the call. A missing
    // text (null) stays missing.
    virtual std::optional<Texts> PrepareTexts(std::initializer_list<const wchar_t*> texts) = 0;

private:
    // Calls an entry that takes no argument. Without the entry the answer is 0 for a bound
    // library, or `unbound` when nothing is bound, so each getter chooses its own unbound value.
    int32_t Query(velmdl_slot slot, int32_t unbound) {
        const auto function = Entry<typename Functions::query_t>(slot);
        // Example: a getter with unbound -1 gives -1 before binding succeeds, and 0 once bound if
        // its slot is still empty.
        return function ? function() : (IsBound() ? 0 : unbound);
    }
    // Unlike Query there is one answer for a missing entry, bound or not: 0.
    int32_t SetInt(velmdl_slot slot, int32_t value) {
        const auto function = Entry<typename Functions::set_int_t>(slot);
        return function ? function(value) : 0;
    }
    // Calls `call` with the entry point and the prepared texts; 0 when either is missing.
    template <typename Function, typename Call>
    int32_t WithTexts(velmdl_slot slot, std::initializer_list<const wchar_t*> texts, Call call) {
        // A null entry means the slot was not resolved; the call is skipped with 0.
        const auto function = Entry<Function>(slot);
        if (!function) {
            return 0;
        }
        // Texts are prepared only once the entry is known, so a generation that converts does no
        // work for a skipped call; a failed preparation also skips the call with 0.
        const auto prepared = PrepareTexts(texts);
        // The lambda reads only as many elements of the array as were passed in, in the same
        // order.
        return prepared ? call(function, *prepared) : 0;
    }
    // One text, handed on as the entry's only argument.
    int32_t SetText(velmdl_slot slot, const wchar_t* text) {
        return WithTexts<typename Functions::set_text_t>(
            slot, {text}, [](auto function, const Texts& t) { return function(t[0]); });
    }
    // File name then title, kept in that order as t[0] and t[1].
    int32_t SetPlainDic(velmdl_slot slot, const wchar_t* fileName, const wchar_t* title) {
        return WithTexts<typename Functions::set_dic_t>(
            slot, {fileName, title}, [](auto function, const Texts& t) { return function(t[0], t[1]); });
    }
    // The number is captured by value and passed after the two texts.
    int32_t SetNumberedDic(velmdl_slot slot, const wchar_t* fileName, const wchar_t* title, int32_t number) {
        return WithTexts<typename Functions::set_numbered_dic_t>(
            slot, {fileName, title},
            [number](auto function, const Texts& t) { return function(t[0], t[1], number); });
    }
};

// The four texts a to d become t[0] to t[3], followed by e and f unchanged.
template <typename Char>
int32_t CDLDllGeneration<Char>::SetIncDic(const wchar_t* a, const wchar_t* b, const wchar_t* c,
                                          const wchar_t* d, int32_t e, int32_t f) {
    return WithTexts<typename Functions::set_inc_dic_t>(
        velmdl_slot::SetIncDic, {a, b, c, d},
        [e, f](auto function, const Texts& t) { return function(t[0], t[1], t[2], t[3], e, f); });
}

template <typename Char>
int32_t CDLDllGeneration<Char>::SetSilentSetup(int32_t silent, const wchar_t* logFile) {
    // The library takes the silent flag first and the log file second, though the text list holds
    // only the log file.
    return WithTexts<typename Functions::set_silent_setup_t>(
        velmdl_slot::SetSilentSetup, {logFile},
        [silent](auto function, const Texts& t) { return function(silent, t[0]); });
}
