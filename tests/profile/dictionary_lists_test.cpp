/*
 * Exercises RemoveFromProfiles on the profile lists under every version key that has a Profile
 * key: each numbered profile's dictionary sets, AbbrevData and AssociationDic, plus the Common
 * Templates. An item matches an entry only when location number, kind and file name, compared
 * without case, all agree. Matched entries are removed and the list is renumbered from １ with no
 * gaps, carrying each kept value's raw bytes. A list with no match is left as it was. A missing
 * profile name or a broken version listing makes the call return false, and what was already done
 * stays done.
 */
#include "velm/profile/dictionary_storage.h"

#include "velm_registry_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace velm::profile;
using namespace profile_test;
using velm::test::key_exists;
using velm::test::read_string;
using velm::test::value_names;
using velm::test::read_raw;
using velm::test::write_dword;
using velm::test::write_raw;
using velm::test::write_string;

const std::wstring profiles = v34 + L"\\Profile";
const std::wstring default_profile = profiles + L"\\Default";
const std::wstring set1 = default_profile + L"\\DicSet1";

// Each text is location, file, kind and an optional number. value() throws on text that cannot be
// parsed, which fails the test.
ProductItems items(std::initializer_list<const wchar_t*> texts) {
    ProductItems list;
    for (const wchar_t* text : texts) {
        list.push_back(ParseProductItem(text).value());
    }
    return list;
}

// Declares one profile named Default, which becomes the profile key visited under that version.
void one_profile(HKEY hive, const std::wstring& version_key = v34) {
    write_dword(hive, version_key + L"\\Profile", L"Number", 1);
    write_string(hive, version_key + L"\\Profile", L"File0", L"Default");
}

// The values of a key as name -> text, for comparing whole lists.
std::map<std::wstring, std::wstring> texts_of(HKEY hive, const std::wstring& key) {
    std::map<std::wstring, std::wstring> texts;
    for (const std::wstring& name : value_names(hive, key)) {
        // A non-text value shows as "<not text>", so a DWORD that survives still counts in
        // comparisons.
        texts[name] = read_string(hive, key, name).value_or(L"<not text>");
    }
    return texts;
}

class DictionaryLists : public VelmRegistry {};

TEST_F(DictionaryLists, TheProductsEntryGoesAndTheGapCloses) {
    // The same removal must work in both hives.
    for (const HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        one_profile(hive);
        write_string(hive, set1, L"システム辞書１", L"title x,3,X.DIC");
        write_string(hive, set1, L"システム辞書２", L"title y,3,Y.DIC,more");
        write_string(hive, set1, L"システム辞書３", L"title z,3,Z.DIC");
        // y.dic matches Y.DIC without case, even though the stored entry has an extra ",more".
        // Z.DIC then moves up to ２ and ３ disappears.
        ASSERT_TRUE(RemoveFromProfiles(hive, items({L"3,y.dic,DIC"})));
        EXPECT_EQ(texts_of(hive, set1),
                  (std::map<std::wstring, std::wstring>{{L"システム辞書１", L"title x,3,X.DIC"},
                                                        {L"システム辞書２", L"title z,3,Z.DIC"}}));
    }
}

// Copies the string's raw bytes, embedded nulls included, for a REG_SZ value.
std::vector<uint8_t> bytes_of(const std::wstring& units) {
    const auto* p = reinterpret_cast<const uint8_t*>(units.data());
    return std::vector<uint8_t>(p, p + units.size() * sizeof(wchar_t));
}

// Entries that move up keep every stored byte, what follows an embedded null character
// included.
TEST_F(DictionaryLists, MovedEntriesKeepTheirWholeData) {
    one_profile(HKEY_CURRENT_USER);
    // A length of 16 takes in the literal's own terminator, so two nulls follow "tail".
    const std::vector<uint8_t> embedded = bytes_of(std::wstring(L"t,3,Z.DIC\0tail\0", 16));
    const std::vector<uint8_t> unused = bytes_of(std::wstring(L"u.dic\0more\0", 11));
    write_string(HKEY_CURRENT_USER, set1, L"システム辞書１", L"t,3,Y.DIC");
    write_raw(HKEY_CURRENT_USER, set1, L"システム辞書２", REG_SZ, embedded);
    write_string(HKEY_CURRENT_USER, set1, L"システム辞書３", L"t,3,W.DIC");
    write_string(HKEY_CURRENT_USER, set1, L"不使用辞書１", L"y.dic");
    write_raw(HKEY_CURRENT_USER, set1, L"不使用辞書２", REG_SZ, unused);
    // Captured first, so the moved entry is compared with exactly the bytes that were stored.
    const auto plain = read_raw(HKEY_CURRENT_USER, set1, L"システム辞書３");

    // Because the item has number 1, the unused entry y.dic matches too, so both lists lose one
    // entry and move up.
    ASSERT_TRUE(RemoveFromProfiles(HKEY_CURRENT_USER, items({L"3,y.dic,DIC,1"})));
    EXPECT_EQ(read_raw(HKEY_CURRENT_USER, set1, L"システム辞書１"), embedded);
    EXPECT_EQ(read_raw(HKEY_CURRENT_USER, set1, L"システム辞書２"), plain);
    EXPECT_EQ(read_raw(HKEY_CURRENT_USER, set1, L"システム辞書３"), std::nullopt);
    EXPECT_EQ(read_raw(HKEY_CURRENT_USER, set1, L"不使用辞書１"), unused);
    EXPECT_EQ(read_raw(HKEY_CURRENT_USER, set1, L"不使用辞書２"), std::nullopt);
}

TEST_F(DictionaryLists, AnUnparsableEntryGoesOnlyWhenTheListChanges) {
    one_profile(HKEY_CURRENT_USER);
    write_string(HKEY_CURRENT_USER, set1, L"システム辞書１", L"t,3,X.DIC");
    write_string(HKEY_CURRENT_USER, set1, L"システム辞書２", L"t,3,Y.DIC");
    // The text has no comma, so it cannot be parsed.
    write_string(HKEY_CURRENT_USER, set1, L"システム辞書３", L"no comma");
    write_dword(HKEY_CURRENT_USER, set1, L"システム辞書１１", 5);
    const auto before = texts_of(HKEY_CURRENT_USER, set1);

    // Another location, another kind, another name: nothing of the product is listed.
    ASSERT_TRUE(RemoveFromProfiles(HKEY_CURRENT_USER,
                                   items({L"4,y.dic,DIC", L"3,y.dic,DAR", L"3,w.dic,DIC"})));
    // With no match there is no rewrite, so the unparsable text and the DWORD under １１ both stay.
    EXPECT_EQ(texts_of(HKEY_CURRENT_USER, set1), before);

    // Y.dic matches Y.DIC. The rewrite then carries over only parsable text entries, so both odd
    // values go.
    ASSERT_TRUE(RemoveFromProfiles(HKEY_CURRENT_USER, items({L"3,Y.dic,DIC"})));
    EXPECT_EQ(texts_of(HKEY_CURRENT_USER, set1),
              (std::map<std::wstring, std::wstring>{{L"システム辞書１", L"t,3,X.DIC"}}));
}

TEST_F(DictionaryLists, EveryListOfEveryProfileAndTheTemplates) {
    write_dword(HKEY_CURRENT_USER, profiles, L"Number", 2);
    write_string(HKEY_CURRENT_USER, profiles, L"File0", L"Default");
    write_string(HKEY_CURRENT_USER, profiles, L"File1", L"Second");
    const std::wstring second = profiles + L"\\Second";
    write_string(HKEY_CURRENT_USER, default_profile + L"\\DicSet0", L"システム辞書２０", L"t,3,a.dic");
    write_string(HKEY_CURRENT_USER, default_profile + L"\\DicSet0", L"システム辞書１９", L"t,3,b.dic");
    write_string(HKEY_CURRENT_USER, second + L"\\DicSet5", L"システム辞書１", L"t,3,a.dic");
    write_string(HKEY_CURRENT_USER, second + L"\\DicSet5", L"不使用辞書１", L"a.dic");
    write_string(HKEY_CURRENT_USER, second + L"\\DicSet5", L"不使用辞書２", L"b.dic");
    write_string(HKEY_CURRENT_USER, second + L"\\AbbrevData", L"システムデータ３０", L"t,7,r.dar");
    write_string(HKEY_CURRENT_USER, second + L"\\AssociationDic", L"辞書０", L"t,3,s.dsy");
    const std::wstring templates = v34 + L"\\Common\\Templates";
    write_string(HKEY_CURRENT_USER, templates, L"文書１", L"3,k.des,x");
    write_string(HKEY_CURRENT_USER, templates, L"文書２", L"3,t.des,x");
    // No DicSet4 anywhere: the other sets are still done.
    ASSERT_TRUE(RemoveFromProfiles(HKEY_CURRENT_USER,
                                   items({L"3,a.dic,DIC,1", L"7,r.dar,DAR", L"3,s.dsy,DSY",
                                          L"3,t.des,DES"})));
    // Renumbering starts at １: b.dic, stored at １９, ends up first once the a.dic at ２０ is gone.
    EXPECT_EQ(texts_of(HKEY_CURRENT_USER, default_profile + L"\\DicSet0"),
              (std::map<std::wstring, std::wstring>{{L"システム辞書１", L"t,3,b.dic"}}));
    // The item has number 1, so a.dic goes from both the system list and the unused list, and
    // b.dic moves up to 不使用辞書１.
    EXPECT_EQ(texts_of(HKEY_CURRENT_USER, second + L"\\DicSet5"),
              (std::map<std::wstring, std::wstring>{{L"不使用辞書１", L"b.dic"}}));
    // The DAR and DSY items match entries in their own lists, and each of those lists loses its
    // only value.
    EXPECT_TRUE(value_names(HKEY_CURRENT_USER, second + L"\\AbbrevData").empty());
    EXPECT_TRUE(value_names(HKEY_CURRENT_USER, second + L"\\AssociationDic").empty());
    // Template entries begin with the location, with no title before it, and t.des matches the DES
    // item.
    EXPECT_EQ(texts_of(HKEY_CURRENT_USER, templates),
              (std::map<std::wstring, std::wstring>{{L"文書１", L"3,k.des,x"}}));
}

// Unused entries hold a bare file name with no location. Only an item with a number is matched
// against them, and then regardless of its location.
TEST_F(DictionaryLists, UnusedEntriesMatchOnlyItemsWithARegistrationNumber) {
    one_profile(HKEY_CURRENT_USER);
    write_string(HKEY_CURRENT_USER, set1, L"不使用辞書１", L"A.DIC");
    write_string(HKEY_CURRENT_USER, set1, L"不使用辞書２", L"b.dic");
    // a.dic has no number, so A.DIC stays, while b.dic has number 1 and is removed even though its
    // location is 4.
    ASSERT_TRUE(RemoveFromProfiles(HKEY_CURRENT_USER, items({L"3,a.dic,DIC", L"4,b.dic,DIC,1"})));
    EXPECT_EQ(texts_of(HKEY_CURRENT_USER, set1),
              (std::map<std::wstring, std::wstring>{{L"不使用辞書１", L"A.DIC"}}));
}

TEST_F(DictionaryLists, AMissingProfileNameFailsAfterTheProfilesBeforeIt) {
    write_dword(HKEY_CURRENT_USER, profiles, L"Number", 2);
    write_string(HKEY_CURRENT_USER, profiles, L"File0", L"Default");
    write_string(HKEY_CURRENT_USER, set1, L"システム辞書１", L"t,3,a.dic");
    write_string(HKEY_CURRENT_USER, set1, L"システム辞書２", L"t,3,b.dic");
    // Number says 2 but File1 is absent: Default is still cleaned first, then the call fails.
    EXPECT_FALSE(RemoveFromProfiles(HKEY_CURRENT_USER, items({L"3,a.dic,DIC"})));
    EXPECT_EQ(texts_of(HKEY_CURRENT_USER, set1),
              (std::map<std::wstring, std::wstring>{{L"システム辞書１", L"t,3,b.dic"}}));
}

// 34.0 has no Profile key written here, so its template stays. 28 has one, with Number 0, so its
// template goes. 20 is not a version key at all.
TEST_F(DictionaryLists, TemplatesOnlyOfVersionsWithProfiles) {
    const std::wstring v28 = L"Software\\Orvane\\VELM\\28";
    write_string(HKEY_CURRENT_USER, v34 + L"\\Common\\Templates", L"文書１", L"3,t.des");
    write_string(HKEY_CURRENT_USER, v28 + L"\\Common\\Templates", L"文書１", L"3,t.des");
    write_dword(HKEY_CURRENT_USER, v28 + L"\\Profile", L"Number", 0);
    // Not version keys: left alone whatever they hold.
    write_string(HKEY_CURRENT_USER, L"Software\\Orvane\\VELM\\20\\Common\\Templates", L"文書１", L"3,t.des");
    write_dword(HKEY_CURRENT_USER, L"Software\\Orvane\\VELM\\20\\Profile", L"Number", 0);
    ASSERT_TRUE(RemoveFromProfiles(HKEY_CURRENT_USER, items({L"3,t.des,DES"})));
    EXPECT_TRUE(value_names(HKEY_CURRENT_USER, v28 + L"\\Common\\Templates").empty());
    EXPECT_EQ(read_string(HKEY_CURRENT_USER, v34 + L"\\Common\\Templates", L"文書１"), L"3,t.des");
    EXPECT_EQ(read_string(HKEY_CURRENT_USER, L"Software\\Orvane\\VELM\\20\\Common\\Templates", L"文書１"),
              L"3,t.des");
}

TEST(VersionKeys, NamesThatAreVersions) {
    struct row {
        const wchar_t* name;
        bool version;
    };
    // The accepted names are two digits from 21 up, either alone or followed by a dot and one more
    // character. So 99.x passes while 34.00, 340 and 20 do not.
    const row rows[] = {{L"34", true},    {L"34.0", true},  {L"21", true},   {L"21.5", true},
                        {L"20", false},   {L"20.0", false}, {L"3", false},   {L"340", false},
                        {L"34.00", false}, {L"34_0", false}, {L"3x", false}, {L"DUS", false},
                        {L"99.x", true},  {L"", false}};
    for (const row& r : rows) {
        EXPECT_EQ(IsVersionKeyName(r.name), r.version) << static_cast<const void*>(r.name);
    }
}

TEST_F(DictionaryLists, AVersionListingThatBreaksOffFails) {
    one_profile(HKEY_CURRENT_USER);
    write_string(HKEY_CURRENT_USER, set1, L"システム辞書１", L"t,3,a.dic");
    EXPECT_EQ(EnumerateVersionKeys(HKEY_CURRENT_USER), (std::vector<std::wstring>{L"34.0"}));
    // A 32-character subkey next to 34.0 makes the listing come back as nullopt, and the removal
    // then fails.
    write_dword(HKEY_CURRENT_USER, velm_key + L"\\" + std::wstring(32, L'k'), L"x", 1);
    EXPECT_EQ(EnumerateVersionKeys(HKEY_CURRENT_USER), std::nullopt);
    EXPECT_FALSE(RemoveFromProfiles(HKEY_CURRENT_USER, items({L"3,a.dic,DIC"})));
    // No VELM key at all: nothing to do.
    velm::test::delete_key_tree(HKEY_CURRENT_USER, velm_key);
    // A missing tree gives an empty listing rather than a failure.
    EXPECT_EQ(EnumerateVersionKeys(HKEY_CURRENT_USER), std::vector<std::wstring>{});
    EXPECT_TRUE(RemoveFromProfiles(HKEY_CURRENT_USER, items({L"3,a.dic,DIC"})));
}

// An entry whose location is not a folder code any item can have still names a file that
// is not the product's: a rewrite keeps it, whatever the number looks like.
TEST_F(DictionaryLists, EntriesWithOddLocationsAreKeptInARewrite) {
    one_profile(HKEY_CURRENT_USER);
    const std::wstring templates = v34 + L"\\Common\\Templates";
    write_string(HKEY_CURRENT_USER, set1, L"システム辞書１", L"t,3,a.dic");
    write_string(HKEY_CURRENT_USER, set1, L"システム辞書２", L"t,99999999999,a.dic");
    write_string(HKEY_CURRENT_USER, set1, L"システム辞書３", L"t,x,a.dic");
    write_string(HKEY_CURRENT_USER, set1, L"システム辞書４", L"t,-3,a.dic");
    // 4294967299 is 2^32 + 3, so reading it into 32 bits would wrongly give 3 and match the item.
    write_string(HKEY_CURRENT_USER, templates, L"文書１", L"4294967299,t.des");
    write_string(HKEY_CURRENT_USER, templates, L"文書２", L"3,t.des");
    ASSERT_TRUE(RemoveFromProfiles(HKEY_CURRENT_USER, items({L"3,a.dic,DIC", L"3,t.des,DES"})));
    // All three odd locations stay and move up once the real a.dic at ３ is gone.
    EXPECT_EQ(texts_of(HKEY_CURRENT_USER, set1),
              (std::map<std::wstring, std::wstring>{{L"システム辞書１", L"t,99999999999,a.dic"},
                                                    {L"システム辞書２", L"t,x,a.dic"},
                                                    {L"システム辞書３", L"t,-3,a.dic"}}));
    EXPECT_EQ(texts_of(HKEY_CURRENT_USER, templates),
              (std::map<std::wstring, std::wstring>{{L"文書１", L"4294967299,t.des"}}));
}

TEST_F(DictionaryLists, EntriesTooLongOrOfAnotherTypeAreNotKeptInARewrite) {
    one_profile(HKEY_CURRENT_USER);
    write_string(HKEY_CURRENT_USER, set1, L"システム辞書１", L"t,3,a.dic");
    // The file name of 520 characters makes this entry unreadable for a rewrite.
    write_string(HKEY_CURRENT_USER, set1, L"システム辞書２", L"t,3," + std::wstring(520, L'x'));
    write_string(HKEY_CURRENT_USER, set1, L"システム辞書３", L"t,3,c.dic");
    ASSERT_TRUE(RemoveFromProfiles(HKEY_CURRENT_USER, items({L"3,a.dic,DIC"})));
    // Both a.dic (matched) and the overlong entry are gone, so c.dic ends up at １.
    EXPECT_EQ(texts_of(HKEY_CURRENT_USER, set1),
              (std::map<std::wstring, std::wstring>{{L"システム辞書１", L"t,3,c.dic"}}));
}

}  // namespace
