#include "request_build.h"

#include "dic_probes.h"
#include "message_list.h"
#include "property_list.h"
#include "velm/decimal.h"

#include <new>

namespace {

constexpr size_t kMaxPathChars = 259;
// The format code of dictionaries that several VELM versions read alike.
constexpr unsigned kCommonFormatCode = 160;

// The dictionary-set number written after a SetDic file: a number that reads as nonzero,
// or exactly "0"; -1 for anything else and when none is given.
int DicSetNumber(const CItem& item) {
    const auto& values = item.GetValues();
    if (values.size() < 2 || !velm::is_decimal_number(values[1])) {
        return -1;
    }
    return velm::decimal_value(values[1]);
}

// The title a probe of this kind reads; none for a file that holds no title, whose entry
// then cannot be added.
template <typename Probe>
std::optional<std::wstring> TitleOf(const std::wstring& path) {
    Probe probe;
    probe.SetFilePath(path.c_str());
    return probe.GetTitle();
}

void Describe(CDicDataW& entry, const std::wstring& name, std::optional<std::wstring> title,
              int32_t kind) {
    entry.fileName = name;
    entry.title = title;
    entry.listKind = kind;
}

// Adds one dictionary item to the request. False only for an electronic dictionary
// whose file holds no valid value (message 15 recorded).
bool AddDictionary(RequestBuild& build, int version, const CItem& item, const std::wstring& name,
                   const std::wstring& path, CDicListW& lists) {
    switch (item.GetKind()) {
        case kKindSetDic: {
            CDicComs probe;
            probe.SetFilePath(path.c_str());
            const unsigned code = probe.GetFormatCode();
            if (!build.hosts.IsDicKindAccepted(version, code)) {
                return true;
            }
            CConvertDicDataW entry;
            Describe(entry, name, TitleOf<CDicComs>(path), dic_list_kind::set_dic);
            entry.dicSetNumber = DicSetNumber(item);
            entry.isCommonFormat = code == kCommonFormatCode ? 1 : 0;
            lists.AddConvertDic(&entry);
            return true;
        }
        case kKindSetAbbDic: {
            CDarComs probe;
            probe.SetFilePath(path.c_str());
            if (!build.hosts.IsDarTypeAccepted(version, probe.GetFormatCode())) {
                return true;
            }
            CDicDataW entry;
            Describe(entry, name, TitleOf<CDarComs>(path), dic_list_kind::set_abb_dic);
            lists.AddAbbDic(&entry);
            return true;
        }
        case kKindSetAcsDic: {
            CDicDataW entry;
            Describe(entry, name, TitleOf<CDsyComs>(path), dic_list_kind::set_acs_dic);
            lists.AddAcsDic(&entry);
            return true;
        }
        case kKindSetDrtDic: {
            CDrtComs probe;
            probe.SetFilePath(path.c_str());
            const int value = probe.GetDrtValue();
            if (value == CDrtComs::kInvalidDrtValue) {
                RecordMessage(message_code::dictionary_invalid, kModeMessageBox, name);
                return false;
            }
            CElectronicDicDataW entry;
            Describe(entry, name, TitleOf<CDicComs>(path), dic_list_kind::set_drt_dic);
            entry.drtValue = value;
            lists.AddDrtDic(&entry);
            return true;
        }
        case kKindSetExmDic: {
            CDicDataW entry;
            Describe(entry, name, TitleOf<CDicComs>(path), dic_list_kind::set_exm_dic);
            lists.AddExmDic(&entry);
            return true;
        }
        default:
            return true;
    }
}

}  // namespace

bool RunDictionaryPass(RequestBuild& build, const ItemList& items, const std::wstring& folder,
                       int version, CPropertyListW& request) {
    try {
        for (const auto& item : items) {
            const std::wstring name = item->GetFirstValue().value_or(L"");
            if (name.empty() || folder.size() + name.size() > kMaxPathChars) {
                continue;
            }
            if (!AddDictionary(build, version, *item, name, folder + name, request.dicList)) {
                return false;
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        RecordMessage(message_code::resources);
        return false;
    }
}
