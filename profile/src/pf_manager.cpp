/*
 * Builds, for each store, a lazily filled catalogue of sections and items from static tables, and
 * maps registry location texts back to a store. CPFManager::Of hands out one manager per store.
 * Each public lookup first calls Build, which makes sections from the section table and then fills
 * them from the descriptor table. During that fill, series keys are expanded into one item per
 * element name, and the dictionary-set section is expanded into each of its numbered sections.
 * FindItemForLocation chains StoreOfLocation, the store's manager and a version check into one
 * lookup.
 */
#include "velm/profile/pf_manager.h"

#include "pf_locations.h"
#include "velm/registry_keys.h"
#include "velm/text_compare.h"

#include <shlwapi.h>

#include <array>

namespace velm::profile {
namespace {

// Pairs a store with the text that names it in a location path; StoreOfLocation tries the pairs in
// array order.
struct store_name {
    pf_store store;
    std::wstring_view name;
};
constexpr std::array<store_name, 4> store_names = {{{pf_store::profile, L"Profile"},
                                                     {pf_store::common, L"Common"},
                                                     {pf_store::local, L"Local"},
                                                     {pf_store::style, L"Style"}}};

std::unique_ptr<CPFItem> make_item(const CPFSection& section, const std::wstring& name,
                                   const CPFItemDesc& row, const CPFSeriesDef* series) {
    // Rows without a series definition become plain items. The series definition's class then
    // picks between a series item, which also receives the element names, a dictionary item and a
    // plain item.
    const int item_class = series != nullptr ? series->itemClass : pf_class::plain;
    if (item_class == pf_class::series) {
        return std::make_unique<CPFSeriesItem>(section, name, row, series->elementNames);
    }
    if (item_class == pf_class::dictionary) {
        return std::make_unique<CPFDicItem>(section, name, row);
    }
    return std::make_unique<CPFItem>(section, name, row);
}

}  // namespace

CPFSection::CPFSection(const CPFSectionDef& def) : name_(def.section), subkey_(def.subkey) {}

// The first item under a name wins; a later one is refused. byName_ holds raw pointers into
// items_, which owns the items.
bool CPFSection::AddItem(std::unique_ptr<CPFItem> item) {
    if (byName_.count(item->name()) != 0) {
        return false;
    }
    byName_.emplace(item->name(), item.get());
    items_.push_back(std::move(item));
    return true;
}

CPFItem* CPFSection::FindItem(const std::wstring& name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

// One manager per store, each built on first use. The default branch returns the style manager for
// any value other than the first three.
CPFManager& CPFManager::Of(pf_store store) {
    static CPFManager profile(pf_store::profile);
    static CPFManager common(pf_store::common);
    static CPFManager local(pf_store::local);
    static CPFManager style(pf_store::style);
    switch (store) {
    case pf_store::profile:
        return profile;
    case pf_store::common:
        return common;
    case pf_store::local:
        return local;
    default:
        return style;
    }
}

CPFManager::CPFManager(pf_store store)
    : sectionTable_(SectionTable(store)), descriptors_(DescriptorTable(store)) {}

void CPFManager::Build() {
    if (built_) {
        return;
    }
    // Set before filling, so only the first call from any lookup builds; every later call returns
    // at once.
    built_ = true;
    // Tables end with a row whose section pointer is null.
    for (const CPFSectionDef* def = sectionTable_; def->section != nullptr; ++def) {
        auto section = std::make_unique<CPFSection>(*def);
        byName_.emplace(section->name(), section.get());
        sections_.push_back(std::move(section));
    }
    // Fixed once here; sectionCount reports this value and does not recount.
    count_ = sections_.size();
    for (const CPFItemDesc* row = descriptors_; row->section != nullptr; ++row) {
        AddItems(*row);
    }
}

// Adds one item per element name to each target section. A series row with element names E1..En,
// added to the ten dictionary-set sections, yields n items in each of them. AddItem's refusal of a
// duplicate name is ignored here.
void CPFManager::AddItems(const CPFItemDesc& row) {
    const CPFSeriesDef* series = FindSeriesDef(row.section, row.key);
    const std::vector<std::wstring> names =
        series != nullptr ? series->elementNames : std::vector<std::wstring>{row.key};
    // A row marked with dictionary_set_section is added to every section that
    // DictionarySetSections lists; any other row goes to its own section only.
    const std::vector<std::wstring> targets = std::wstring_view(row.section) == dictionary_set_section
                                                  ? DictionarySetSections()
                                                  : std::vector<std::wstring>{row.section};
    for (const std::wstring& target : targets) {
        const auto section = byName_.find(target);
        // Targets that this store's section table does not define are skipped without error.
        if (section == byName_.end()) {
            continue;
        }
        for (const std::wstring& name : names) {
            section->second->AddItem(make_item(*section->second, name, row, series));
        }
    }
}

CPFSection* CPFManager::FindSection(const std::wstring& name) {
    Build();
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

CPFItem* CPFManager::FindItem(const std::wstring& section, const std::wstring& key) {
    const CPFSection* found = FindSection(section);
    return found == nullptr ? nullptr : found->FindItem(key);
}

std::size_t CPFManager::sectionCount() {
    Build();
    return count_;
}

const std::vector<std::unique_ptr<CPFSection>>& CPFManager::sections() {
    Build();
    return sections_;
}

// A location counts as registry when it starts with HKEY_ in any case, or when it has no file
// extension. PathFindExtensionW points at the terminator when there is none, so "C:\\a\\b.ini" is
// a file and "Software\\x" is registry.
bool IsRegistryLocation(const std::wstring& location) {
    return starts_with_ignoring_case(location, L"HKEY_") ||
           *::PathFindExtensionW(location.c_str()) == L'\0';
}

// The location is read as hive prefix, then the root, then one path component up to a backslash,
// then the store name. The name is matched only as a prefix in any case, so "…\\Profile\\DicSet1"
// gives profile. A location that fails any step gives no store.
std::optional<pf_store> StoreOfLocation(const std::wstring& location) {
    std::wstring_view rest = location;
    if (starts_with_ignoring_case(rest, registry_keys::current_user_prefix)) {
        // The prefixes are character arrays whose std::size includes the terminator, hence the
        // minus one.
        rest.remove_prefix(std::size(registry_keys::current_user_prefix) - 1);
    } else if (starts_with_ignoring_case(rest, registry_keys::local_machine_prefix)) {
        rest.remove_prefix(std::size(registry_keys::local_machine_prefix) - 1);
    } else {
        return std::nullopt;
    }
    if (!starts_with_ignoring_case(rest, registry_keys::velm_location_root)) {
        return std::nullopt;
    }
    rest.remove_prefix(std::size(registry_keys::velm_location_root) - 1);
    // The component between the root and the store name is not checked; it is skipped up to the
    // next backslash.
    const std::size_t slash = rest.find(L'\\');
    if (slash == std::wstring_view::npos) {
        return std::nullopt;
    }
    rest.remove_prefix(slash + 1);
    for (const store_name& store : store_names) {
        if (starts_with_ignoring_case(rest, store.name)) {
            return store.store;
        }
    }
    return std::nullopt;
}

CPFItem* FindItemForLocation(const std::wstring& location, const std::wstring& section,
                             const std::wstring& key, int version) {
    const std::optional<pf_store> store = StoreOfLocation(location);
    if (!store) {
        return nullptr;
    }
    CPFItem* item = CPFManager::Of(*store).FindItem(section, key);
    // An item serves only versions up to its descriptor's version. With a descriptor version of
    // 34, a request for 34 returns the item and a request for 35 returns null.
    if (item == nullptr || version > item->descriptor().version) {
        return nullptr;
    }
    return item;
}

}  // namespace velm::profile
