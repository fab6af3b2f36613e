/*
 * Tests the registry side of product records. LoadProductRecords lists the record keys under
 * dus_path, and ReadProductRecord and WriteProductRecord move one record between a key and a
 * ProductRecord. NewRecordKeyName picks a free key name, and RemoveProductRecord deletes a listed
 * record. Setup writes values straight into the registry through the velm::test helpers, so it can
 * store malformed data that the writer would refuse. The tests fix which values keep a record out
 * of the list, which only cut its items short, which key names may be written, and when removing
 * the last record also removes dus_path.
 */
#include "product_record_store.h"

#include "record_fixture.h"
#include "velm/unique_resource.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace removal_test;
using velm::test::key_exists;
using velm::test::read_string;
using velm::test::subkey_names;
using velm::test::value_names;
using velm::test::write_dword;
using velm::test::write_raw;
using velm::test::write_string;

class ProductRecords : public DusKey {};

// Creates dus_path if it is missing and returns an owned handle with full access, for the
// functions that take the parent key.
velm::unique_key open_dus() {
    velm::unique_key key;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, dus_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, key.put(), nullptr),
              ERROR_SUCCESS);
    return key;
}

TEST_F(ProductRecords, ReadsEveryValueOfARecord) {
    write_record(L"k1", L"P-1", L"製品一", L"2021/04/05", {L"2,user.dic,DIC", L"7,a.dar,DAR,3"});
    write_multi(L"k1", L"OrvaneOnlineUpdate", std::wstring(L"one\0two\0\0", 9));
    write_record(L"k2", L"P-2", L"製品二", L"", {});

    ProductRecordList list;
    ASSERT_TRUE(LoadProductRecords(list));
    ASSERT_EQ(list.size(), 2u);
    const ProductRecord& first = list[0];
    EXPECT_EQ(first.keyName, L"k1");
    EXPECT_EQ(first.productId, L"P-1");
    EXPECT_EQ(first.productName, L"製品一");
    EXPECT_EQ(first.date, L"2021/04/05");
    EXPECT_EQ(OnlineUpdateNames(first), (std::vector<std::wstring>{L"one", L"two"}));
    ASSERT_EQ(first.items.size(), 2u);
    // Kinds read back as numbers: DIC is 1 and DAR is 2. An item with three fields has number 0.
    EXPECT_EQ(first.items[0], (ProductItem{2, L"user.dic", 1, 0}));
    EXPECT_EQ(first.items[1], (ProductItem{7, L"a.dar", 2, 3}));
    // No "Date": the unknown date; no "OrvaneOnlineUpdate": an empty block.
    EXPECT_EQ(list[1].date, L"<不明>");
    EXPECT_TRUE(list[1].onlineUpdateNames.empty());
    EXPECT_TRUE(list[1].items.empty());
}

TEST_F(ProductRecords, TheOnlineUpdateBlockIsKeptAsStored) {
    // An empty string inside the block ends nothing: the block comes back as stored.
    const std::wstring stored(L"one\0\0two\0three\0\0", 16);
    write_record(L"k1", L"P-1", L"n", L"2021/04/05", {L"2,user.dic,DIC"});
    write_multi(L"k1", L"OrvaneOnlineUpdate", stored);
    ProductRecordList list;
    ASSERT_TRUE(LoadProductRecords(list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].onlineUpdateNames, stored);
    // OnlineUpdateNames skips the empty strings, so three names come out of the stored block.
    EXPECT_EQ(OnlineUpdateNames(list[0]), (std::vector<std::wstring>{L"one", L"two", L"three"}));

    const velm::unique_key dus = open_dus();
    // With the refresh flag false, the record's own date is written, and the block goes out
    // exactly as it was read.
    ASSERT_TRUE(WriteProductRecord(dus.get(), L"k2", list[0], false));
    ProductRecord back;
    ASSERT_TRUE(ReadProductRecord(dus.get(), L"k2", back));
    EXPECT_EQ(back.onlineUpdateNames, stored);

    AppendOnlineUpdateName(back, L"four");
    // The new name takes the place of the final terminator. The block's 16 characters lose one and
    // gain "four", its terminator and a new final terminator, which gives 21.
    EXPECT_EQ(back.onlineUpdateNames, std::wstring(L"one\0\0two\0three\0four\0\0", 21));
}

TEST_F(ProductRecords, NoDusKeyIsAnEmptyList) {
    // The list starts with one element, so the test also shows that loading clears what was there
    // before.
    ProductRecordList list(1);
    EXPECT_TRUE(LoadProductRecords(list));
    EXPECT_TRUE(list.empty());
}

// Each case is one record key "bad" beside a valid "good"; the table says whether "bad"
// lists and, if so, how many items it has.
struct validity_row {
    const char* what;
    // A captureless lambda per row writes the key "bad" before loading.
    void (*write)();
    int items;  // -1: the record does not list
};

// Returns the raw bytes of the wide characters with cut bytes dropped from the end. A cut of 1
// leaves an odd byte count that cannot hold whole characters. cut must not exceed the byte count.
std::vector<uint8_t> bytes_of(const std::wstring& text, std::size_t cut = 0) {
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    std::vector<uint8_t> bytes(p, p + text.size() * sizeof(wchar_t));
    bytes.resize(bytes.size() - cut);
    return bytes;
}

const std::wstring bad = record_path(L"bad");

// A valid record without items, which lists on its own. Most rows add the value under test to it.
void base_record() { write_record(L"bad", L"B", L"bad one", L"2020/01/01", {}); }

TEST_F(ProductRecords, WhichRecordsAreValid) {
    const validity_row rows[] = {
        {"three fields read with number 0", [] {
             base_record();
             write_string(HKEY_LOCAL_MACHINE, bad, L"Data1", L"2,user.dic,DIC");
         }, 1},
        {"lower-case kind", [] {
             base_record();
             write_string(HKEY_LOCAL_MACHINE, bad, L"Data1", L"2,user.dic,dic");
         }, -1},
        {"five fields", [] {
             base_record();
             write_string(HKEY_LOCAL_MACHINE, bad, L"Data1", L"2,user.dic,DIC,1,2");
         }, -1},
        {"Data1 and Data3 without Data2", [] {
             base_record();
             write_string(HKEY_LOCAL_MACHINE, bad, L"Data1", L"2,a.dic,DIC");
             // Data2 is absent, so item reading stops after Data1 and this Data3 is not counted.
             write_string(HKEY_LOCAL_MACHINE, bad, L"Data3", L"2,c.dic,DIC");
         }, 1},
        {"a registration number beyond 32 bits is read clamped", [] {
             base_record();
             write_string(HKEY_LOCAL_MACHINE, bad, L"Data1", L"2,a.dic,DIC,99999999999");
         }, 1},
        {"a Data value of another type ends the items", [] {
             base_record();
             write_string(HKEY_LOCAL_MACHINE, bad, L"Data1", L"2,a.dic,DIC");
             write_dword(HKEY_LOCAL_MACHINE, bad, L"Data2", 5);
         }, 1},
        {"a Data value too long for the buffer ends the items", [] {
             base_record();
             write_string(HKEY_LOCAL_MACHINE, bad, L"Data1", L"2,a.dic,DIC");
             // This item text is 606 characters long. The record still lists, keeping the item
             // before it.
             write_string(HKEY_LOCAL_MACHINE, bad, L"Data2", L"2," + std::wstring(600, L'x') + L",DIC");
         }, 1},
        {"no ProductID", [] {
             write_string(HKEY_LOCAL_MACHINE, bad, L"ProductName", L"n");
         }, -1},
        {"ProductName not a string", [] {
             write_string(HKEY_LOCAL_MACHINE, bad, L"ProductID", L"B");
             write_dword(HKEY_LOCAL_MACHINE, bad, L"ProductName", 1);
         }, -1},
        {"ProductName too long for the buffer", [] {
             write_string(HKEY_LOCAL_MACHINE, bad, L"ProductID", L"B");
             // Unlike an overlong Data value, an overlong ProductName keeps the whole record out
             // of the list.
             write_string(HKEY_LOCAL_MACHINE, bad, L"ProductName", std::wstring(520, L'n'));
         }, -1},
        {"a date that is not a string reads as unknown", [] {
             write_record(L"bad", L"B", L"n", L"", {});
             write_dword(HKEY_LOCAL_MACHINE, bad, L"Date", 20200101);
         }, 0},
        {"online-update names of the wrong type", [] {
             base_record();
             write_string(HKEY_LOCAL_MACHINE, bad, L"OrvaneOnlineUpdate", L"x");
         }, -1},
        {"online-update block of odd size", [] {
             base_record();
             write_raw(HKEY_LOCAL_MACHINE, bad, L"OrvaneOnlineUpdate", REG_MULTI_SZ,
                       bytes_of(std::wstring(L"ab\0\0", 4), 1));
         }, -1},
        {"online-update block with an empty first name", [] {
             base_record();
             // A block whose first string is empty is refused, while empty strings later in a
             // block are kept.
             write_raw(HKEY_LOCAL_MACHINE, bad, L"OrvaneOnlineUpdate", REG_MULTI_SZ,
                       bytes_of(std::wstring(L"\0x\0\0", 4)));
         }, -1},
        {"an online-update block longer than the text buffer", [] {
             base_record();
             // 702 characters: the record still lists, with no items.
             write_raw(HKEY_LOCAL_MACHINE, bad, L"OrvaneOnlineUpdate", REG_MULTI_SZ,
                       bytes_of(std::wstring(700, L'u') + std::wstring(2, L'\0')));
         }, 0},
    };
    for (const validity_row& row : rows) {
        // Each row starts from an empty store that holds only the valid "good" record. Loading
        // must succeed whatever "bad" holds, because an invalid record never fails the listing.
        velm::test::delete_key_tree(HKEY_LOCAL_MACHINE, dus_path);
        write_record(L"good", L"G", L"good one", L"2020/01/01", {L"3,g.dic,DIC"});
        row.write();
        ProductRecordList list;
        EXPECT_TRUE(LoadProductRecords(list)) << row.what;
        const auto found = std::find_if(list.begin(), list.end(),
                                        [](const ProductRecord& r) { return r.keyName == L"bad"; });
        if (row.items < 0) {
            EXPECT_EQ(found, list.end()) << row.what;
            // Only "good" is listed.
            EXPECT_EQ(list.size(), 1u) << row.what;
        } else {
            ASSERT_NE(found, list.end()) << row.what;
            EXPECT_EQ(found->items.size(), static_cast<std::size_t>(row.items)) << row.what;
        }
    }
}

TEST_F(ProductRecords, AKeyNameOfNineCharactersEndsTheListingWithFailure) {
    write_record(L"aaaa", L"A", L"a", L"2020/01/01", {L"3,a.dic,DIC"});
    write_record(L"bbbbbbbbb", L"B", L"b", L"2020/01/01", {L"3,b.dic,DIC"});
    write_record(L"cccccccc", L"C", L"c", L"2020/01/01", {L"3,c.dic,DIC"});
    ProductRecordList list;
    // The nine-character name fails the whole listing. aaaa stays in the list, and cccccccc is not
    // listed.
    EXPECT_FALSE(LoadProductRecords(list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].keyName, L"aaaa");
}

TEST_F(ProductRecords, WritesARecordAnewAndReadsItBack) {
    write_record(L"w", L"old", L"old", L"1999/01/01", {L"1,a,DIC", L"1,b,DIC", L"1,c,DIC"});
    ProductRecord record;
    record.productId = L"P";
    record.productName = L"名前";
    record.date = L"2001/02/03";
    AppendOnlineUpdateName(record, L"upd");
    record.items = {{3, L"a.dic", 1, 0}, {7, L"b.dar", 2, 2}};
    const velm::unique_key dus = open_dus();
    // The write replaces the key as a whole. Items go to Data1 and Data2 in list order.
    ASSERT_TRUE(WriteProductRecord(dus.get(), L"w", record, false));

    const std::wstring key = record_path(L"w");
    // The old Data3 is gone with the old key.
    std::vector<std::wstring> names = value_names(HKEY_LOCAL_MACHINE, key);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Data1", L"Data2", L"Date",
                                                L"OrvaneOnlineUpdate", L"ProductID",
                                                L"ProductName"}));
    EXPECT_EQ(read_string(HKEY_LOCAL_MACHINE, key, L"Date"), L"2001/02/03");
    EXPECT_EQ(read_string(HKEY_LOCAL_MACHINE, key, L"Data2"), L"7,b.dar,DAR,2");
    ProductRecord back;
    ASSERT_TRUE(ReadProductRecord(dus.get(), L"w", back));
    EXPECT_EQ(back.productName, L"名前");
    EXPECT_EQ(back.onlineUpdateNames, record.onlineUpdateNames);
    EXPECT_EQ(back.items, record.items);

    // Refreshing the date writes today's local date.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t today[16];
    swprintf(today, 16, L"%04d/%02d/%02d", now.wYear, now.wMonth, now.wDay);
    // With the refresh flag true, the writer sets record.date itself to today's local date as
    // YYYY/MM/DD and stores it.
    ASSERT_TRUE(WriteProductRecord(dus.get(), L"w", record, true));
    EXPECT_EQ(record.date, today);
    EXPECT_EQ(read_string(HKEY_LOCAL_MACHINE, key, L"Date"), today);
}

TEST_F(ProductRecords, RefusesToWriteIncompleteRecords) {
    const velm::unique_key dus = open_dus();
    ProductRecord record;
    record.productId = L"P";
    record.productName = L"N";
    record.items = {{3, L"a.dic", 1, 0}};
    ProductRecord no_id = record;
    no_id.productId.clear();
    ProductRecord no_name = record;
    no_name.productName.clear();
    ProductRecord no_items = record;
    no_items.items.clear();
    // An empty key name, ProductID or ProductName is refused, and so is a record without items.
    // None of these writes creates key x.
    EXPECT_FALSE(WriteProductRecord(dus.get(), L"", record, false));
    EXPECT_FALSE(WriteProductRecord(dus.get(), L"x", no_id, false));
    EXPECT_FALSE(WriteProductRecord(dus.get(), L"x", no_name, false));
    EXPECT_FALSE(WriteProductRecord(dus.get(), L"x", no_items, false));
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, record_path(L"x")));
    // An item that cannot be stored ends the write with failure.
    ProductRecord damaged = record;
    // An item at location 12 cannot be stored.
    damaged.items.push_back({12, L"b.dic", 1, 0});
    EXPECT_FALSE(WriteProductRecord(dus.get(), L"x", damaged, false));
}

TEST_F(ProductRecords, OnlyRecordKeyNamesAreWritten) {
    // A nested key that a name with a backslash would reach: it must survive untouched.
    write_string(HKEY_LOCAL_MACHINE, record_path(L"a\\b"), L"keep", L"1");
    const velm::unique_key dus = open_dus();
    ProductRecord record;
    record.productId = L"P";
    record.productName = L"N";
    record.items = {{3, L"a.dic", 1, 0}};
    // The names refused here contain a backslash, a dot, a space, upper-case or non-ASCII letters,
    // or are nine characters long.
    for (const wchar_t* name : {L"a\\b", L"\\a", L"123456789", L"ABCD", L"a.b", L"a b",
                                L"\u00e9t\u00e9"}) {
        EXPECT_FALSE(WriteProductRecord(dus.get(), name, record, false)) << name;
    }
    EXPECT_EQ(read_string(HKEY_LOCAL_MACHINE, record_path(L"a\\b"), L"keep"), L"1");
    // No new key was created: "a" exists only as the parent of the nested key.
    EXPECT_EQ(subkey_names(HKEY_LOCAL_MACHINE, dus_path), std::vector<std::wstring>{L"a"});
    // Lower-case letters and digits, from one to eight of them, are accepted.
    for (const wchar_t* name : {L"z", L"0123abcd"}) {
        EXPECT_TRUE(WriteProductRecord(dus.get(), name, record, false)) << name;
    }
}

TEST_F(ProductRecords, NewKeyNamesAreEightCharactersOfTheAlphabetAndFree) {
    const velm::unique_key dus = open_dus();
    std::vector<std::wstring> names;
    for (int i = 0; i < 5; ++i) {
        const std::optional<std::wstring> name = NewRecordKeyName(dus.get());
        ASSERT_TRUE(name);
        EXPECT_EQ(name->size(), 8u);
        // The alphabet is digits and lower-case letters only, the same characters the writer
        // accepts in key names.
        EXPECT_EQ(name->find_first_not_of(L"0123456789abcdefghijklmnopqrstuvwxyz"),
                  std::wstring::npos);
        // Taking the name makes the next naming (same seed, same second) draw again.
        EXPECT_EQ(std::count(names.begin(), names.end(), *name), 0);
        names.push_back(*name);
        write_string(HKEY_LOCAL_MACHINE, record_path(*name), L"ProductID", L"x");
    }
}

TEST_F(ProductRecords, RemovingRecordsAndTheLastOneTakesDusAlong) {
    write_record(L"r1", L"A", L"a", L"2020/01/01", {L"3,a.dic,DIC"});
    write_record(L"r2", L"B", L"b", L"2020/01/01", {L"3,b.dic,DIC"});
    ProductRecordList list;
    ASSERT_TRUE(LoadProductRecords(list));
    ASSERT_EQ(list.size(), 2u);
    // Index 2 is past the end of a two-record list, so the call fails and the list is unchanged.
    EXPECT_EQ(RemoveProductRecord(list, 2), record_removal::failed);
    EXPECT_EQ(list.size(), 2u);

    // Deleting erases the entry, so r2 moves to index 0.
    ASSERT_EQ(RemoveProductRecord(list, 0), record_removal::deleted);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].keyName, L"r2");
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, record_path(L"r1")));
    EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, dus_path));

    // Removing the last listed record also deletes dus_path.
    ASSERT_EQ(RemoveProductRecord(list, 0), record_removal::deleted);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, dus_path));
}

TEST_F(ProductRecords, RemovingARecordThatIsAlreadyGoneSucceeds) {
    write_record(L"r1", L"A", L"a", L"2020/01/01", {L"3,a.dic,DIC"});
    write_record(L"r2", L"B", L"b", L"2020/01/01", {L"3,b.dic,DIC"});
    ProductRecordList list;
    ASSERT_TRUE(LoadProductRecords(list));
    // A record key already deleted outside the list still counts as deleted.
    velm::test::delete_key_tree(HKEY_LOCAL_MACHINE, record_path(L"r1"));
    EXPECT_EQ(RemoveProductRecord(list, 0), record_removal::deleted);
    velm::test::delete_key_tree(HKEY_LOCAL_MACHINE, dus_path);
    // Even with the whole dus_path gone, removal succeeds and empties the list.
    EXPECT_EQ(RemoveProductRecord(list, 0), record_removal::deleted);
    EXPECT_TRUE(list.empty());
}

// The record is gone even though DUS must stay for what else is in it; the removal needs
// to know the first apart from the second.
TEST_F(ProductRecords, TheLastRecordLeavesDusWhenDamagedRecordsRemain) {
    write_record(L"r1", L"A", L"a", L"2020/01/01", {L"3,a.dic,DIC"});
    // The lower-case kind keeps r2 out of the list, but its key stays under dus_path.
    write_record(L"r2", L"B", L"b", L"2020/01/01", {L"3,b.dic,dic"});
    ProductRecordList list;
    ASSERT_TRUE(LoadProductRecords(list));
    ASSERT_EQ(list.size(), 1u);
    // The list is empty, yet r2's key remains, so dus_path is kept and the result reports that.
    EXPECT_EQ(RemoveProductRecord(list, 0), record_removal::deleted_container_kept);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, record_path(L"r1")));
    EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, record_path(L"r2")));
}

}  // namespace
