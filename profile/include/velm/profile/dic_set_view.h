// The dictionary-set view: how current VELM versions see one dictionary list of a profile
// (a dictionary set, the abbreviation data, the association, template or reconversion
// dictionaries). The list shows the profile's own entries together with the dictionaries
// registered for all users of the machine, except those the user set aside as unused.
#pragma once

#include "velm/profile/pf_item.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velm::profile {

// One row of the view table: which list a section is, where it lives and which bit of a
// registration's "DicSet" mask selects it (0: not a dictionary set).
struct DicSetViewRow {
    int viewKind;  // 1 sets, 2 abbreviation data, 3 association, 4 templates, 5 reconversion
    std::wstring section;
    std::wstring subkey;
    std::uint32_t setBit;
};

const std::vector<DicSetViewRow>& DicSetViewRows();
const DicSetViewRow* FindDicSetViewRow(const std::wstring& section);
// The list's element names for a VELM version: dictionary sets have twenty elements from
// version 28 on (and for versions 0 and -1), ten before.
std::vector<std::wstring> ViewElementNames(int viewKind, int version);
// The registration families (subkeys of Software\Orvane\VELM, local machine) a view kind
// shows: abbreviation data come from "DAR\3.0" for version -1 and 26 on, else from
// "DAR\2.0" and "DAR\1.0".
std::vector<std::wstring> ViewRegistrationFamilies(int viewKind, int version);

// One machine-wide registration as the view uses it.
class CProfCmnDic {
public:
    CProfCmnDic() = default;
    virtual ~CProfCmnDic();

    std::wstring keyName;
    std::wstring file;  // "location,file name"
    std::wstring time;  // 16 digits
    std::int32_t priority = -1;  // -1: none
};

// Loads the registrations a view kind shows. A registration counts only with a "File"
// and a "Time" of 14 or 16 characters (14 are taken as 16 with "00"); priority 0 is no
// priority; a dictionary set shows only registrations whose "DicSet" mask has the set's
// bit; of two registrations of one file the first stays.
class CProfCmnDicLoader {
public:
    CProfCmnDicLoader(int viewKind, int version, std::uint32_t setBit);
    virtual ~CProfCmnDicLoader();

    void Load();
    const std::vector<CProfCmnDic>& registrations() const noexcept { return registrations_; }

private:
    void LoadFamily(const std::wstring& family);

    int viewKind_;
    int version_;
    std::uint32_t setBit_;
    std::vector<CProfCmnDic> registrations_;
};

// One element the view shows.
class CPFDicSetData {
public:
    CPFDicSetData(std::wstring text, bool registered);
    virtual ~CPFDicSetData();

    const std::wstring& text() const noexcept { return text_; }
    // Whether it comes from a machine-wide registration rather than the profile's list.
    bool registered() const noexcept { return registered_; }

private:
    std::wstring text_;
    bool registered_;
};

class CPFDicSetMng {
public:
    CPFDicSetMng(const DicSetViewRow& row, int version);
    virtual ~CPFDicSetMng();

    // Reads the profile's list at the location (under the hive rule of list settings) and
    // merges the registrations into it.
    void Load(const std::wstring& location, bool fallback);
    // The element shown under that element name, or null.
    const CPFDicSetData* Element(const std::wstring& elementName) const;
    const std::vector<std::wstring>& elementNames() const noexcept { return elementNames_; }
    const std::vector<CPFDicSetData>& elements() const noexcept { return elements_; }
    const DicSetViewRow& row() const noexcept { return row_; }

private:
    const DicSetViewRow& row_;
    std::vector<std::wstring> elementNames_;
    std::vector<std::wstring> unusedNames_;
    std::vector<CPFDicSetData> elements_;
    CProfCmnDicLoader loader_;
};

class CProfDicSetMng {
public:
    CProfDicSetMng(const DicSetViewRow& row, int version);
    virtual ~CProfDicSetMng();

    // The view of the section's list at the location, taken from the cache when it holds
    // one and put there when it is read; null for a section that is not a dictionary list.
    static std::shared_ptr<CProfDicSetMng> Open(const std::wstring& location,
                                                const std::wstring& section, int version,
                                                bool fallback, CProfDicSetCache* cache);
    // Forgets a cached view after its list was written.
    static void Forget(const std::wstring& location, const std::wstring& section, int version,
                       CProfDicSetCache* cache);

    CPFDicSetMng& sets() noexcept { return sets_; }

private:
    CPFDicSetMng sets_;
};

}  // namespace velm::profile
