// The four stores of VELM's settings profile (Profile, Common, Local, Style), each built
// from its schema on first use, and the lookup of a setting for a location text.
#pragma once

#include "velm/profile/pf_item.h"
#include "velm/profile/pf_schema.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velm::profile {

class CPFSection {
public:
    explicit CPFSection(const CPFSectionDef& def);
    CPFSection(const CPFSection&) = delete;
    CPFSection& operator=(const CPFSection&) = delete;

    const std::wstring& name() const noexcept { return name_; }
    const std::wstring& subkey() const noexcept { return subkey_; }
    // False (and the item dropped) when the section already has an item of that name.
    bool AddItem(std::unique_ptr<CPFItem> item);
    CPFItem* FindItem(const std::wstring& name) const;
    const std::vector<std::unique_ptr<CPFItem>>& items() const noexcept { return items_; }

private:
    std::wstring name_;
    std::wstring subkey_;
    std::map<std::wstring, CPFItem*> byName_;
    std::vector<std::unique_ptr<CPFItem>> items_;
};

class CPFManager {
public:
    // The static manager of a store.
    static CPFManager& Of(pf_store store);

    CPFManager(const CPFManager&) = delete;
    CPFManager& operator=(const CPFManager&) = delete;

    CPFSection* FindSection(const std::wstring& name);
    CPFItem* FindItem(const std::wstring& section, const std::wstring& key);
    std::size_t sectionCount();
    const std::vector<std::unique_ptr<CPFSection>>& sections();

private:
    explicit CPFManager(pf_store store);
    void Build();
    void AddItems(const CPFItemDesc& row);

    const CPFSectionDef* sectionTable_;
    const CPFItemDesc* descriptors_;
    bool built_ = false;
    std::map<std::wstring, CPFSection*> byName_;
    std::size_t count_ = 0;
    std::vector<std::unique_ptr<CPFSection>> sections_;
};

// Whether the location names a registry store ("HKEY_..." or a text without a file
// extension) rather than an INI file.
bool IsRegistryLocation(const std::wstring& location);

// The store a location addresses: "HKEY_CURRENT_USER\" or "HKEY_LOCAL_MACHINE\", then
// "Software\Orvane\VELM\", one version component and "\", then the store's name as a
// prefix of the rest (letter case ignored throughout). None for any other text.
std::optional<pf_store> StoreOfLocation(const std::wstring& location);

// The item of the section and key for the location, when the descriptor holds for the
// version (-1 takes every row); null otherwise.
CPFItem* FindItemForLocation(const std::wstring& location, const std::wstring& section,
                             const std::wstring& key, int version);

}  // namespace velm::profile
