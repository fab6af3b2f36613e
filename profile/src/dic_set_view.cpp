/*
 * Builds the list that a dictionary-set view shows for one profile section: the profile's own
 * entries merged with the machine-wide registrations. A fixed table maps each view section to its
 * view kind, subkey and set bit; the kind and the VELM version choose the element names and the
 * registration families. CPFDicSetMng::Load reads the own entries and the unused-file texts from
 * the profile, has its CProfCmnDicLoader collect the registrations, and fills elements_ in the
 * order shown. CProfDicSetMng::Open builds such a view, or returns one held in the caller's cache
 * under its location, section and version; Forget drops it so the next Open reloads.
 */
#include "velm/profile/dic_set_view.h"

#include "pf_locations.h"
#include "velm/paths/profile_registry.h"
#include "velm/profile/element_names.h"
#include "velm/profile/pf_schema.h"
#include "velm/text_compare.h"
#include "velm/registry.h"
#include "velm/registry_keys.h"

#include <algorithm>

namespace velm::profile {
namespace {

// Registration values are read into a buffer of this many characters, terminator included.
constexpr std::size_t entry_chars = 520;
constexpr std::int32_t max_priority = 1000;

std::wstring family_path(const std::wstring& family) {
    return std::wstring(registry_keys::velm) + L"\\" + family;
}

// A registration's time: 14 digits are taken as 16 with "00"; other lengths do not count.
std::optional<std::wstring> registration_time(const std::wstring& time) {
    if (time.size() == 14) {
        return time + L"00";
    }
    if (time.size() == 16) {
        return time;
    }
    return std::nullopt;
}

// The "location,file" part of a list entry (without its first field where the list has
// one), to compare entries with registrations.
std::wstring entry_file(const std::wstring& text, bool withFirstField) {
    // For example, "x,3,a.dic,2" with the first field gives "3,a.dic", the registration "File"
    // form. A text too short for both fields gives an empty text, which no loaded registration
    // matches, since the loader keeps only non-empty files.
    std::wstring_view rest = text;
    if (withFirstField) {
        const std::size_t comma = rest.find(L',');
        if (comma == std::wstring_view::npos) {
            return {};
        }
        rest.remove_prefix(comma + 1);
    }
    const std::size_t location_end = rest.find(L',');
    if (location_end == std::wstring_view::npos) {
        return {};
    }
    const std::size_t file_end = rest.find(L',', location_end + 1);
    return std::wstring(rest.substr(0, file_end));
}

std::wstring file_name_of(const std::wstring& registration_file) {
    const std::size_t comma = registration_file.find(L',');
    // For example, "3,a.dic" gives "a.dic", the form in which the unused-file entries are
    // compared; a "File" without a comma is taken whole.
    return comma == std::wstring::npos ? registration_file : registration_file.substr(comma + 1);
}

bool contains_ignoring_case(const std::vector<std::wstring>& texts, const std::wstring& text) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::wstring& t) { return equal_ignoring_case(t, text); });
}

std::wstring cache_key(const std::wstring& location, const std::wstring& section, int version) {
    return location + L'\n' + section + L'\n' + std::to_wstring(version);
}

}  // namespace

const std::vector<DicSetViewRow>& DicSetViewRows() {
    // The table is built once, on the first call. It is returned by reference, so
    // FindDicSetViewRow can hand out pointers into it that stay valid.
    static const std::vector<DicSetViewRow> rows = [] {
        std::vector<DicSetViewRow> all;
        const std::vector<std::wstring>& sets = DictionarySetSections();
        for (std::size_t i = 0; i < sets.size(); ++i) {
            // Set i, counting from 0, gets subkey DicSet(i+1), with 10 wrapping to 0, and bit 1 <<
            // i; the tenth set is DicSet0 with bit 512.
            const std::wstring subkey = L"DicSet" + std::to_wstring((i + 1) % 10);
            all.push_back({1, sets[i], subkey, 1u << i});
        }
        all.push_back({2, L"省入力データ", registry_keys::abbreviation_subkey, 0});
        all.push_back({3, L"連想変換辞書", registry_keys::association_subkey, 0});
        all.push_back({4, L"定型文書", registry_keys::templates_subkey, 0});
        all.push_back({5, L"再変換辞書", registry_keys::reconversion_subkey, 0});
        return all;
    }();
    return rows;
}

const DicSetViewRow* FindDicSetViewRow(const std::wstring& section) {
    for (const DicSetViewRow& row : DicSetViewRows()) {
        if (row.section == section) {
            return &row;
        }
    }
    return nullptr;
}

std::vector<std::wstring> ViewElementNames(int viewKind, int version) {
    switch (viewKind) {
    case 1:
        // Versions 1 to 27 use the older element names; -1 and every other version use the current
        // ones.
        return version >= 1 && version <= 27 ? OldSystemDictionaryNames() : SystemDictionaryNames();
    case 2:
        return NumberedNames(L"システムデータ", 30);
    case 3:
    case 5:
        return TenNames(L"辞書");
    case 4:
        return TenNames(L"文書");
    default:
        return {};
    }
}

std::vector<std::wstring> ViewRegistrationFamilies(int viewKind, int version) {
    switch (viewKind) {
    case 1:
        return {registry_keys::dic_family};
    case 2:
        // Older versions read both families, dar2 before dar1. The loader keeps the first
        // registration of a file, so a file in both shows its dar2 entry.
        if (version == -1 || version >= 26) {
            return {registry_keys::dar3_family};
        }
        return {registry_keys::dar2_family, registry_keys::dar1_family};
    case 3:
        return {registry_keys::dsy_family};
    case 4:
        return {registry_keys::des_family};
    case 5:
        return {registry_keys::lex_family};
    default:
        return {};
    }
}

CProfCmnDic::~CProfCmnDic() = default;

CProfCmnDicLoader::CProfCmnDicLoader(int viewKind, int version, std::uint32_t setBit)
    : viewKind_(viewKind), version_(version), setBit_(setBit) {}

CProfCmnDicLoader::~CProfCmnDicLoader() = default;

void CProfCmnDicLoader::Load() {
    registrations_.clear();
    for (const std::wstring& family : ViewRegistrationFamilies(viewKind_, version_)) {
        LoadFamily(family);
    }
}

void CProfCmnDicLoader::LoadFamily(const std::wstring& family) {
    const opened_key family_key = open_key(HKEY_LOCAL_MACHINE, family_path(family), KEY_READ);
    if (!family_key.opened()) {
        return;
    }
    for (const std::wstring& name : list_subkeys(family_key.get(), 256).names) {
        const opened_key key = open_key(family_key.get(), name, KEY_READ);
        if (!key.opened()) {
            continue;
        }
        const auto file = read_text(key.get(), registry_values::registration_file, entry_chars);
        const auto time = read_text(key.get(), registry_values::registration_time, entry_chars);
        const std::optional<std::wstring> full_time = time ? registration_time(*time) : std::nullopt;
        // A registration with no "File", an empty one, or a "Time" that is not 14 or 16 characters
        // long is skipped, not treated as an error.
        if (!file || file->empty() || !full_time) {
            continue;
        }
        if (viewKind_ == 1) {
            const auto sets = read_dword(key.get(), registry_values::registration_sets);
            // Dictionary-set views show only registrations whose sets mask includes this set's
            // bit; a missing sets value excludes the registration.
            if (!sets || (*sets & setBit_) == 0) {
                continue;
            }
        }
        const bool known =
            std::any_of(registrations_.begin(), registrations_.end(),
                        [&](const CProfCmnDic& r) { return equal_ignoring_case(r.file, *file); });
        // Files are compared without letter case, and the first registration seen of a file wins,
        // across families too.
        if (known) {
            continue;
        }
        CProfCmnDic registration;
        registration.keyName = name;
        registration.file = *file;
        registration.time = *full_time;
        const auto priority = read_dword(key.get(), registry_values::registration_priority);
        // An absent or zero priority becomes -1, which places the registration after the own
        // entries.
        registration.priority = priority && *priority != 0 ? static_cast<std::int32_t>(*priority) : -1;
        registrations_.push_back(std::move(registration));
    }
}

CPFDicSetData::CPFDicSetData(std::wstring text, bool registered)
    : text_(std::move(text)), registered_(registered) {}

CPFDicSetData::~CPFDicSetData() = default;

CPFDicSetMng::CPFDicSetMng(const DicSetViewRow& row, int version)
    : row_(row),
      elementNames_(ViewElementNames(row.viewKind, version)),
      unusedNames_(UnusedDictionaryNames()),
      loader_(row.viewKind, version, row.setBit) {}

CPFDicSetMng::~CPFDicSetMng() = default;

// The order in which the list is shown:
//  1. registrations with a priority of 1 to 1000, lowest number first (equal priorities
//     in the order they were registered);
//  2. the profile's own entries, in the order of their elements, gaps closed;
//  3. the other registrations, in the order they were registered.
// Registrations take only elements the own entries leave free, so a full list shows
// exactly the user's choice; a registration the list already holds, or whose file the
// user set aside as unused, is not shown. A registration is shown in the list's entry
// form with an empty first field where the list's entries have one.
void CPFDicSetMng::Load(const std::wstring& location, bool fallback) {
    elements_.clear();
    // Every view except kind 4 stores its entries with a leading field before "location,file".
    const bool withFirstField = row_.viewKind != 4;
    std::wstring at = location;
    // With fallback, a user location whose first element value is absent reads the whole view from
    // the matching machine location instead; only the first element is tested.
    if (fallback && !IsMachineLocation(location) && !elementNames_.empty() &&
        !paths::profile_value_exists(location, row_.subkey.c_str(), elementNames_.front())) {
        at = ToMachineLocation(location);
    }
    std::vector<std::wstring> own;
    std::vector<std::wstring> own_files;
    // Absent elements are skipped, which closes gaps: own entries keep their element order but not
    // their element positions.
    for (const std::wstring& name : elementNames_) {
        if (auto text = paths::read_profile_text(at, row_.subkey.c_str(), name.c_str())) {
            own_files.push_back(entry_file(*text, withFirstField));
            own.push_back(std::move(*text));
        }
    }
    std::vector<std::wstring> unused;
    for (const std::wstring& name : unusedNames_) {
        if (auto text = paths::read_profile_text(at, row_.subkey.c_str(), name.c_str())) {
            unused.push_back(std::move(*text));
        }
    }
    loader_.Load();
    std::vector<const CProfCmnDic*> first;
    std::vector<const CProfCmnDic*> last;
    for (const CProfCmnDic& registration : loader_.registrations()) {
        // own_files hold "location,file" texts, while the unused entries hold bare file names,
        // hence file_name_of for the second test.
        if (contains_ignoring_case(own_files, registration.file) ||
            contains_ignoring_case(unused, file_name_of(registration.file))) {
            continue;
        }
        const bool early = registration.priority >= 1 && registration.priority <= max_priority;
        (early ? first : last).push_back(&registration);
    }
    std::stable_sort(first.begin(), first.end(),
                     [](const CProfCmnDic* a, const CProfCmnDic* b) { return a->priority < b->priority; });
    const std::size_t capacity = elementNames_.size();
    // own.size() never exceeds capacity, since there is at most one own entry per element name.
    // free is what registrations may fill: e.g. 10 elements with 7 own leave 3, two early
    // registrations take 2, the 7 own entries follow, and one late registration takes the last.
    std::size_t free = capacity > own.size() ? capacity - own.size() : 0;
    const std::wstring lead = withFirstField ? L"," : L"";
    auto take = [&](const std::vector<const CProfCmnDic*>& registrations) {
        std::vector<CPFDicSetData> taken;
        for (const CProfCmnDic* registration : registrations) {
            if (free == 0) {
                break;
            }
            // A registration's text is its "File" with a leading comma for the empty first field,
            // e.g. ",3,a.dic"; true marks it as a registration rather than an own entry.
            taken.emplace_back(lead + registration->file, true);
            --free;
        }
        return taken;
    };
    std::vector<CPFDicSetData> early = take(first);
    elements_.insert(elements_.end(), early.begin(), early.end());
    for (std::wstring& text : own) {
        if (elements_.size() < capacity) {
            elements_.emplace_back(std::move(text), false);
        }
    }
    std::vector<CPFDicSetData> late = take(last);
    elements_.insert(elements_.end(), late.begin(), late.end());
}

const CPFDicSetData* CPFDicSetMng::Element(const std::wstring& elementName) const {
    const auto found = std::find(elementNames_.begin(), elementNames_.end(), elementName);
    // An unknown name yields index elementNames_.size(), which is never below elements_.size(), so
    // the result is null. The element at an index is the i-th entry shown, not the stored value of
    // that name.
    const auto index = static_cast<std::size_t>(found - elementNames_.begin());
    return index < elements_.size() ? &elements_[index] : nullptr;
}

CProfDicSetMng::CProfDicSetMng(const DicSetViewRow& row, int version) : sets_(row, version) {}

CProfDicSetMng::~CProfDicSetMng() = default;

std::shared_ptr<CProfDicSetMng> CProfDicSetMng::Open(const std::wstring& location,
                                                     const std::wstring& section, int version,
                                                     bool fallback, CProfDicSetCache* cache) {
    const DicSetViewRow* row = FindDicSetViewRow(section);
    // A section outside the view table has no view, so the result is null.
    if (row == nullptr) {
        return nullptr;
    }
    // The key holds only location, section and version. fallback is not part of it, so a cached
    // view comes back as it was first loaded.
    const std::wstring key = cache_key(location, section, version);
    if (cache != nullptr) {
        if (const auto found = cache->find(key); found != cache->end()) {
            return found->second;
        }
    }
    auto view = std::make_shared<CProfDicSetMng>(*row, version);
    view->sets().Load(location, fallback);
    if (cache != nullptr) {
        // The cache holds shared pointers, so a view a caller already has stays valid after Forget
        // removes it.
        cache->emplace(key, view);
    }
    return view;
}

void CProfDicSetMng::Forget(const std::wstring& location, const std::wstring& section,
                            int version, CProfDicSetCache* cache) {
    if (cache != nullptr) {
        // Erasing the entry makes the next Open with this cache rebuild the view from the
        // registry.
        cache->erase(cache_key(location, section, version));
    }
}

}  // namespace velm::profile
