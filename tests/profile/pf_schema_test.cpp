/*
 * Checks the static schema without writing to the registry. It covers the element-name lists of
 * the series, the series definitions with their item classes, the sections and items each store's
 * CPFManager holds, and how a location string maps to a store. All checks go through lookups
 * (FindSeriesDef, FindSection, FindItem, StoreOfLocation) whose tables are built by the library.
 */
#include "velm/profile/element_names.h"
#include "velm/profile/pf_manager.h"
#include "velm/profile/pf_schema.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace velm::profile;

// The system dictionary names use full-width digits. The tenth is spelled with ０ rather than １０,
// and numbering then continues from １１ to ２０.
TEST(ProfileSchema, ElementNamesAsVelmSpellsThem) {
    EXPECT_EQ(SystemDictionaryNames(),
              (std::vector<std::wstring>{
                  L"システム辞書１", L"システム辞書２", L"システム辞書３", L"システム辞書４",
                  L"システム辞書５", L"システム辞書６", L"システム辞書７", L"システム辞書８",
                  L"システム辞書９", L"システム辞書０", L"システム辞書１１", L"システム辞書１２",
                  L"システム辞書１３", L"システム辞書１４", L"システム辞書１５",
                  L"システム辞書１６", L"システム辞書１７", L"システム辞書１８",
                  L"システム辞書１９", L"システム辞書２０"}));
    // Unlike the system list, the thirty unused names spell the tenth as １０.
    const std::vector<std::wstring>& unused = UnusedDictionaryNames();
    ASSERT_EQ(unused.size(), 30u);
    EXPECT_EQ(unused[0], L"不使用辞書１");
    EXPECT_EQ(unused[9], L"不使用辞書１０");
    EXPECT_EQ(unused[29], L"不使用辞書３０");

    struct row {
        const wchar_t* section;
        const wchar_t* key;
        std::size_t count;
        const wchar_t* tenth;
        const wchar_t* last;
        int itemClass;
    };
    // Each row gives a section, a key prefix, the element count, the tenth and last names, and the
    // item class. In the ten-element lists the tenth name is also the last and ends in ０, and the
    // palette list uses ASCII digits.
    const row rows[] = {
        {L"辞書セット", L"システム辞書", 20, L"システム辞書０", L"システム辞書２０", 2},
        {L"省入力データ", L"システムデータ", 30, L"システムデータ１０", L"システムデータ３０", 2},
        {L"文字パレット", L"特殊記号表", 30, L"特殊記号表10", L"特殊記号表30", 1},
        {L"お気に入り文書", L"追加文書", 10, L"追加文書０", L"追加文書０", 1},
        {L"モード連動", L"辞書", 10, L"辞書０", L"辞書０", 1},
        {L"定型文書", L"文書", 10, L"文書０", L"文書０", 2},
        {L"和英自動モード変更", L"英字文字列", 50, L"英字文字列１０", L"英字文字列５０", 1},
        {L"連想変換辞書", L"辞書", 10, L"辞書０", L"辞書０", 2},
        {L"0番候補", L"候補種類", 16, L"候補種類１０", L"候補種類１６", 1},
        {L"再変換辞書", L"辞書", 10, L"辞書０", L"辞書０", 2},
        {L"再変換辞書", L"不使用辞書", 30, L"不使用辞書１０", L"不使用辞書３０", 0},
    };
    // The table holds 15 definitions, and 11 are checked here by name.
    EXPECT_EQ(SeriesDefinitions().size(), 15u);
    for (const row& r : rows) {
        const CPFSeriesDef* def = FindSeriesDef(r.section, r.key);
        // The key is streamed as a pointer, so a failure shows its address, not its text.
        ASSERT_NE(def, nullptr) << static_cast<const void*>(r.key);
        EXPECT_EQ(def->elementNames.size(), r.count);
        EXPECT_EQ(def->elementNames[9], r.tenth);
        EXPECT_EQ(def->elementNames.back(), r.last);
        EXPECT_EQ(def->itemClass, r.itemClass);
    }
}

// The profile store keeps its sections in table order, each with its own subkey. A list's base
// name such as 辞書セット is not a section.
TEST(ProfileSchema, StoresHoldTheirSectionsAndItemsOfTheRightClass) {
    CPFManager& profile = CPFManager::Of(pf_store::profile);
    const CPFSection* set4 = profile.FindSection(L"辞書セット４");
    ASSERT_NE(set4, nullptr);
    EXPECT_EQ(set4->subkey(), L"DicSet4");
    EXPECT_EQ(profile.FindSection(L"辞書セット０")->subkey(), L"DicSet0");
    EXPECT_EQ(profile.FindSection(L"省入力データ")->subkey(), L"AbbrevData");
    EXPECT_EQ(profile.FindSection(L"辞書・学習")->subkey(), L"DicLearning");
    EXPECT_EQ(profile.FindSection(L"辞書セット"), nullptr);
    // The sections stand in table order, each once, and the count is theirs.
    const std::vector<std::wstring> profile_sections = {
        L"辞書・学習",   L"辞書セット１", L"辞書セット２", L"辞書セット３", L"辞書セット４",
        L"辞書セット５", L"辞書セット６", L"辞書セット７", L"辞書セット８", L"辞書セット９",
        L"辞書セット０", L"省入力データ", L"連想変換辞書", L"再変換辞書"};
    std::vector<std::wstring> listed;
    for (const auto& section : profile.sections()) {
        listed.push_back(section->name());
    }
    EXPECT_EQ(listed, profile_sections);
    EXPECT_EQ(profile.sectionCount(), profile_sections.size());

    struct row {
        const wchar_t* section;
        const wchar_t* key;
        int itemClass;
    };
    // Elements of dictionary lists have class 2. The other items, including unused dictionaries,
    // learning settings and names, have class 0.
    const row present[] = {
        {L"辞書セット１", L"システム辞書１", 2},   {L"辞書セット０", L"システム辞書２０", 2},
        {L"辞書セット９", L"不使用辞書３０", 0},   {L"辞書セット５", L"学習", 0},
        {L"辞書セット５", L"ＡＩ学習", 0},          {L"辞書セット２", L"辞書セット名称", 0},
        {L"省入力データ", L"システムデータ３０", 2}, {L"連想変換辞書", L"辞書０", 2},
        {L"再変換辞書", L"不使用辞書１", 0},        {L"辞書・学習", L"基本辞書セットNo", 0},
    };
    for (const row& r : present) {
        const CPFItem* item = profile.FindItem(r.section, r.key);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetClass(), r.itemClass);
        EXPECT_EQ(item->name(), r.key);
    }
    // A list stands only as its elements; a key is found by its exact name.
    EXPECT_EQ(profile.FindItem(L"辞書セット１", L"システム辞書"), nullptr);
    // This fails because the tenth element is spelled with ０, not １０.
    EXPECT_EQ(profile.FindItem(L"辞書セット１", L"システム辞書１０"), nullptr);
    // An ASCII digit does not match the full-width one.
    EXPECT_EQ(profile.FindItem(L"辞書セット１", L"システム辞書1"), nullptr);

    CPFManager& common = CPFManager::Of(pf_store::common);
    EXPECT_NE(common.FindItem(L"入力・変換", L"保護モードプロセスと学習内容を共有する"), nullptr);
    EXPECT_EQ(common.FindItem(L"定型文書", L"文書１")->GetClass(), 2);
    // The local store is recognized as a location but has no sections.
    EXPECT_EQ(CPFManager::Of(pf_store::local).sectionCount(), 0u);
}

// Store names and hive prefixes match without letter case, and trailing components such as Default
// are allowed. LocalStuff maps to local, so that component need not equal a store name exactly. A
// missing version component, the HKEY_USERS hive, a changed product folder, a bare name and an
// empty string give no store.
TEST(ProfileLocations, StoreOfALocation) {
    struct row {
        const wchar_t* location;
        std::optional<pf_store> store;
    };
    const row rows[] = {
        {L"HKEY_CURRENT_USER\\Software\\Orvane\\VELM\\34.0\\Common", pf_store::common},
        {L"hkey_local_machine\\software\\orvane\\velm\\28.0\\PROFILE\\Default", pf_store::profile},
        {L"HKEY_CURRENT_USER\\Software\\Orvane\\VELM\\x\\LocalStuff", pf_store::local},
        {L"HKEY_CURRENT_USER\\Software\\Orvane\\VELM\\34.0\\Style", pf_store::style},
        {L"HKEY_CURRENT_USER\\Software\\Orvane\\VELM\\34.0\\Other", std::nullopt},
        {L"HKEY_CURRENT_USER\\Software\\Orvane\\VELM\\Common", std::nullopt},
        {L"HKEY_USERS\\Software\\Orvane\\VELM\\34.0\\Common", std::nullopt},
        {L"HKEY_CURRENT_USER\\Software\\Orvane\\Velm34\\34.0\\Common", std::nullopt},
        {L"Common", std::nullopt},
        {L"", std::nullopt},
    };
    for (const row& r : rows) {
        EXPECT_EQ(StoreOfLocation(r.location), r.store);
    }
    // Hive paths and a bare name such as Default count as registry locations. A drive path or a
    // name ending in .ini does not.
    EXPECT_TRUE(IsRegistryLocation(L"HKEY_CURRENT_USER\\x.y"));
    EXPECT_TRUE(IsRegistryLocation(L"Default"));
    EXPECT_FALSE(IsRegistryLocation(L"C:\\velm\\setup.ini"));
    EXPECT_FALSE(IsRegistryLocation(L"profile.ini"));
}

}  // namespace
