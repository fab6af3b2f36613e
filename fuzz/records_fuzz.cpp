// Product records read from a registry filled with damaged values: records of every
// shape, with valid records among them. The reader never writes; a record that is whole
// is never lost when the listing succeeds; every record read has items that could be
// stored, under a key name of at most 8 characters.
#include "campaign.h"

#include "product_record_store.h"

#include "velm/test/mutation.h"
#include "velm/test/registry_fixture.h"
#include "velm/text.h"

#include <algorithm>

namespace {

using velm::fuzz::outcome;

const HKEY hklm = HKEY_LOCAL_MACHINE;
// Every record is a subkey of this key under HKEY_LOCAL_MACHINE.
const std::wstring dus = L"Software\\Orvane\\VELM\\DUS";

// Fragments for damaged texts: the item separator, extension names in both cases and a backslash.
const std::vector<std::string> kKeywords = {",", "DIC", "DAR", "DSY", "DES", "DRT", "dic", "\\"};

// What write_whole stored, so the listing can be searched for it field by field.
struct whole_record {
    std::wstring key;
    std::wstring id;
    std::wstring name;
    ProductItems items;
};

// The raw bytes of the UTF-16 text, with its terminating NUL only when asked; for example, L"ab"
// gives 4 bytes, or 6 when terminated.
std::vector<std::uint8_t> bytes_of(const std::wstring& text, bool terminated) {
    std::vector<std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.c_str()),
                                    reinterpret_cast<const std::uint8_t*>(text.c_str() + text.size() +
                                                                          (terminated ? 1 : 0)));
    return bytes;
}

// A key name of 1 to 8 characters drawn from digits and lowercase letters.
std::wstring record_key(std::mt19937& random) {
    static const wchar_t alphabet[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
    std::wstring name;
    for (auto n = 1 + random() % 8; n > 0; --n) {
        name += alphabet[random() % 36];
    }
    return name;
}

// An item whose four fields are drawn from fixed ranges: 0 to 8, a file from the list, 1 to 5 and
// 0 to 2.
ProductItem valid_item(std::mt19937& random) {
    static const wchar_t* const files[] = {L"A.DIC", L"b.dar", L"C:\\x\\c.drt", L"題名.DIC"};
    return {static_cast<std::int32_t>(random() % 9), files[random() % std::size(files)],
            static_cast<std::int32_t>(1 + random() % 5), static_cast<std::int32_t>(random() % 3)};
}

// A value of any type and shape, text or not, under the name.
void damaged_value(std::mt19937& random, const std::wstring& key, const std::wstring& name,
                   const std::wstring& text, std::string& listing) {
    // The type is chosen without regard to the content, so, for example, text may arrive as
    // REG_DWORD. The bytes lack the terminator half the time and sometimes lose a final byte.
    const std::wstring damaged = velm::test::mutate_wide(text, random, kKeywords);
    static const DWORD types[] = {REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_BINARY, REG_DWORD, REG_NONE};
    const DWORD type = types[random() % std::size(types)];
    std::vector<std::uint8_t> bytes = bytes_of(damaged, random() % 2);
    if (random() % 4 == 0 && !bytes.empty()) {
        bytes.pop_back();  // an odd length
    }
    velm::test::write_raw(hklm, key, name, type, bytes);
    listing += velm::narrow(name, velm::cp_utf8) + " type " + std::to_string(type) + " = " +
               velm::narrow(damaged, velm::cp_utf8) + "\n";
}

// ProductID and ProductName are always written and Date half the time. Zero to three items are
// stored as Data1, Data2 and Data3, numbered by the item count after each push.
whole_record write_whole(std::mt19937& random, const std::wstring& key, std::string& listing) {
    whole_record r{key, L"ID-" + std::to_wstring(random() % 1000), L"製品", {}};
    const std::wstring path = dus + L"\\" + key;
    velm::test::write_string(hklm, path, L"ProductID", r.id);
    velm::test::write_string(hklm, path, L"ProductName", r.name);
    if (random() % 2) {
        velm::test::write_string(hklm, path, L"Date", L"2024/01/01");
    }
    for (auto n = random() % 4; n > 0; --n) {
        r.items.push_back(valid_item(random));
        // Items from valid_item are expected to format, so the result is used without a check.
        const std::wstring text = *velm::profile::FormatProductItem(r.items.back());
        velm::test::write_string(hklm, path, L"Data" + std::to_wstring(r.items.size()), text);
    }
    listing += "whole " + velm::narrow(key, velm::cp_utf8) + "\n";
    return r;
}

// A good ID and name are written first. Then one to four randomly chosen values are overwritten
// with damaged ones, so a name may be hit twice or the good ID replaced.
void write_damaged(std::mt19937& random, const std::wstring& key, std::string& listing) {
    const std::wstring path = dus + L"\\" + key;
    listing += "damaged " + velm::narrow(key, velm::cp_utf8) + "\n";
    velm::test::write_string(hklm, path, L"ProductID", L"ID-D");
    velm::test::write_string(hklm, path, L"ProductName", L"壊れた製品");
    static const wchar_t* const names[] = {L"ProductID", L"ProductName", L"Date",
                                           L"OrvaneOnlineUpdate", L"Data1", L"Data2", L"Data3"};
    for (auto n = 1 + random() % 4; n > 0; --n) {
        const std::wstring name = names[random() % std::size(names)];
        std::wstring base = L"3,A.DIC,DIC,2";
        if (name == L"OrvaneOnlineUpdate") {
            // The explicit length of 13 (five characters, a NUL, five, two NULs) keeps the
            // embedded NULs that construction from a bare pointer would stop at.
            base = std::wstring(L"name1\0name2\0\0", 13);
        } else if (name.rfind(L"Product", 0) == 0) {
            base = L"製品";
        }
        damaged_value(random, path, name, base, listing);
    }
}

// Every stored field must come back equal, including each item in order.
bool same(const ProductRecord& loaded, const whole_record& r) {
    return loaded.keyName == r.key && loaded.productId == r.id && loaded.productName == r.name &&
           loaded.items == r.items;
}

outcome one_case(velm::fuzz::campaign& run, std::mt19937& random) {
    // Each case starts from an empty tree.
    velm::test::delete_key_tree(hklm, dus);
    std::string listing;
    std::vector<whole_record> whole;
    std::vector<std::wstring> used;
    for (auto n = 1 + random() % 4; n > 0; --n) {
        std::wstring key = record_key(random);
        // One key in eight is mutated and may leave the alphabet and the 8-character range.
        // Skipped keys simply leave the case with fewer records.
        if (random() % 8 == 0) {
            key = velm::test::mutate_wide(key, random, {"ABC", "123456789"});
            // Names the registry refuses test nothing of the reader.
            if (key.empty() || key.size() > 64 ||
                key.find_first_of(std::wstring(L"\\\0", 2)) != std::wstring::npos) {
                continue;
            }
        }
        // Registry key names compare without case, so folding catches pairs such as ab and AB that
        // would land in one key.
        std::wstring folded = key;
        std::transform(folded.begin(), folded.end(), folded.begin(), ::towlower);
        if (std::find(used.begin(), used.end(), folded) != used.end()) {
            continue;  // one key per record: a second write would mix two records
        }
        used.push_back(folded);
        // Only names that IsRecordKeyName accepts may hold a whole record. Every other key, and
        // half of the accepted ones, gets a damaged record.
        if (random() % 2 && IsRecordKeyName(key)) {
            whole.push_back(write_whole(random, key, listing));
        } else {
            write_damaged(random, key, listing);
        }
    }
    run.set_input(listing);
    // The no-write rule is checked on the subkey names only.
    const std::vector<std::wstring> before = velm::test::subkey_names(hklm, dus);
    ProductRecordList list;
    const bool ok = LoadProductRecords(list);
    if (velm::test::subkey_names(hklm, dus) != before) {
        return outcome::fault("reading changed the records");
    }
    // Every record returned, whole or damaged, must have a key of 1 to record_key_name_length
    // characters and only items that IsValidProductItem accepts.
    for (const ProductRecord& record : list) {
        if (record.keyName.empty() || record.keyName.size() > record_key_name_length ||
            !std::all_of(record.items.begin(), record.items.end(), velm::profile::IsValidProductItem)) {
            return outcome::fault("a record that could not be stored was read");
        }
    }
    // No record is required after a failed listing; a lost whole record is a finding only when
    // LoadProductRecords reports success.
    if (ok) {
        for (const whole_record& r : whole) {
            if (std::none_of(list.begin(), list.end(),
                             [&](const ProductRecord& l) { return same(l, r); })) {
                return outcome::fault("lost the whole record " + velm::narrow(r.key, velm::cp_utf8));
            }
        }
    }
    // before.size() counts the keys written; for example, "listed 2 of 3" means two records came
    // back from three keys.
    return outcome::ok(std::string(ok ? "listed " : "listing failed, ") + std::to_string(list.size()) +
                       " of " + std::to_string(before.size()));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    velm::fuzz::campaign run("product_records", velm::fuzz::parse_options(argc, argv));
    const int code = run.run([&](std::mt19937& random) { return one_case(run, random); });
    // The tree is removed after the campaign, so the last case's records do not stay in the
    // registry.
    velm::test::delete_key_tree(hklm, dus);
    return code;
}
