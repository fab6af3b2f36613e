#include "velm/profile/pf_item.h"

#include "pf_locations.h"
#include "velm/paths/profile_registry.h"
#include "velm/profile/dic_set_view.h"
#include "velm/profile/pf_manager.h"

namespace velm::profile {

CPFDicItem::CPFDicItem(const CPFSection& section, std::wstring name, const CPFItemDesc& desc)
    : CPFItem(section, std::move(name), desc, pf_class::dictionary) {}

CPFDicItem::~CPFDicItem() = default;

std::optional<std::size_t> CPFDicItem::GetText(wchar_t* buffer, std::size_t size,
                                               const std::wstring& location, int version,
                                               bool fallback, CProfDicSetCache* cache) {
    if (IsOldVersion(version)) {
        return CPFItem::GetText(buffer, size, location, version, fallback, cache);
    }
    const std::shared_ptr<CProfDicSetMng> view =
        CProfDicSetMng::Open(location, section().name(), version, fallback, cache);
    const CPFDicSetData* element = view ? view->sets().Element(name()) : nullptr;
    if (element == nullptr) {
        return std::nullopt;
    }
    return DeliverText(element->text(), buffer, size);
}

// Dictionary entries are texts, never numbers.
bool CPFDicItem::SetNumber(std::int32_t, const std::wstring&, int) { return false; }

std::optional<std::int32_t> CPFDicItem::GetNumber(const std::wstring&, int, bool) {
    return std::nullopt;
}

bool CPFDicItem::SetText(const wchar_t* text, const std::wstring& location, int version,
                         CProfDicSetCache* cache) {
    return WriteDicEntry(text, location, version, cache);
}

// The view shows the profile's own entries together with registrations; writing changes
// only the profile's own entry of that element, and the cached view is dropped so that
// the next read merges again.
bool CPFDicItem::WriteDicEntry(const wchar_t* text, const std::wstring& location, int version,
                               CProfDicSetCache* cache) {
    if (!WriteString(location, text, version)) {
        return false;
    }
    if (!IsOldVersion(version)) {
        CProfDicSetMng::Forget(location, section().name(), version, cache);
    }
    return true;
}

// Current versions read a dictionary list as a whole from one hive, as list settings do:
// the list is the user's when its first element is there.
bool CPFDicItem::ExistsInUserHive(const std::wstring& location, int version) {
    if (IsOldVersion(version)) {
        return CPFItem::ExistsInUserHive(location, version);
    }
    const DicSetViewRow* row = FindDicSetViewRow(section().name());
    const std::vector<std::wstring> elements =
        row != nullptr ? ViewElementNames(row->viewKind, version) : std::vector<std::wstring>{};
    return !elements.empty() &&
           paths::profile_value_exists(ToUserLocation(location), subkey(), elements.front());
}

}  // namespace velm::profile
