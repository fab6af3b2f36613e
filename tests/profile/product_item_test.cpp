/*
 * Tests the text form of ProductItem records, a location, a file name, a kind and an optional
 * number separated by commas, and queries over a ProductItems list. ParseProductItem and
 * FormatProductItem must agree on valid records. Parsing clamps oversized numbers, and formatting
 * refuses what cannot be stored. CountItems, HasItemsOfKind, ItemOfKind and FindItem select items
 * by kind, index, location, file name and number.
 */
#include "velm/profile/product_item.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using namespace velm::profile;

// An expected value of nullopt means the text must be rejected.
struct parse_row {
    std::wstring text;
    std::optional<ProductItem> expected;
};

TEST(ProductItemText, ParsesTheStoredForms) {
    // 260 characters is the longest name accepted; the row with one more character is rejected.
    const std::wstring longest(260, L'a');
    // The kinds DIC, DAR, DSY, DES and DRT become 1 to 5 in the third field, and locations 0 to 8
    // are accepted.
    const parse_row rows[] = {
        {L"2,user.dic,DIC", ProductItem{2, L"user.dic", 1, 0}},
        {L"3,ab.dar,DAR,3", ProductItem{3, L"ab.dar", 2, 3}},
        {L"0,C:\\x.dsy,DSY,1", ProductItem{0, L"C:\\x.dsy", 3, 1}},
        {L"8,t.des,DES", ProductItem{8, L"t.des", 4, 0}},
        {L"6,C:\\d\\e.drt,DRT", ProductItem{6, L"C:\\d\\e.drt", 5, 0}},
        // A location that is no number counts as 0; so does an empty number field.
        {L"x,a.dic,DIC", ProductItem{0, L"a.dic", 1, 0}},
        {L"4,a.dic,DIC,", ProductItem{4, L"a.dic", 1, 0}},
        {L"1," + longest + L",DIC", ProductItem{1, longest, 1, 0}},
        // Numbers beyond 32 bits are read clamped, never wrapped: the record stays readable
        // (and removable); a clamped location is simply out of range.
        {L"2,a.dic,DIC,99999999999", ProductItem{2, L"a.dic", 1, INT32_MAX}},
        {L"2,a.dic,DIC,-99999999999", ProductItem{2, L"a.dic", 1, INT32_MIN}},
        {L"2,a.dic,DIC,4294967297", ProductItem{2, L"a.dic", 1, INT32_MAX}},
        {L"99999999999,a.dic,DIC", std::nullopt},
        {L"4294967298,a.dic,DIC", std::nullopt},
        // Invalid: lower-case kind, five fields, too few fields, empty or too long name,
        // location out of range, unknown kind.
        {L"2,user.dic,dic", std::nullopt},
        {L"2,user.dic,DIC,1,x", std::nullopt},
        {L"2,user.dic", std::nullopt},
        {L"", std::nullopt},
        {L"2,,DIC", std::nullopt},
        {L"1," + longest + L"a,DIC", std::nullopt},
        {L"9,a.dic,DIC", std::nullopt},
        {L"-1,a.dic,DIC", std::nullopt},
        {L"2,a.dic,DOC", std::nullopt},
        {L"2,a.dic, DIC", std::nullopt},
    };
    for (const parse_row& row : rows) {
        EXPECT_EQ(ParseProductItem(row.text), row.expected) << row.text;
    }
}

// FormatProductItem drops the number when it is 0 or negative, so -5 is not written. It returns
// nothing for location 9 or -1, an empty name, a name of 261 characters, and kind 0 or 6.
TEST(ProductItemText, FormatsWhatItParsesAndRefusesWhatCannotBeStored) {
    EXPECT_EQ(FormatProductItem({2, L"user.dic", 1, 0}), L"2,user.dic,DIC");
    EXPECT_EQ(FormatProductItem({7, L"ab.dar", 2, 3}), L"7,ab.dar,DAR,3");
    EXPECT_EQ(FormatProductItem({7, L"ab.dar", 2, -5}), L"7,ab.dar,DAR");
    // Each parsed text formats back to exactly the same characters.
    for (const wchar_t* text : {L"0,a,DSY,1", L"5,b.des,DES", L"6,C:\\x.drt,DRT,2"}) {
        const auto item = ParseProductItem(text);
        ASSERT_TRUE(item) << text;
        EXPECT_EQ(FormatProductItem(*item), text);
    }
    EXPECT_FALSE(FormatProductItem({9, L"a", 1, 0}));
    EXPECT_FALSE(FormatProductItem({-1, L"a", 1, 0}));
    EXPECT_FALSE(FormatProductItem({1, L"", 1, 0}));
    EXPECT_FALSE(FormatProductItem({1, std::wstring(261, L'a'), 1, 0}));
    EXPECT_FALSE(FormatProductItem({1, L"a", 0, 0}));
    EXPECT_FALSE(FormatProductItem({1, L"a", 6, 0}));
}

TEST(ProductItemQueries, CountPickAndFind) {
    const ProductItems items = {
        {3, L"A.DIC", 1, 1}, {7, L"b.dar", 2, 3}, {3, L"c.dic", 1, 0}, {6, L"e.drt", 5, 0}};
    EXPECT_EQ(CountItems(items), 4u);
    // Two entries have kind 1 (DIC), and none has DES.
    EXPECT_EQ(CountItems(items, item_kind::dic), 2u);
    EXPECT_EQ(CountItems(items, item_kind::des), 0u);
    EXPECT_TRUE(HasItemsOfKind(items, item_kind::drt));
    EXPECT_FALSE(HasItemsOfKind(items, item_kind::dsy));
    // The index counts only items of the given kind, from zero: index 1 is c.dic and index 2 is
    // out of range.
    ASSERT_NE(ItemOfKind(items, item_kind::dic, 1), nullptr);
    EXPECT_EQ(ItemOfKind(items, item_kind::dic, 1)->fileName, L"c.dic");
    EXPECT_EQ(ItemOfKind(items, item_kind::dic, 2), nullptr);

    // File names without letter case; number 0 in the query matches any number.
    EXPECT_EQ(FindItem(items, 3, L"a.dic", item_kind::dic, 0), &items[0]);
    EXPECT_EQ(FindItem(items, 3, L"a.dic", item_kind::dic, 1), &items[0]);
    // A.DIC has number 1, so a query for 2 misses.
    EXPECT_EQ(FindItem(items, 3, L"a.dic", item_kind::dic, 2), nullptr);
    EXPECT_EQ(FindItem(items, 4, L"a.dic", item_kind::dic, 0), nullptr);
    EXPECT_EQ(FindItem(items, 3, L"a.dic", item_kind::dar, 0), nullptr);
    // The stored number 0 on c.dic does not match a query for 5; only a zero in the query acts as
    // a wildcard.
    EXPECT_EQ(FindItem(items, 3, L"c.dic", item_kind::dic, 5), nullptr);
}

}  // namespace
