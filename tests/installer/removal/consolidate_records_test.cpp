/*
 * Tests ConsolidateProductRecords, which merges the records that share a ProductID into one record
 * under a new eight-character key and leaves single records alone. ProductIDs are compared with
 * letter case, so "P" and "p" form separate groups. Each test writes record keys under dus_path,
 * consolidates, and then reloads with LoadProductRecords to check what is stored. The record with
 * the greatest date wins its group, and an unknown date beats any real one. The other records are
 * merged into the winner one after another. A failed write, a failed merge or a broken listing
 * returns false, and the group's keys stay as they were.
 */
#include "product_record_store.h"

#include "record_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

namespace {

using namespace removal_test;
using velm::test::key_exists;
using velm::test::subkey_names;
using velm::test::write_dword;
using velm::test::write_raw;
using velm::test::write_string;

class Consolidation : public DusKey {};

// Reads the stored records again. A failed listing is recorded as a test failure, but the partial
// list is still returned.
ProductRecordList reload() {
    ProductRecordList list;
    EXPECT_TRUE(LoadProductRecords(list));
    return list;
}

// Finds the first record whose ProductID equals id exactly, with letter case counting, and returns
// nullptr when there is none.
const ProductRecord* by_id(const ProductRecordList& list, const std::wstring& id) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const ProductRecord& r) { return r.productId == id; });
    return found == list.end() ? nullptr : &*found;
}

TEST_F(Consolidation, MergesEqualIdsUnderANewKeyAndLeavesOthers) {
    // a1, a3 and a4 share "P". a2's "p" forms a group of its own.
    write_record(L"a1", L"P", L"first", L"2020/05/01", {L"3,a.dic,DIC,1", L"6,x.drt,DRT"});
    write_multi(L"a1", L"OrvaneOnlineUpdate", std::wstring(L"u1\0\0", 4));
    write_record(L"a2", L"p", L"other case", L"2020/05/01", {L"3,z.dic,DIC"});
    write_record(L"a3", L"P", L"second", L"2021/01/01", {L"3,A.DIC,DIC", L"7,b.dar,DAR,2"});
    write_multi(L"a3", L"OrvaneOnlineUpdate", std::wstring(L"U1\0u2\0\0", 7));
    write_record(L"a4", L"P", L"third", L"2020/12/31", {L"3,c.dic,DIC"});

    ProductRecordList list;
    ASSERT_TRUE(ConsolidateProductRecords(list));
    const std::vector<std::wstring> keys = subkey_names(HKEY_LOCAL_MACHINE, dus_path);
    // Two keys remain: a2 untouched and the merged record under its new name. a1, a3 and a4 are
    // gone.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, record_path(L"a2")));

    const ProductRecordList after = reload();
    const ProductRecord* merged = by_id(after, L"P");
    ASSERT_NE(merged, nullptr);
    // Eight characters is the length NewRecordKeyName gives. The original keys are two characters
    // long.
    EXPECT_EQ(merged->keyName.size(), 8u);
    // a3 has the greatest date and wins: a1 is merged into it, then a4. The name is the
    // one merged last, the date the winner's.
    EXPECT_EQ(merged->productName, L"third");
    EXPECT_EQ(merged->date, L"2021/01/01");
    // a1's u1 matches a3's U1 when letter case is ignored, so it is not added a second time, and
    // the winner's spelling stays.
    EXPECT_EQ(OnlineUpdateNames(*merged), (std::vector<std::wstring>{L"U1", L"u2"}));
    // Trace: a3's A.DIC has number 0 and takes a1's number 1 while keeping a3's spelling. x.drt
    // from a1 and then c.dic from a4 are appended. Regrouping by kind then orders DIC (1), DAR (2)
    // and DRT (5).
    EXPECT_EQ(merged->items, (ProductItems{{3, L"A.DIC", 1, 1}, {3, L"c.dic", 1, 0},
                                           {7, L"b.dar", 2, 2}, {6, L"x.drt", 5, 0}}));
    const ProductRecord* other = by_id(after, L"p");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->productName, L"other case");
}

// An empty string inside the online-update block ends nothing: the names after it are
// the product's too, and removal needs every one of them.
TEST_F(Consolidation, OnlineUpdateNamesAfterAnEmptyStringSurvive) {
    write_record(L"e1", L"S", L"s1", L"2020/01/01", {L"3,a.dic,DIC"});
    write_multi(L"e1", L"OrvaneOnlineUpdate", std::wstring(L"one\0\0two\0\0", 10));
    write_record(L"e2", L"S", L"s2", L"2021/01/01", {L"3,b.dic,DIC"});
    write_multi(L"e2", L"OrvaneOnlineUpdate", std::wstring(L"three\0\0four\0\0", 13));
    ProductRecordList list;
    ASSERT_TRUE(ConsolidateProductRecords(list));
    const ProductRecordList after = reload();
    ASSERT_EQ(after.size(), 1u);
    // The winner e2's names come first and e1's follow, with neither block cut short at its inner
    // empty string.
    EXPECT_EQ(OnlineUpdateNames(after[0]),
              (std::vector<std::wstring>{L"three", L"four", L"one", L"two"}));
}

TEST_F(Consolidation, AnUnknownDateWinsItsGroup) {
    write_record(L"b1", L"Q", L"dated", L"2099/12/31", {L"3,a.dic,DIC"});
    // The empty date reads back as the unknown-date text, and that record beats even 2099/12/31.
    write_record(L"b2", L"Q", L"undated", L"", {L"3,b.dic,DIC"});
    ProductRecordList list;
    ASSERT_TRUE(ConsolidateProductRecords(list));
    const ProductRecordList after = reload();
    ASSERT_EQ(after.size(), 1u);
    // The date is the winner b2's. The name is b1's, because b1 is the record merged into it.
    EXPECT_EQ(after[0].date, L"<不明>");
    EXPECT_EQ(after[0].productName, L"dated");
    EXPECT_EQ(after[0].items.size(), 2u);
}

TEST_F(Consolidation, AFailedWriteOfTheWinnerKeepsTheGroupsRecords) {
    // Records without items are readable, but a merged record without items cannot be
    // written: the group's records must survive that.
    write_record(L"c1", L"R", L"r1", L"2020/01/01", {});
    write_record(L"c2", L"R", L"r2", L"2020/02/01", {});
    write_record(L"c3", L"S", L"s", L"2020/02/01", {L"3,s.dic,DIC"});
    ProductRecordList list;
    EXPECT_FALSE(ConsolidateProductRecords(list));
    // c3 is alone in group S, and the failed R group leaves c1 and c2 in place beside it.
    EXPECT_EQ(subkey_names(HKEY_LOCAL_MACHINE, dus_path),
              (std::vector<std::wstring>{L"c1", L"c2", L"c3"}));
}

TEST_F(Consolidation, AFailedMergeEndsItWithoutTouchingTheGroup) {
    write_record(L"d1", L"T", L"t1", L"2020/01/01", {L"3,a.dic,DIC"});
    // d2 loses to d1 on its date and is merged into it: its empty name fails the merge.
    write_record(L"d2", L"T", L"", L"2019/02/01", {L"3,b.dic,DIC"});
    write_record(L"d3", L"T", L"t3", L"2020/01/01", {L"3,c.dic,DIC"});
    ProductRecordList list;
    EXPECT_FALSE(ConsolidateProductRecords(list));
    // All three original keys remain, and no merged key is left behind.
    EXPECT_EQ(subkey_names(HKEY_LOCAL_MACHINE, dus_path),
              (std::vector<std::wstring>{L"d1", L"d2", L"d3"}));
}

TEST_F(Consolidation, ABrokenListingChangesNothing) {
    write_record(L"e1", L"U", L"u", L"2020/01/01", {L"3,a.dic,DIC"});
    write_record(L"e2", L"U", L"u", L"2020/01/01", {L"3,b.dic,DIC"});
    // A nine-character key name makes the listing fail, so the U group is never merged.
    write_record(L"e3456789x", L"U", L"u", L"2020/01/01", {L"3,c.dic,DIC"});
    ProductRecordList list;
    EXPECT_FALSE(ConsolidateProductRecords(list));
    EXPECT_EQ(subkey_names(HKEY_LOCAL_MACHINE, dus_path).size(), 3u);
}

// Malformed values of every kind a record holds, drawn from a fixed seed. Whatever the
// registry holds, loading and consolidating end with an answer, and every product that
// listed before still lists afterwards with all of its files.
std::vector<uint8_t> random_bytes(std::mt19937& rng, std::size_t max) {
    // The length is uniform in 0..max inclusive, so empty buffers occur. Each byte is the low
    // eight bits of one draw.
    std::vector<uint8_t> bytes(std::uniform_int_distribution<std::size_t>(0, max)(rng));
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(rng());
    }
    return bytes;
}

// Joins zero to five fields with commas. The pieces mix valid locations, kinds and names with
// empty, negative, lower-case, blank and oversized ones, and zero fields gives an empty string.
std::wstring random_item_text(std::mt19937& rng) {
    static const wchar_t* const pieces[] = {L"0", L"3", L"8", L"9", L"-1", L"x", L"", L"a.dic",
                                            L"B.DIC", L"DIC", L"DAR", L"DRT", L"dic", L"1",
                                            L"4", L"99999999999", L" "};
    std::wstring text;
    const int fields = std::uniform_int_distribution<int>(0, 5)(rng);
    for (int f = 0; f < fields; ++f) {
        if (f > 0) {
            text += L',';
        }
        text += pieces[rng() % std::size(pieces)];
    }
    return text;
}

void write_random_value(std::mt19937& rng, const std::wstring& key, const std::wstring& name) {
    // REG_SZ is listed three times, so string types come up in three draws of seven.
    const DWORD types[] = {REG_SZ, REG_SZ, REG_SZ, REG_MULTI_SZ, REG_DWORD, REG_BINARY,
                           REG_EXPAND_SZ};
    const DWORD type = types[rng() % std::size(types)];
    // One write in four stores up to 1200 raw random bytes under the drawn type, whatever the
    // value's name.
    if (rng() % 4 == 0) {
        write_raw(HKEY_LOCAL_MACHINE, key, name, type, random_bytes(rng, 1200));
    } else if (name.rfind(L"Data", 0) == 0) {
        write_string(HKEY_LOCAL_MACHINE, key, name, random_item_text(rng));
    } else if (type == REG_DWORD) {
        write_dword(HKEY_LOCAL_MACHINE, key, name, rng());
    } else {
        // A run of 0 to 600 'n' characters, long enough at times to overflow the readers' buffers.
        write_string(HKEY_LOCAL_MACHINE, key, name,
                     std::wstring(std::uniform_int_distribution<int>(0, 600)(rng), L'n'));
    }
}

// Keys each file by location, upper-cased name and kind, leaving out the number. A merge that
// changes a file's number or letter case therefore still counts the file as kept. Every listed
// product gets an entry, even one without items.
std::map<std::wstring, std::set<std::wstring>> files_by_product(const ProductRecordList& list) {
    std::map<std::wstring, std::set<std::wstring>> files;
    for (const ProductRecord& r : list) {
        auto& set = files[r.productId];
        for (const ProductItem& i : r.items) {
            std::wstring name = i.fileName;
            CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
            set.insert(std::to_wstring(i.location) + L"," + name + L"," +
                       std::to_wstring(i.kind));
        }
    }
    return files;
}

TEST_F(Consolidation, SeededRunOverMalformedRecords) {
    // A fixed seed makes the rounds repeat from run to run, so a failing round can be found again
    // by its number.
    std::mt19937 rng(20240607);
    // "A" and "a" are distinct ids and "B" is a third, so groups of two or more form often among
    // up to six records.
    const wchar_t* const ids[] = {L"A", L"a", L"B"};
    const wchar_t* const names[] = {L"ProductID", L"ProductName", L"Date",
                                    L"OrvaneOnlineUpdate", L"Data1", L"Data2", L"Data3"};
    int merged_rounds = 0;
    for (int round = 0; round < 80; ++round) {
        velm::test::delete_key_tree(HKEY_LOCAL_MACHINE, dus_path);
        const int records = std::uniform_int_distribution<int>(1, 6)(rng);
        for (int r = 0; r < records; ++r) {
            // Every record holds the shared a.dic and its own r<index>.dar. Two draws in three
            // give a date from 2020/01/01 to 2020/09/01, and the rest give none.
            const std::wstring key = L"k" + std::to_wstring(r);
            // Mostly sound records with some values spoiled, so that groups form.
            write_record(key, ids[rng() % 3], L"name" + std::to_wstring(r),
                         rng() % 3 ? L"2020/0" + std::to_wstring(1 + rng() % 9) + L"/01" : L"",
                         {L"3,a.dic,DIC", L"7,r" + std::to_wstring(r) + L".dar,DAR,1"});
            // Zero to three of the record's values, under any of the seven names, are then
            // overwritten with malformed data.
            const int spoiled = std::uniform_int_distribution<int>(0, 3)(rng);
            for (int s = 0; s < spoiled; ++s) {
                write_random_value(rng, record_path(key), names[rng() % std::size(names)]);
            }
        }
        ProductRecordList before;
        const bool listed = LoadProductRecords(before);
        // Key names k0 to k5 are short enough that listing must succeed. Spoiled records only drop
        // out of the list or lose items.
        ASSERT_TRUE(listed) << "round " << round;
        ProductRecordList list;
        const bool consolidated = ConsolidateProductRecords(list);
        const ProductRecordList after = reload();
        const auto files_before = files_by_product(before);
        const auto files_after = files_by_product(after);
        // This check holds whether or not consolidation succeeded, so a failure must also keep
        // every product and file.
        for (const auto& [id, files] : files_before) {
            ASSERT_TRUE(files_after.count(id)) << "round " << round;
            for (const std::wstring& file : files) {
                EXPECT_TRUE(files_after.at(id).count(file)) << "round " << round;
            }
        }
        if (consolidated) {
            // On success each distinct ProductID lists exactly once.
            EXPECT_EQ(after.size(), files_before.size()) << "round " << round;
            // A round counts as merged only when the number of records actually dropped.
            merged_rounds += after.size() < before.size() ? 1 : 0;
        }
    }
    // The run must have merged real groups, or it proves nothing about merging.
    EXPECT_GT(merged_rounds, 10);
}

}  // namespace
