/*
 * Tests NormalizeItems, which regroups a record's items by kind and drops repeats, and
 * MergeProductRecord, which folds one record into another. Items are written as
 * "location,file,kind[,number]" text, parsed with velm::profile::ParseProductItem and formatted
 * back with FormatProductItem, so expectations read as the registry stores them. A repeat has the
 * same location, file name (letter case ignored) and kind. A later number 0 also counts as a
 * repeat of an earlier number.
 */
#include "product_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parses one item text. Text that cannot be parsed fails the test and yields a default item, so
// the table still runs to its end.
ProductItem item(const wchar_t* text) {
    auto parsed = velm::profile::ParseProductItem(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(ProductItem{});
}

ProductItems items(std::initializer_list<const wchar_t*> texts) {
    ProductItems list;
    for (const wchar_t* text : texts) {
        list.push_back(item(text));
    }
    return list;
}

std::vector<std::wstring> texts(const ProductItems& list) {
    std::vector<std::wstring> out;
    for (const ProductItem& i : list) {
        // An item that cannot be formatted shows as "?", which no expected row contains.
        out.push_back(velm::profile::FormatProductItem(i).value_or(L"?"));
    }
    return out;
}

// what labels the case in failure output, before holds the texts fed in, and after holds the texts
// expected after normalizing.
struct normalize_row {
    const char* what;
    std::initializer_list<const wchar_t*> before;
    std::vector<std::wstring> after;
};

TEST(NormalizeItems, RegroupsByKindAndDropsRepeats) {
    const normalize_row rows[] = {
        {"kinds in order DIC DAR DSY DES DRT, order kept within a kind",
         {L"6,z.drt,DRT", L"3,b.dic,DIC", L"4,t.des,DES", L"7,r.dar,DAR", L"3,a.dic,DIC",
          L"1,s.dsy,DSY"},
         {L"3,b.dic,DIC", L"3,a.dic,DIC", L"7,r.dar,DAR", L"1,s.dsy,DSY", L"4,t.des,DES",
          L"6,z.drt,DRT"}},
        {"same file and number, letter case ignored",
         {L"3,a.dic,DIC,1", L"3,A.DIC,DIC,1"}, {L"3,a.dic,DIC,1"}},
        {"a later 0 repeats an earlier number", {L"3,a.dic,DIC,1", L"3,a.dic,DIC"},
         {L"3,a.dic,DIC,1"}},
        {"an earlier 0 does not swallow a later number", {L"3,a.dic,DIC", L"3,a.dic,DIC,1"},
         {L"3,a.dic,DIC", L"3,a.dic,DIC,1"}},
        {"different numbers both stay", {L"7,a.dar,DAR,1", L"7,a.dar,DAR,3"},
         {L"7,a.dar,DAR,1", L"7,a.dar,DAR,3"}},
        {"different locations both stay", {L"3,a.dic,DIC", L"4,a.dic,DIC"},
         {L"3,a.dic,DIC", L"4,a.dic,DIC"}},
        {"same name of another kind stays", {L"3,a,DIC", L"3,a,DAR"}, {L"3,a,DIC", L"3,a,DAR"}},
        {"empty", {}, {}},
    };
    for (const normalize_row& row : rows) {
        // Each row starts from a fresh record that holds only the row's items.
        ProductRecord record;
        record.items = items(row.before);
        NormalizeItems(record);
        EXPECT_EQ(texts(record.items), row.after) << row.what;
    }
}

struct merge_row {
    const char* what;
    std::initializer_list<const wchar_t*> target;
    std::initializer_list<const wchar_t*> other;
    std::vector<std::wstring> merged;
};

TEST(MergeProductRecord, ItemTable) {
    const merge_row rows[] = {
        {"missing items appended, then regrouped", {L"6,x.drt,DRT"}, {L"3,a.dic,DIC"},
         {L"3,a.dic,DIC", L"6,x.drt,DRT"}},
        {"a held item takes other's number above 0", {L"3,a.dic,DIC,1"}, {L"3,A.dic,DIC,2"},
         {L"3,a.dic,DIC,2"}},
        {"other's 0 keeps the held number", {L"3,a.dic,DIC,1"}, {L"3,a.dic,DIC"},
         {L"3,a.dic,DIC,1"}},
        {"a different location is another file", {L"3,a.dic,DIC"}, {L"4,a.dic,DIC"},
         {L"3,a.dic,DIC", L"4,a.dic,DIC"}},
        {"nothing to merge", {L"3,a.dic,DIC"}, {}, {L"3,a.dic,DIC"}},
    };
    // The target's name is "old" and other brings "new". Every successful merge must hand over
    // other's name, whatever the items.
    for (const merge_row& row : rows) {
        ProductRecord target;
        target.productName = L"old";
        target.items = items(row.target);
        ProductRecord other;
        other.productName = L"new";
        other.items = items(row.other);
        ASSERT_TRUE(MergeProductRecord(target, other)) << row.what;
        EXPECT_EQ(texts(target.items), row.merged) << row.what;
        EXPECT_EQ(target.productName, L"new") << row.what;
    }
}

TEST(MergeProductRecord, OnlineUpdateNamesAddedOnceWithoutLetterCase) {
    ProductRecord target;
    target.productName = L"a";
    AppendOnlineUpdateName(target, L"Alpha");
    ProductRecord other;
    other.productName = L"b";
    // "ALPHA" matches the target's "Alpha" when letter case is ignored, so only "beta" is new.
    AppendOnlineUpdateName(other, L"ALPHA");
    AppendOnlineUpdateName(other, L"beta");
    ASSERT_TRUE(MergeProductRecord(target, other));
    EXPECT_EQ(OnlineUpdateNames(target), (std::vector<std::wstring>{L"Alpha", L"beta"}));
    // Each name is followed by a terminator, and one final terminator closes the block: 5 + 1 + 4
    // + 1 + 1 = 12 characters.
    EXPECT_EQ(target.onlineUpdateNames, std::wstring(L"Alpha\0beta\0\0", 12));
}

TEST(MergeProductRecord, FailsForAnEmptyNameOrAnInvalidItem) {
    ProductRecord target;
    target.productName = L"kept";
    ProductRecord nameless;
    // Merging a record with an empty name fails and leaves the target's name as it was.
    EXPECT_FALSE(MergeProductRecord(target, nameless));
    EXPECT_EQ(target.productName, L"kept");

    ProductRecord damaged;
    damaged.productName = L"x";
    // Location 9 does not make a valid item, so the merge reports failure.
    damaged.items.push_back({9, L"a.dic", 1, 0});
    EXPECT_FALSE(MergeProductRecord(target, damaged));
}

}  // namespace
