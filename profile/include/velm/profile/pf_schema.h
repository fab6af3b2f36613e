// The schema compiled into the program: for each store, the INI sections with their
// registry subkeys, and one descriptor row per setting saying what registry type the value
// has and how it reads as text. Only the sections and rows this program reaches are here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velm::profile {

// Value types of descriptor rows: how the registry value reads as text.
namespace pf_type {
inline constexpr std::int32_t number = 0;         // DWORD as a decimal number
inline constexpr std::int32_t ranged_number = 1;  // DWORD as a decimal number
inline constexpr std::int32_t choice = 2;         // DWORD shown as its choice's label
inline constexpr std::int32_t flags = 3;          // DWORD shown as one '0'/'1' per choice mask
inline constexpr std::int32_t text = 4;
inline constexpr std::int32_t text_5 = 5;
inline constexpr std::int32_t number_list = 6;    // REG_BINARY of 32-bit numbers
inline constexpr std::int32_t text_7 = 7;
inline constexpr std::int32_t unreadable = 8;     // never reads as text
inline constexpr std::int32_t text_9 = 9;
inline constexpr std::int32_t choice_10 = 10;     // as choice
inline constexpr std::int32_t ansi_binary = 11;   // REG_BINARY holding ANSI text
}  // namespace pf_type

// Item classes: how a setting turns into items.
namespace pf_class {
inline constexpr int plain = 0;
inline constexpr int series = 1;
inline constexpr int dictionary = 2;
}  // namespace pf_class

inline constexpr int pf_max_choices = 10;

struct CPFItemDesc {
    const wchar_t* section;  // "辞書セット" stands for all ten dictionary-set sections
    const wchar_t* key;
    std::int32_t type;
    std::int32_t choiceCount;
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t choiceValues[pf_max_choices];  // for flag settings, one mask each
    const wchar_t* choiceLabels[pf_max_choices];
    std::int32_t flags;    // carried for VELM, not interpreted here
    std::int32_t version;  // the VELM version for which the row holds
};

// An INI section and the registry subkey that holds it.
struct CPFSectionDef {
    const wchar_t* section;
    const wchar_t* subkey;
};

// A list setting: one descriptor row that stands for several items, one per element.
struct CPFSeriesDef {
    std::wstring section;
    std::wstring key;
    std::vector<std::wstring> elementNames;
    int itemClass;
};

// The section that stands for the ten dictionary sets in descriptor rows.
inline constexpr wchar_t dictionary_set_section[] = L"辞書セット";
// "辞書セット１" .. "辞書セット９", "辞書セット０".
const std::vector<std::wstring>& DictionarySetSections();

enum class pf_store { profile, common, local, style };

// A store's tables; the section table ends with an empty entry, the descriptor table
// with an empty row.
const CPFSectionDef* SectionTable(pf_store store);
const CPFItemDesc* DescriptorTable(pf_store store);

const std::vector<CPFSeriesDef>& SeriesDefinitions();
// The list row of that section and key, or null.
const CPFSeriesDef* FindSeriesDef(const std::wstring& section, const std::wstring& key);

}  // namespace velm::profile
