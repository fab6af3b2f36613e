/*
 * Tests the registry layer against a sandbox key under HKEY_CURRENT_USER, with write_raw storing
 * exact bytes and types the layer's own writers would not. The fixture builds the sandbox before
 * each test, and open_root creates the root key or opens what exists. Checked in turn are text
 * reads against a buffer size, unbounded and raw reads, four-byte DWORDs, open outcomes that tell
 * a missing key from one that cannot be opened, deletes of what is already gone, and subkey
 * listing with a name-length limit.
 */
#include "velm/registry.h"

#include "velm/test/registry_fixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using velm::test::write_raw;

// A key of its own, outside VELM's, so the table can write whatever it likes.
const std::wstring root = L"Software\\VelmRegistryLayerTest";

// The string's units are copied without a terminator unless it holds one, then extra_bytes bytes
// of 0x41 follow: bytes_of(L"abc", 1) gives seven bytes.
std::vector<uint8_t> bytes_of(const std::wstring& units, std::size_t extra_bytes = 0) {
    const auto* p = reinterpret_cast<const uint8_t*>(units.data());
    std::vector<uint8_t> bytes(p, p + units.size() * sizeof(wchar_t));
    bytes.resize(bytes.size() + extra_bytes, 0x41);
    return bytes;
}

class RegistryLayer : public ::testing::Test {
protected:
    velm::opened_key open_root(REGSAM access = KEY_ALL_ACCESS) {
        return velm::create_key(HKEY_CURRENT_USER, root, access);
    }

    velm::test::registry_sandbox sandbox_{{{HKEY_CURRENT_USER, root}}};
};

// buffer_chars counts units including the terminator, so a buffer of 4 holds at most three
// characters: "abcd" needs 5 and is refused, with or without its stored terminator.
TEST_F(RegistryLayer, TextReadsAgainstTheBuffer) {
    struct row {
        const char* what;
        DWORD type;
        std::vector<uint8_t> data;
        std::size_t buffer_chars;
        std::optional<std::wstring> expected;
    };
    // Odd lengths lose the last half unit, text stops at the first embedded terminator, and only
    // REG_SZ is read as text.
    const row rows[] = {
        {"text and terminator fill the buffer", REG_SZ, bytes_of(std::wstring(L"abc\0", 4)), 4,
         L"abc"},
        {"text without terminator fills the buffer", REG_SZ, bytes_of(L"abcd"), 4, std::nullopt},
        {"text with terminator is one too long", REG_SZ, bytes_of(std::wstring(L"abcd\0", 5)), 4,
         std::nullopt},
        {"text without terminator leaves room", REG_SZ, bytes_of(L"abc"), 4, L"abc"},
        {"odd byte length drops the half character", REG_SZ, bytes_of(L"abc", 1), 4, L"abc"},
        {"odd byte length of one byte", REG_SZ, bytes_of(L"", 1), 4, L""},
        {"text ends at an embedded terminator", REG_SZ, bytes_of(std::wstring(L"ab\0cd\0", 6)), 8,
         L"ab"},
        {"empty data", REG_SZ, {}, 4, L""},
        {"expandable text is another type", REG_EXPAND_SZ, bytes_of(std::wstring(L"ab\0", 3)), 8,
         std::nullopt},
        {"binary is another type", REG_BINARY, bytes_of(std::wstring(L"ab\0", 3)), 8,
         std::nullopt},
        {"a zero buffer takes nothing", REG_SZ, bytes_of(std::wstring(L"\0", 1)), 0, std::nullopt},
    };
    const velm::opened_key key = open_root();
    ASSERT_TRUE(key.opened());
    for (const row& r : rows) {
        // All rows write the same value v, each overwriting the last.
        write_raw(HKEY_CURRENT_USER, root, L"v", r.type, r.data);
        EXPECT_EQ(velm::read_text(key.get(), L"v", r.buffer_chars), r.expected) << r.what;
    }
    EXPECT_EQ(velm::read_text(key.get(), L"missing", 16), std::nullopt);
}

// Without a size any length is read; with one, 5000 characters need 5001 for the terminator.
TEST_F(RegistryLayer, TextOfAnyLengthAndWholeUnits) {
    const velm::opened_key key = open_root();
    ASSERT_TRUE(key.opened());
    const std::wstring long_text(5000, L'x');
    ASSERT_TRUE(velm::write_text(key.get(), L"long", long_text));
    EXPECT_EQ(velm::read_text(key.get(), L"long"), long_text);
    EXPECT_EQ(velm::read_text(key.get(), L"long", 5000), std::nullopt);
    EXPECT_EQ(velm::read_text(key.get(), L"long", 5001), long_text);

    // A multi-string comes back whole, embedded and final terminators included.
    const std::wstring block(L"one\0\0two\0\0", 10);
    // Written raw so the inner and final double terminators are stored exactly as given.
    ASSERT_TRUE(velm::write_binary(key.get(), L"multi", bytes_of(block), REG_MULTI_SZ));
    const std::optional<velm::raw_value> value = velm::read_binary(key.get(), L"multi");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(velm::utf16_units(value->bytes), block);
    // utf16_units drops a trailing odd byte, as the text reads do.
    EXPECT_EQ(velm::utf16_units(bytes_of(L"ab", 1)), L"ab");
    EXPECT_EQ(velm::read_text(key.get(), L"multi"), std::nullopt);  // not REG_SZ
    EXPECT_EQ(velm::read_binary(key.get(), L"missing"), std::nullopt);
}

// Only REG_DWORD of exactly four bytes reads: two or eight bytes, or four bytes typed REG_BINARY,
// give nullopt.
TEST_F(RegistryLayer, DwordsMustBeFourBytesOfTheirType) {
    const velm::opened_key key = open_root();
    ASSERT_TRUE(key.opened());
    ASSERT_TRUE(velm::write_dword(key.get(), L"d", 0x01020304u));
    EXPECT_EQ(velm::read_dword(key.get(), L"d"), 0x01020304u);
    write_raw(HKEY_CURRENT_USER, root, L"short", REG_DWORD, {1, 2});
    write_raw(HKEY_CURRENT_USER, root, L"binary", REG_BINARY, {1, 2, 3, 4});
    write_raw(HKEY_CURRENT_USER, root, L"long", REG_DWORD, {1, 2, 3, 4, 5, 6, 7, 8});
    for (const wchar_t* name : {L"short", L"binary", L"long", L"missing"}) {
        EXPECT_EQ(velm::read_dword(key.get(), name), std::nullopt) << name;
    }
}

// A key nobody may open: its DACL is empty. The owner keeps the right to change the DACL,
// which is how the test gives the key back for deletion.
class locked_key {
public:
    // Created open to everyone, then locked by giving it an empty DACL.
    explicit locked_key(HKEY parent) : parent_(parent) {
        const velm::opened_key key = velm::create_key(parent, name, KEY_ALL_ACCESS);
        EXPECT_TRUE(key.opened());
        set_dacl(key.get(), &empty_dacl_);
    }
    // Asks for WRITE_DAC alone, as a wider request would be denied; the key itself is not deleted
    // here.
    ~locked_key() {
        const velm::opened_key key = velm::open_key(parent_, name, WRITE_DAC);
        if (key.opened()) {
            set_dacl(key.get(), nullptr);  // no DACL: everyone may delete it again
        }
    }
    static constexpr wchar_t name[] = L"locked";

private:
    // A present but null DACL grants everyone full access, while an initialised ACL with no
    // entries denies everyone.
    void set_dacl(HKEY key, ACL* dacl) {
        SECURITY_DESCRIPTOR sd;
        InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
        if (dacl != nullptr) {
            // sizeof(ACL) is just the header, enough for an ACL without entries.
            InitializeAcl(dacl, sizeof(empty_dacl_), ACL_REVISION);
        }
        SetSecurityDescriptorDacl(&sd, TRUE, dacl, FALSE);
        EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &sd), ERROR_SUCCESS);
    }

    HKEY parent_;
    ACL empty_dacl_{};
};

TEST_F(RegistryLayer, OpeningTellsMissingFromFailed) {
    const velm::opened_key parent = open_root();
    ASSERT_TRUE(parent.opened());
    const locked_key locked(parent.get());

    struct row {
        const wchar_t* path;
        velm::open_outcome expected;
    };
    // An empty path opens the parent itself, a missing key at any depth is missing rather than
    // failed, and the locked key fails on access.
    const row rows[] = {
        {L"", velm::open_outcome::opened},
        {L"absent", velm::open_outcome::missing},
        {L"absent\\deeper\\still", velm::open_outcome::missing},
        {locked_key::name, velm::open_outcome::failed},
    };
    for (const row& r : rows) {
        const velm::opened_key key = velm::open_key(parent.get(), r.path, KEY_READ);
        EXPECT_EQ(key.outcome, r.expected) << r.path;
        // opened() must agree with a non-null handle for every outcome.
        EXPECT_EQ(key.opened(), key.get() != nullptr) << r.path;
    }
    // Creating makes the path or opens what exists; a key that cannot be opened fails.
    EXPECT_TRUE(velm::create_key(parent.get(), L"made\\below", KEY_READ).opened());
    // The second call finds the path made and opens it.
    EXPECT_TRUE(velm::create_key(parent.get(), L"made\\below", KEY_READ).opened());
    // Creating cannot open the locked key either and reports failed.
    EXPECT_EQ(velm::create_key(parent.get(), locked_key::name, KEY_READ).outcome,
              velm::open_outcome::failed);
}

TEST_F(RegistryLayer, DeletingWhatIsGoneSucceeds) {
    const velm::opened_key key = open_root();
    ASSERT_TRUE(key.opened());
    ASSERT_TRUE(velm::write_text(key.get(), L"value", L"x"));
    EXPECT_TRUE(velm::value_exists(key.get(), L"value"));
    EXPECT_TRUE(velm::delete_value(key.get(), L"value"));
    EXPECT_FALSE(velm::value_exists(key.get(), L"value"));
    // Deleting a value already gone still succeeds.
    EXPECT_TRUE(velm::delete_value(key.get(), L"value"));

    ASSERT_TRUE(velm::create_key(key.get(), L"tree\\a\\b", KEY_READ).opened());
    ASSERT_TRUE(velm::create_key(key.get(), L"tree\\c", KEY_READ).opened());
    EXPECT_TRUE(velm::delete_tree(key.get(), L"tree"));
    EXPECT_TRUE(velm::open_key(key.get(), L"tree", KEY_READ).missing());
    // Each gone path succeeds, even one under a parent that does not exist.
    for (const wchar_t* gone : {L"tree", L"tree\\a", L"no\\such\\parent"}) {
        EXPECT_TRUE(velm::delete_tree(key.get(), gone)) << gone;
        EXPECT_TRUE(velm::delete_empty_key(key.get(), gone)) << gone;
    }
    // An empty path would empty the parent itself.
    EXPECT_FALSE(velm::delete_tree(key.get(), L""));
    EXPECT_FALSE(velm::delete_empty_key(key.get(), L""));

    // A key with a subkey is not empty and stays; once the subkey is gone it goes.
    ASSERT_TRUE(velm::create_key(key.get(), L"outer\\inner", KEY_READ).opened());
    // outer still has a subkey, so it is refused and left with inner intact.
    EXPECT_FALSE(velm::delete_empty_key(key.get(), L"outer"));
    EXPECT_TRUE(velm::open_key(key.get(), L"outer\\inner", KEY_READ).opened());
    EXPECT_TRUE(velm::delete_empty_key(key.get(), L"outer\\inner"));
    EXPECT_TRUE(velm::delete_empty_key(key.get(), L"outer"));
    EXPECT_TRUE(velm::open_key(key.get(), L"outer", KEY_READ).missing());
}

TEST_F(RegistryLayer, ListingManySubkeysAndAListingThatBreaksOff) {
    const velm::opened_key key = open_root();
    ASSERT_TRUE(key.opened());
    std::vector<std::wstring> written;
    // key1000 to key1299 have seven characters each, fitting a buffer of 8 with its terminator,
    // and ascend in the order written, so the sorted listing equals written.
    for (int i = 0; i < 300; ++i) {
        written.push_back(L"key" + std::to_wstring(1000 + i));
        ASSERT_TRUE(velm::create_key(key.get(), written.back(), KEY_READ).opened());
    }
    velm::subkey_listing listing = velm::list_subkeys(key.get(), 8);
    EXPECT_TRUE(listing.complete);
    std::sort(listing.names.begin(), listing.names.end());
    EXPECT_EQ(listing.names, written);

    // A name that does not fit the buffer ends the listing, keeping the names before it.
    ASSERT_TRUE(velm::create_key(key.get(), L"zzzzzzzzz", KEY_READ).opened());
    listing = velm::list_subkeys(key.get(), 8);
    EXPECT_FALSE(listing.complete);
    EXPECT_EQ(std::count(listing.names.begin(), listing.names.end(), L"zzzzzzzzz"), 0);
    // Nine characters plus terminator fit in 10, so the listing completes with all 301 names.
    EXPECT_TRUE(velm::list_subkeys(key.get(), 10).complete);
    EXPECT_EQ(velm::list_subkeys(key.get(), 10).names.size(), 301u);
}

}  // namespace
