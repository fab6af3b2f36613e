/*
 * Adds a dictionary entry to the current user's per-profile lists and to the electronic-dictionary
 * list. The profile path depends on the version; for version 28 it ends in \28.0\Profile.
 * ProfileNames reads the profiles listed there and creates a Default profile when none can be
 * read. AddToEveryProfile then appends the same comma-separated entry under the named subkey of
 * each profile. Entries are compared ignoring case, so one already present is left alone and still
 * counts as success.
 */
#include "user_lists.h"

#include "velm/profile/element_names.h"
#include "velm/registry.h"
#include "velm/registry_keys.h"
#include "velm/text_compare.h"

#include <optional>
#include <vector>

namespace refhost {
namespace {

using namespace velm::profile;
using velm::create_key;
using velm::opened_key;
using velm::read_dword;
using velm::read_text;
using velm::value_exists;
using velm::write_dword;
using velm::write_text;

constexpr size_t kEntryBufferChars = 520;
constexpr wchar_t kDefaultProfile[] = L"Default";

std::wstring ProfileKeyPath(int version) {
    return L"Software\\Orvane\\VELM\\" + std::to_wstring(version) + L".0\\Profile";
}

// The profile subkeys of the version; a user without any profile gets one.
std::optional<std::vector<std::wstring>> ProfileNames(int version) {
    opened_key profiles =
        create_key(HKEY_CURRENT_USER, ProfileKeyPath(version), KEY_ALL_ACCESS);
    if (!profiles.opened()) {
        return std::nullopt;
    }
    const uint32_t number = read_dword(profiles.get(), L"Number").value_or(0);
    std::vector<std::wstring> names;
    // Only File0 through File<Number-1> are read. An index whose value cannot be read is skipped
    // rather than treated as an error.
    for (uint32_t i = 0; i < number; ++i) {
        if (auto name = read_text(profiles.get(), L"File" + std::to_wstring(i), 261)) {
            names.push_back(*name);
        }
    }
    // When no name was read (Number missing or 0, or every FileN unreadable), the list is reset to
    // the single Default profile and Number is overwritten with 1.
    if (names.empty()) {
        if (!write_dword(profiles.get(), L"Number", 1) ||
            !write_text(profiles.get(), L"File0", kDefaultProfile)) {
            return std::nullopt;
        }
        names.push_back(kDefaultProfile);
    }
    return names;
}

// Puts the entry under the first free element name, unless an element holds it already.
bool AppendEntry(HKEY key, const std::vector<std::wstring>& names, const std::wstring& entry) {
    // Names are tried in order. For names A, B and C, with A holding another entry and B empty,
    // the entry goes into B. Only elements up to the first free one are compared.
    for (const auto& name : names) {
        const auto present = read_text(key, name, kEntryBufferChars);
        if (present && velm::equal_ignoring_case(*present, entry)) {
            return true;
        }
        if (!value_exists(key, name)) {
            return write_text(key, name, entry);
        }
    }
    return false;  // the list is full
}

// "title,location,file": the first field is the title, without the separators it must
// not contain.
std::wstring ListEntry(std::wstring title, int location, const std::wstring& fileName) {
    // Commas become spaces because the comma separates the fields. For example, title "A,B",
    // location 2 and file "x.dic" give "A B,2,x.dic".
    for (auto& c : title) {
        c = c == L',' ? L' ' : c;
    }
    return title + L',' + std::to_wstring(location) + L',' + fileName;
}

bool AddToEveryProfile(int version, const std::wstring& subkey,
                       const std::vector<std::wstring>& names, const std::wstring& entry) {
    const auto profiles = ProfileNames(version);
    if (!profiles) {
        return false;
    }
    // Profiles are handled in order, and the first failure stops the loop. Profiles already
    // handled keep the entry.
    for (const auto& profile : *profiles) {
        opened_key list = create_key(
            HKEY_CURRENT_USER, ProfileKeyPath(version) + L'\\' + profile + L'\\' + subkey,
            KEY_ALL_ACCESS);
        if (!list.opened() || !AppendEntry(list.get(), names, entry)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool AddToDictionarySet(int version, int set, int location, const std::wstring& fileName,
                        const std::wstring& title) {
    // Version 28 and later use a different list of element names for the dictionary sets.
    const auto& names = version >= 28 ? SystemDictionaryNames() : OldSystemDictionaryNames();
    return AddToEveryProfile(version, L"DicSet" + std::to_wstring(set), names,
                             ListEntry(title, location, fileName));
}

bool AddToAbbreviationData(int version, int location, const std::wstring& fileName,
                           const std::wstring& title) {
    return AddToEveryProfile(version, L"AbbrevData", NumberedNames(L"システムデータ", 30),
                             ListEntry(title, location, fileName));
}

bool AddToAssociationDictionaries(int version, int location, const std::wstring& fileName,
                                  const std::wstring& title) {
    return AddToEveryProfile(version, L"AssociationDic", TenNames(L"辞書"),
                             ListEntry(title, location, fileName));
}

bool AddElectronicDictionary(const std::wstring& fullPath, const std::wstring& title,
                             int32_t type) {
    opened_key list =
        create_key(HKEY_CURRENT_USER, velm::registry_keys::drt_registrations, KEY_ALL_ACCESS);
    if (!list.opened()) {
        return false;
    }
    const uint32_t count = read_dword(list.get(), L"Count").value_or(0);
    // A full path already listed, compared ignoring case, counts as added.
    for (uint32_t i = 0; i < count; ++i) {
        const auto file = read_text(list.get(), L"File" + std::to_wstring(i), 261);
        if (file && velm::equal_ignoring_case(*file, fullPath)) {
            return true;
        }
    }
    const std::wstring index = std::to_wstring(count);
    // The new entry takes index Count, so Count 3 gives File3, Title3 and Type3. Count is raised
    // last, so a failed earlier write leaves the count unchanged.
    return write_text(list.get(), L"File" + index, fullPath) &&
           write_text(list.get(), L"Title" + index, title) &&
           write_dword(list.get(), L"Type" + index, static_cast<uint32_t>(type)) &&
           write_dword(list.get(), L"Count", count + 1);
}

}  // namespace refhost
