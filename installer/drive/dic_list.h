// The five dictionary lists of an install request, one per setup description key, in the
// order the host installer library is handed them. The lists own their entries.
#pragma once

#include "dic_data.h"

#include <memory>
#include <vector>

class CDicListW {
public:
    template <typename Entry>
    using List = std::vector<std::unique_ptr<Entry>>;

    CDicListW() = default;
    CDicListW(const CDicListW&) = delete;
    CDicListW& operator=(const CDicListW&) = delete;

    // Each appends a copy of the entry made in the list's own entry class. False, with
    // nothing appended, when the entry is missing, cannot be copied or memory runs out.
    bool AddConvertDic(const CConvertDicDataW* entry) noexcept;
    bool AddAbbDic(const CDicDataW* entry) noexcept;
    bool AddAcsDic(const CDicDataW* entry) noexcept;
    bool AddDrtDic(const CElectronicDicDataW* entry) noexcept;
    bool AddExmDic(const CDicDataW* entry) noexcept;

    // Deletes every entry of every list.
    void ClearAll() noexcept;

    const List<CConvertDicDataW>& ConvertDics() const { return convertDics_; }
    const List<CDicDataW>& AbbDics() const { return abbDics_; }
    const List<CDicDataW>& AcsDics() const { return acsDics_; }
    const List<CElectronicDicDataW>& DrtDics() const { return drtDics_; }
    const List<CDicDataW>& ExmDics() const { return exmDics_; }

private:
    List<CConvertDicDataW> convertDics_;
    List<CDicDataW> abbDics_;
    List<CDicDataW> acsDics_;
    List<CElectronicDicDataW> drtDics_;
    List<CDicDataW> exmDics_;
};
