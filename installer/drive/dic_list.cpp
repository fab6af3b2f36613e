/*
 * Appends copies of dictionary entries to the five lists through one helper, which builds the
 * entry in the list's own class and appends it only after the copy succeeds.
 */
#include "dic_list.h"

#include <new>

namespace {

// Makes the list's entry, lets `fill` copy the source into it and appends it; the list
// is untouched unless all of that succeeds.
template <typename Entry, typename Fill>
bool Append(CDicListW::List<Entry>& list, Fill fill) noexcept {
    try {
        // Both this allocation and push_back may throw bad_alloc; the unique_ptr frees an entry
        // that was never appended.
        auto entry = std::make_unique<Entry>();
        if (!fill(*entry)) {
            return false;
        }
        list.push_back(std::move(entry));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// A null source fails before anything is allocated.
bool AddPlain(CDicListW::List<CDicDataW>& list, const CDicDataW* source) noexcept {
    return source && Append(list, [source](CDicDataW& entry) { return entry.CopyFrom(*source); });
}

}  // namespace

bool CDicListW::AddConvertDic(const CConvertDicDataW* source) noexcept {
    // CopyFrom copies only the base fields, so each derived list copies its extra field itself
    // first.
    return source && Append(convertDics_, [source](CConvertDicDataW& entry) {
               entry.dicSetNumber = source->dicSetNumber;
               return entry.CopyFrom(*source);
           });
}

bool CDicListW::AddAbbDic(const CDicDataW* source) noexcept { return AddPlain(abbDics_, source); }

bool CDicListW::AddAcsDic(const CDicDataW* source) noexcept { return AddPlain(acsDics_, source); }

bool CDicListW::AddDrtDic(const CElectronicDicDataW* source) noexcept {
    return source && Append(drtDics_, [source](CElectronicDicDataW& entry) {
               entry.drtValue = source->drtValue;
               return entry.CopyFrom(*source);
           });
}

bool CDicListW::AddExmDic(const CDicDataW* source) noexcept { return AddPlain(exmDics_, source); }

void CDicListW::ClearAll() noexcept {
    // The unique_ptrs destroy the entries as each list is cleared.
    convertDics_.clear();
    abbDics_.clear();
    acsDics_.clear();
    drtDics_.clear();
    exmDics_.clear();
}
