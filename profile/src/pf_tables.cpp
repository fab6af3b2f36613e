/*
 * Holds the static tables behind CPFManager: the sections of each store, the descriptor rows of
 * each store and the series definitions that expand a key into element names. Section and
 * descriptor tables each end with a row whose section is null, which is how Build stops. Rows
 * whose section is dictionary_set_section are expanded by the manager into every dictionary-set
 * section that DictionarySetSections lists. Stores without tables get one-row empty tables.
 */
#include "velm/profile/element_names.h"
#include "velm/profile/pf_schema.h"

namespace velm::profile {
namespace {

// The profile store's sections that this program reaches.
const CPFSectionDef profile_sections[] = {
    {L"辞書・学習", L"DicLearning"},
    {L"辞書セット１", L"DicSet1"},
    {L"辞書セット２", L"DicSet2"},
    {L"辞書セット３", L"DicSet3"},
    {L"辞書セット４", L"DicSet4"},
    {L"辞書セット５", L"DicSet5"},
    {L"辞書セット６", L"DicSet6"},
    {L"辞書セット７", L"DicSet7"},
    {L"辞書セット８", L"DicSet8"},
    {L"辞書セット９", L"DicSet9"},
    {L"辞書セット０", L"DicSet0"},
    {L"省入力データ", L"AbbrevData"},
    {L"連想変換辞書", L"AssociationDic"},
    {L"再変換辞書", L"ReconversionDic"},
    {nullptr, nullptr},
};

// Sections of the common store; the second text of each pair is what CPFSection keeps as its
// subkey.
const CPFSectionDef common_sections[] = {
    {L"入力・変換", L"InputConvert"},
    {L"定型文書", L"Templates"},
    {nullptr, nullptr},
};

// Only the terminator row, so Build makes no sections for these stores.
const CPFSectionDef no_sections[] = {{nullptr, nullptr}};

// v34 is the version number every row here carries.
constexpr std::int32_t v34 = 34;
// Flag value given to each unused-dictionary text row.
constexpr std::int32_t unused_list_flags = 4;

// Rows of settings held as text.
constexpr CPFItemDesc text_row(const wchar_t* section, const wchar_t* key,
                               std::int32_t flags = 0) {
    // Text rows carry no choices, only a section, a key, optional flags and the shared version.
    return {section, key, pf_type::text, 0, 0, 0, {}, {}, flags, v34};
}

constexpr CPFItemDesc off_on_row(const wchar_t* section, const wchar_t* key) {
    // Two-way choice whose values 0 and 1 line up with the two labels in order; the numbers 2, 0
    // and 1 are the choice count and the first and last value.
    return {section, key, pf_type::choice, 2, 0, 1, {0, 1}, {L"しない", L"する"}, 0, v34};
}

constexpr CPFItemDesc auto_register_row(const wchar_t* key) {
    // Four-way choice built the same way, with values 0 to 3 matching the four labels, always in
    // the dictionary-set section.
    return {dictionary_set_section, key, pf_type::choice, 4, 0, 3, {0, 1, 2, 3},
            {L"しない", L"する(強)", L"一時", L"する(弱)"}, 0, v34};
}

// Every dictionary_set_section row here is repeated by the manager in each dictionary-set section.
// The empty row ends the table.
const CPFItemDesc profile_rows[] = {
    {L"辞書・学習", L"基本辞書セットNo", pf_type::ranged_number, 0, 0, 9, {}, {}, 0, v34},
    text_row(dictionary_set_section, L"辞書セット名称"),
    text_row(dictionary_set_section, L"ユーザー辞書"),
    text_row(dictionary_set_section, L"システム辞書"),
    text_row(dictionary_set_section, L"不使用辞書", unused_list_flags),
    off_on_row(dictionary_set_section, L"学習"),
    off_on_row(dictionary_set_section, L"英字大小文字区別"),
    off_on_row(dictionary_set_section, L"取り込み単語学習"),
    off_on_row(dictionary_set_section, L"スペース変換候補に追加"),
    auto_register_row(L"自動登録英字複合語"),
    auto_register_row(L"自動登録ひらがな後変換"),
    auto_register_row(L"自動登録カタカナ後変換"),
    auto_register_row(L"自動登録英字後変換"),
    auto_register_row(L"自動登録未登録語"),
    auto_register_row(L"自動登録複合語"),
    auto_register_row(L"自動登録細切れ"),
    auto_register_row(L"自動登録文節区切り"),
    {dictionary_set_section, L"ＡＩ学習", pf_type::choice, 3, 0, 2, {0, 1, 2},
     {L"しない", L"する(簡易)", L"する(詳細)"}, 0, v34},
    text_row(L"省入力データ", L"システムデータ"),
    text_row(L"省入力データ", L"不使用辞書", unused_list_flags),
    text_row(L"連想変換辞書", L"辞書"),
    text_row(L"連想変換辞書", L"不使用辞書", unused_list_flags),
    text_row(L"再変換辞書", L"辞書"),
    text_row(L"再変換辞書", L"不使用辞書", unused_list_flags),
    {},
};

// Values are listed as 1 then 0, matching the label order, so the first label stores 1.
const CPFItemDesc common_rows[] = {
    {L"入力・変換", L"保護モードプロセスと学習内容を共有する", pf_type::choice, 2, 0, 1, {1, 0},
     {L"する", L"しない"}, 0, v34},
    text_row(L"定型文書", L"文書"),
    text_row(L"定型文書", L"不使用辞書", unused_list_flags),
    {},
};

// One empty terminator row, so Build adds no items.
const CPFItemDesc no_rows[] = {{}};

}  // namespace

// Built once on first call and shared afterwards.
const std::vector<std::wstring>& DictionarySetSections() {
    static const std::vector<std::wstring> sections = TenNames(dictionary_set_section);
    return sections;
}

// Local, style and any other store get the empty section table.
const CPFSectionDef* SectionTable(pf_store store) {
    switch (store) {
    case pf_store::profile:
        return profile_sections;
    case pf_store::common:
        return common_sections;
    default:
        return no_sections;
    }
}

const CPFItemDesc* DescriptorTable(pf_store store) {
    switch (store) {
    case pf_store::profile:
        return profile_rows;
    case pf_store::common:
        return common_rows;
    default:
        return no_rows;
    }
}

const std::vector<CPFSeriesDef>& SeriesDefinitions() {
    // The unused-dictionary names are computed once and shared by the five unused-list rows; the
    // whole vector is built on first call.
    static const std::vector<CPFSeriesDef> rows = [] {
        const std::vector<std::wstring> unused = UnusedDictionaryNames();
        return std::vector<CPFSeriesDef>{
            {dictionary_set_section, L"システム辞書", SystemDictionaryNames(), pf_class::dictionary},
            {dictionary_set_section, L"不使用辞書", unused, pf_class::plain},
            {L"省入力データ", L"システムデータ", NumberedNames(L"システムデータ", 30),
             pf_class::dictionary},
            {L"省入力データ", L"不使用辞書", unused, pf_class::plain},
            {L"文字パレット", L"特殊記号表", AsciiNumberedNames(L"特殊記号表", 30), pf_class::series},
            {L"お気に入り文書", L"追加文書", TenNames(L"追加文書"), pf_class::series},
            {L"モード連動", L"辞書", TenNames(L"辞書"), pf_class::series},
            {L"定型文書", L"文書", TenNames(L"文書"), pf_class::dictionary},
            {L"定型文書", L"不使用辞書", unused, pf_class::plain},
            {L"和英自動モード変更", L"英字文字列", NumberedNames(L"英字文字列", 50), pf_class::series},
            {L"連想変換辞書", L"辞書", TenNames(L"辞書"), pf_class::dictionary},
            {L"連想変換辞書", L"不使用辞書", unused, pf_class::plain},
            {L"0番候補", L"候補種類", NumberedNames(L"候補種類", 16), pf_class::series},
            {L"再変換辞書", L"辞書", TenNames(L"辞書"), pf_class::dictionary},
            {L"再変換辞書", L"不使用辞書", unused, pf_class::plain},
        };
    }();
    return rows;
}

// Linear search with exact, case-sensitive comparison of section and key; the first matching row
// wins.
const CPFSeriesDef* FindSeriesDef(const std::wstring& section, const std::wstring& key) {
    for (const CPFSeriesDef& row : SeriesDefinitions()) {
        if (row.section == section && row.key == key) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace velm::profile
