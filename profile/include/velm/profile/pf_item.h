// One setting of the profile model, read and written where the schema says it lives:
// the location's registry key, the section's subkey, a value named after the item.
//
// Reads follow the hive rule: for current VELM versions a setting missing under a user
// location is looked for under the same location of the local machine, where
// installations keep the defaults. A flag of each read switches that fallback off.
#pragma once

#include "velm/profile/pf_schema.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velm::profile {

class CPFSection;
class CProfDicSetMng;

// Dictionary-set views already read, shared by the dictionary items of one caller.
using CProfDicSetCache = std::map<std::wstring, std::shared_ptr<CProfDicSetMng>>;

class CPFItem {
public:
    CPFItem(const CPFSection& section, std::wstring name, const CPFItemDesc& desc,
            int itemClass = pf_class::plain);
    CPFItem(const CPFItem&) = delete;
    CPFItem& operator=(const CPFItem&) = delete;
    // Destroys the item; its section owns it.
    virtual ~CPFItem();

    virtual int GetClass() const;
    // Stores a value given in the text form GetText produces.
    virtual bool SetText(const wchar_t* text, const std::wstring& location, int version,
                         CProfDicSetCache* cache);
    // Types 0 and 1 only.
    virtual bool SetNumber(std::int32_t value, const std::wstring& location, int version);
    // With a null buffer: the length the text needs, terminator included. Otherwise the
    // text into the buffer, cut to size - 1 and terminated, and the number of characters
    // placed. None when the value cannot be read or shown.
    virtual std::optional<std::size_t> GetText(wchar_t* buffer, std::size_t size,
                                                const std::wstring& location, int version,
                                                bool fallback, CProfDicSetCache* cache);
    virtual std::optional<std::int32_t> GetNumber(const std::wstring& location, int version,
                                                  bool fallback);
    // Whether the value exists under the location moved to the current user's hive.
    virtual bool ExistsInUserHive(const std::wstring& location, int version);
    // Versions before 22 keep everything in one hive; -1 means any version.
    virtual bool IsOldVersion(int version) const;
    virtual std::optional<std::wstring> ReadString(const std::wstring& location, int version,
                                                   bool fallback);
    virtual std::optional<std::uint32_t> ReadDword(const std::wstring& location, int version,
                                                   bool fallback);
    virtual std::optional<std::vector<std::uint8_t>> ReadBinary(const std::wstring& location,
                                                                int version, bool fallback);
    // Writes create the section's subkey under the location when it is missing.
    virtual bool WriteDword(const std::wstring& location, std::uint32_t value, int version);
    // A null text deletes the value.
    virtual bool WriteString(const std::wstring& location, const wchar_t* text, int version);
    virtual bool WriteBinary(const std::wstring& location, const std::vector<std::uint8_t>& bytes,
                             int version);

    const std::wstring& name() const noexcept { return name_; }
    const CPFItemDesc& descriptor() const noexcept { return desc_; }
    const CPFSection& section() const noexcept { return section_; }
    const wchar_t* subkey() const noexcept;

protected:
    // The value as text by the descriptor's type.
    std::optional<std::wstring> ValueText(const std::wstring& location, int version,
                                          bool fallback);
    // Reads at the location and, under the hive rule, again under the local machine.
    template <typename Read>
    auto ReadWithHiveRule(const std::wstring& location, int version, bool fallback, Read read)
        -> decltype(read(location));

private:
    const CPFSection& section_;
    std::wstring name_;
    const CPFItemDesc& desc_;
    int class_;
};

// One element of a list setting. The list is read as a whole from one hive: the user's
// when its first element is there, else the machine's.
class CPFSeriesItem : public CPFItem {
public:
    CPFSeriesItem(const CPFSection& section, std::wstring name, const CPFItemDesc& desc,
                  std::vector<std::wstring> elementNames);
    ~CPFSeriesItem() override;

    bool ExistsInUserHive(const std::wstring& location, int version) override;
    std::optional<std::wstring> ReadString(const std::wstring& location, int version,
                                           bool fallback) override;
    std::optional<std::uint32_t> ReadDword(const std::wstring& location, int version,
                                           bool fallback) override;
    // Before the first write of an element to a user location the whole list is copied
    // there from the machine, so that the user's list stays complete.
    bool WriteString(const std::wstring& location, const wchar_t* text, int version) override;
    virtual std::optional<std::vector<std::uint8_t>> ReadSeriesBinary(
        const std::wstring& location, int version, bool fallback);

    const std::vector<std::wstring>& elementNames() const noexcept { return elements_; }

private:
    // The location to read the list from, or none when the fallback is switched off and
    // the list is not in the user's hive.
    std::optional<std::wstring> ListLocation(const std::wstring& location, int version,
                                             bool fallback);
    bool CopyListFromMachine(const std::wstring& location);

    std::vector<std::wstring> elements_;
};

// One element of a dictionary list. For current VELM versions it is seen through the
// dictionary-set view, which merges the machine-wide registrations into the list.
class CPFDicItem : public CPFItem {
public:
    CPFDicItem(const CPFSection& section, std::wstring name, const CPFItemDesc& desc);
    ~CPFDicItem() override;

    bool SetText(const wchar_t* text, const std::wstring& location, int version,
                 CProfDicSetCache* cache) override;
    bool SetNumber(std::int32_t value, const std::wstring& location, int version) override;
    std::optional<std::size_t> GetText(wchar_t* buffer, std::size_t size,
                                       const std::wstring& location, int version, bool fallback,
                                       CProfDicSetCache* cache) override;
    std::optional<std::int32_t> GetNumber(const std::wstring& location, int version,
                                          bool fallback) override;
    bool ExistsInUserHive(const std::wstring& location, int version) override;
    virtual bool WriteDicEntry(const wchar_t* text, const std::wstring& location, int version,
                               CProfDicSetCache* cache);
};

// Text into a caller's buffer under GetText's rules.
std::optional<std::size_t> DeliverText(const std::wstring& text, wchar_t* buffer,
                                       std::size_t size);

}  // namespace velm::profile
