/*
 * Applies the setup description's items to an install request in list order. ApplyItems gives each
 * item that has a value to ItemApplier; the first item of a kind that is taken settles that kind,
 * so later items of the same kind are skipped, while a passed item leaves the kind open. A failed
 * item stops the run with false, its message already recorded. Afterwards an empty folder falls
 * back to the program folder, and if any item is of a dictionary kind, the dictionary pass runs
 * against that folder.
 */
#include "request_build.h"

#include "message_list.h"
#include "program_folder.h"
#include "property_list.h"
#include "run_settings.h"
#include "velm/decimal.h"

#include <set>

namespace {

constexpr size_t kPathBufferChars = 260;
constexpr size_t kMaxProductTextChars = 256;

// The outcome of one item: taken (its key is settled for this list), passed over (a later
// item of the key may still count), or the end of the whole list.
enum class ItemOutcome { taken, passed, failed };

// A path key ("Folder", "License", "Manual", "OrvaneOnlineUpdate"): the value resolved
// against the program folder. A resolution failure clears the field; for the keys whose
// file must be found later it also fails the list with that key's message.
ItemOutcome ApplyPath(const CItem& item, std::wstring& field,
                      std::optional<message_code> unresolved) {
    std::wstring value = item.GetFirstValue().value_or(L"");
    if (value.empty()) {
        return ItemOutcome::passed;
    }
    // A value of 260 characters or more ends the whole list, whatever the key.
    if (value.size() >= kPathBufferChars) {
        RecordMessage(message_code::setting_file_invalid);
        return ItemOutcome::failed;
    }
    if (item.GetKind() == kKindFolder && value.back() != L'\\') {
        value += L'\\';
    }
    // On failure, Folder and Manual only clear their field and leave the key open for a later
    // item, while License and OrvaneOnlineUpdate record their message and end the list.
    if (!ResolveProgramRelativePath(value)) {
        field.clear();
        if (unresolved) {
            RecordMessage(*unresolved);
            return ItemOutcome::failed;
        }
        return ItemOutcome::passed;
    }
    field = value;
    return ItemOutcome::taken;
}

// A dictionary-set number is a single digit: "7" gives 7, while "12" or a non-number gives -1.
int SetNumberOrNone(const std::wstring& value) {
    if (!velm::is_decimal_number(value)) {
        return -1;
    }
    const int number = velm::decimal_value(value);
    return number >= 0 && number <= 9 ? number : -1;
}

// Only "0" and "1" are modes; any other text gives -1.
int SelectorModeOrNone(const std::wstring& value) {
    if (!velm::is_decimal_number(value)) {
        return -1;
    }
    const int mode = velm::decimal_value(value);
    return mode == 0 || mode == 1 ? mode : -1;
}

ItemOutcome ApplyProductText(const CItem& item, std::optional<std::wstring>& field,
                             message_code tooLong) {
    const std::wstring value = item.GetFirstValue().value_or(L"");
    if (value.empty()) {
        return ItemOutcome::passed;
    }
    // 256 characters are accepted; 257 record the key's message and end the list.
    if (value.size() > kMaxProductTextChars) {
        RecordMessage(tooLong);
        return ItemOutcome::failed;
    }
    field = value;
    return ItemOutcome::taken;
}

class ItemApplier {
public:
    // The admin mode is read once here, so if it was already on when applying began, no
    // UseAdminMode item switches it off.
    explicit ItemApplier(CPropertyListW& request)
        : request_(request), adminModeAtStart_(GetRunSettings().adminMode) {}

    ItemOutcome Apply(const CItem& item) {
        // Only the exact text "true" counts as true; "TRUE" or "1" set the flag false. Flag keys
        // are always taken, so their first valued item wins.
        const bool isTrue = item.GetFirstValue().value_or(L"") == L"true";
        const std::wstring first = item.GetFirstValue().value_or(L"");
        switch (item.GetKind()) {
            case kKindFolder:
                return ApplyPath(item, request_.folder, std::nullopt);
            case kKindManual:
                return ApplyPath(item, request_.manual, std::nullopt);
            case kKindLicense:
                return ApplyPath(item, request_.license, message_code::agreement_missing);
            case kKindOrvaneOnlineUpdate:
                return ApplyPath(item, request_.raviskSettingFile,
                                 message_code::update_setting_file_missing);
            case kKindUpdateOnly:
                request_.updateOnly = isTrue;
                return ItemOutcome::taken;
            case kKindForceUserDir:
                request_.forceUserDir = isTrue;
                return ItemOutcome::taken;
            case kKindUseUninstaller:
                request_.useUninstaller = isTrue;
                return ItemOutcome::taken;
            case kKindUseAdminMode:
                if (!adminModeAtStart_) {
                    GetRunSettings().adminMode = isTrue;
                }
                return ItemOutcome::taken;
            case kKindDicSetNo:
                // An invalid number is still taken, storing -1 and settling the key so later items
                // of the key are ignored.
                request_.dicSetNo = SetNumberOrNone(first);
                return ItemOutcome::taken;
            case kKindDicSetNoEx:
                request_.dicSetNoEx = SetNumberOrNone(first);
                return ItemOutcome::taken;
            case kKindSelectorMode:
                request_.selectorMode = SelectorModeOrNone(first);
                return ItemOutcome::taken;
            case kKindProductID:
                return ApplyProductText(item, request_.productID, message_code::product_id_invalid);
            case kKindProductName:
                return ApplyProductText(item, request_.productName,
                                        message_code::product_name_invalid);
            default:
                return ItemOutcome::passed;  // dictionary items go to the dictionary pass
        }
    }

private:
    CPropertyListW& request_;
    bool adminModeAtStart_;
};

bool HoldsDictionaryItems(const ItemList& items) {
    for (const auto& item : items) {
        if (IsDictionaryKind(item->GetKind())) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool ApplyItems(RequestBuild& build, int version, const ItemList& items, CPropertyListW& request) {
    ItemApplier applier(request);
    std::set<int> settled;
    for (const auto& item : items) {
        // Items with no value at all are skipped before the applier sees them, so they can never
        // settle a kind.
        if (!item->GetFirstValue() || settled.count(item->GetKind())) {
            continue;
        }
        switch (applier.Apply(*item)) {
            case ItemOutcome::failed:
                return false;
            case ItemOutcome::taken:
                settled.insert(item->GetKind());
                break;
            case ItemOutcome::passed:
                break;
        }
    }
    // Done after the loop, so the program folder is used only when no Folder item was taken or the
    // last resolution cleared it.
    if (request.folder.empty()) {
        request.folder = ProgramFolder();
    }
    // The dictionary pass gets the final folder, so dictionary file names resolve against the
    // defaulted folder as well.
    if (HoldsDictionaryItems(items)) {
        return RunDictionaryPass(build, items, request.folder, version, request);
    }
    return true;
}
