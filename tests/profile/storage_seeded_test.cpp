/*
 * Randomized robustness tests for RemoveFromProfiles and RemoveCommonRegistrations. Each test
 * seeds mt19937 with a fixed value, so every run sees the same rounds. Each round rebuilds the
 * registry from well-formed and spoiled values and calls the remover. It then checks that parsable
 * non-product entries of the dictionary list survive, that product entries go when the profile
 * index was intact, that the drt list is compacted with its count, and that at most one
 * registration goes per call. Counters make sure both the success and failure paths were taken.
 */
#include "velm/profile/dictionary_storage.h"
#include "velm/profile/element_names.h"

#include "velm_registry_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace velm::profile;
using namespace profile_test;
using velm::test::read_string;
using velm::test::value_names;
using velm::test::write_dword;
using velm::test::write_raw;
using velm::test::write_string;

// The profile index holds Number and File0, which names profile P; set1 is that profile's DicSet1
// key.
const std::wstring profiles = v34 + L"\\Profile";
const std::wstring set1 = profiles + L"\\P\\DicSet1";
const std::wstring drt = L"Software\\Orvane\\VELM\\DRT\\1.0";
const std::wstring dic_family = L"Software\\Orvane\\VELM\\DIC\\1.0";

// The items to remove: gone.dic at location 3 with kind dic, and C:\gone.drt with kind drt.
const ProductItems product = {{3, L"gone.dic", item_kind::dic, 1},
                              {6, L"C:\\gone.drt", item_kind::drt, 0}};

// The length is uniform in 0..max inclusive, and each byte keeps the low 8 bits of one draw.
std::vector<uint8_t> random_bytes(std::mt19937& rng, std::size_t max) {
    std::vector<uint8_t> bytes(std::uniform_int_distribution<std::size_t>(0, max)(rng));
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(rng());
    }
    return bytes;
}

// The entries mix product matches (also in upper case), near misses with another location or file,
// texts with fewer than two commas, and an empty string.
std::wstring random_entry(std::mt19937& rng) {
    static const wchar_t* const entries[] = {
        L"t,3,gone.dic", L"t,3,GONE.DIC,x", L"t,3,keep.dic", L"t,4,gone.dic", L"no comma",
        L"t,", L",,", L"t,x,gone.dic", L"t,99999999999,a", L"gone.dic", L"keep.dic", L""};
    return entries[rng() % std::size(entries)];
}

// Writes one value of any type and shape under a name, and records in written the text
// of a value written as an ordinary string (and forgets any other).
void random_value(std::mt19937& rng, const std::wstring& key, const std::wstring& name,
                  bool text_like, std::map<std::wstring, std::wstring>& written) {
    // Erasing first means that a raw or DWORD write leaves no stale expected text behind.
    written.erase(name);
    // Cases 0 and 1 each come one time in five, and the string case three times in five.
    switch (rng() % 5) {
    case 0:
        // A random registry type 0..11 with up to 1100 bytes.
        write_raw(HKEY_CURRENT_USER, key, name, static_cast<DWORD>(rng() % 12), random_bytes(rng, 1100));
        break;
    case 1:
        // Two times in three the value is small (0..3), otherwise a full 32-bit draw.
        write_dword(HKEY_CURRENT_USER, key, name, rng() % 3 ? rng() % 4 : rng());
        break;
    default: {
        // Non-entry text is a run of up to 299 'n' characters.
        const std::wstring text = text_like ? random_entry(rng) : std::wstring(rng() % 300, L'n');
        write_string(HKEY_CURRENT_USER, key, name, text);
        written[name] = text;
    }
    }
}

// True when the second field is exactly "3" and the third field equals gone.dic without letter
// case. For "t,3,GONE.DIC,x", first is 1, second is 3 and the file is "GONE.DIC", so it is true;
// for "t,4,gone.dic" it is false.
bool is_products(const std::wstring& text) {
    const std::size_t first = text.find(L',');
    const std::size_t second = first == std::wstring::npos ? first : text.find(L',', first + 1);
    if (second == std::wstring::npos) {
        return false;
    }
    const std::wstring location = text.substr(first + 1, second - first - 1);
    // With no third comma, find returns npos, and the count npos - second - 1 makes substr take
    // the rest of the text.
    const std::wstring file = text.substr(second + 1, text.find(L',', second + 1) - second - 1);
    return location == L"3" &&
           CompareStringOrdinal(file.c_str(), -1, L"gone.dic", -1, TRUE) == CSTR_EQUAL;
}

// Entries of the set's dictionary list that the list keeps: parsable and not the product's.
std::vector<std::wstring> kept_entries(const std::map<std::wstring, std::wstring>& written) {
    // Only values under the system dictionary names belong to the list; text written under unused
    // names is never expected to be kept.
    const auto& names = SystemDictionaryNames();
    std::vector<std::wstring> kept;
    for (const auto& [name, text] : written) {
        const bool listed = std::find(names.begin(), names.end(), name) != names.end();
        const std::size_t first = text.find(L',');
        // The same two-comma rule as is_products, so ",," is parsable (commas at 0 and 1), while
        // "t," and "no comma" are not.
        const bool parsable = first != std::wstring::npos &&
                              text.find(L',', first + 1) != std::wstring::npos;
        if (listed && parsable && !is_products(text)) {
            kept.push_back(text);
        }
    }
    return kept;
}

// Reads the values under the system names in name order, skipping those read_string does not
// return.
std::vector<std::wstring> list_texts(const std::wstring& key) {
    std::vector<std::wstring> texts;
    for (const std::wstring& name : SystemDictionaryNames()) {
        if (auto text = read_string(HKEY_CURRENT_USER, key, name)) {
            texts.push_back(*text);
        }
    }
    return texts;
}

class SeededStorage : public VelmRegistry {};

TEST_F(SeededStorage, MalformedValuesNeverCrashOrLoseWhatIsKept) {
    std::mt19937 rng(7130);
    int succeeded = 0;
    int failed = 0;
    for (int round = 0; round < 300; ++round) {
        velm::test::delete_key_tree(HKEY_CURRENT_USER, velm_key);
        // Profiles: a count and names, sometimes spoiled.
        std::map<std::wstring, std::wstring> profile_values;
        // A well-formed index with one profile, P.
        write_dword(HKEY_CURRENT_USER, profiles, L"Number", 1);
        write_string(HKEY_CURRENT_USER, profiles, L"File0", L"P");
        // One round in four spoils Number or File0. The remover may then not reach the set, so the
        // product check below is skipped for that round.
        const bool profiles_spoiled = rng() % 4 == 0;
        if (profiles_spoiled) {
            random_value(rng, profiles, rng() % 2 ? L"Number" : L"File0", false, profile_values);
        }
        std::map<std::wstring, std::wstring> written;
        const int values = std::uniform_int_distribution<int>(1, 8)(rng);
        for (int v = 0; v < values; ++v) {
            // Two writes in three go to system names, the rest to unused names.
            const auto& names = rng() % 3 ? SystemDictionaryNames() : UnusedDictionaryNames();
            random_value(rng, set1, names[rng() % names.size()], true, written);
        }
        // The electronic-dictionary list, sometimes with a count that does not fit.
        const std::uint32_t drt_count = rng() % 4;
        write_dword(HKEY_CURRENT_USER, drt, L"Count", drt_count);
        std::uint32_t drt_kept = 0;
        for (std::uint32_t i = 0; i < 3; ++i) {
            const std::wstring n = std::to_wstring(i);
            const bool gone = rng() % 2 == 0;
            drt_kept += !gone && i < drt_count ? 1 : 0;
            // C:\GONE.drt differs only in case from the product's C:\gone.drt, so drt_kept holds
            // only if that match ignores case.
            write_string(HKEY_CURRENT_USER, drt, L"File" + n, gone ? L"C:\\GONE.drt" : L"C:\\k.drt");
            write_string(HKEY_CURRENT_USER, drt, L"Title" + n, L"t");
            write_dword(HKEY_CURRENT_USER, drt, L"Type" + n, 1);
        }
        // One round in three spoils Count or File1, and the drt checks are then skipped.
        const bool drt_spoiled = rng() % 3 == 0;
        if (drt_spoiled) {
            std::map<std::wstring, std::wstring> ignored;
            random_value(rng, drt, rng() % 2 ? L"Count" : L"File1", false, ignored);
        }

        // Taken before the call, since the remover rewrites the list.
        const std::vector<std::wstring> kept_before = kept_entries(written);
        const bool ok = RemoveFromProfiles(HKEY_CURRENT_USER, product);
        (ok ? succeeded : failed)++;
        const std::vector<std::wstring> after = list_texts(set1);
        // Kept entries must survive whether the call succeeds or fails.
        for (const std::wstring& text : kept_before) {
            EXPECT_NE(std::find(after.begin(), after.end(), text), after.end())
                << "round " << round << " lost " << std::string(text.begin(), text.end());
        }
        if (ok && !profiles_spoiled) {
            EXPECT_TRUE(std::none_of(after.begin(), after.end(), is_products)) << "round " << round;
        }
        if (ok && !drt_spoiled) {
            // On success the count equals the kept entries, and those move to the front. For
            // example, count 3 with kept, gone and kept becomes count 2, with File0 and File1 both
            // C:\k.drt.
            EXPECT_EQ(velm::test::read_dword(HKEY_CURRENT_USER, drt, L"Count"), drt_kept)
                << "round " << round;
            for (std::uint32_t i = 0; i < drt_kept; ++i) {
                EXPECT_EQ(read_string(HKEY_CURRENT_USER, drt, L"File" + std::to_wstring(i)),
                          L"C:\\k.drt") << "round " << round;
            }
        }
    }
    // The run must take both roads to prove anything.
    EXPECT_GT(succeeded, 30);
    EXPECT_GT(failed, 5);
}

TEST_F(SeededStorage, MalformedRegistrationsEndWithAnAnswer) {
    std::mt19937 rng(4242);
    int removed = 0;
    for (int round = 0; round < 150; ++round) {
        velm::test::delete_key_tree(HKEY_LOCAL_MACHINE, velm_key);
        const int count = std::uniform_int_distribution<int>(1, 4)(rng);
        for (int r = 0; r < count; ++r) {
            const std::wstring key = dic_family + L"\\r" + std::to_wstring(r);
            write_string(HKEY_LOCAL_MACHINE, key, L"File", rng() % 2 ? L"3,gone.dic" : L"3,keep.dic");
            write_string(HKEY_LOCAL_MACHINE, key, L"Time", L"20240101000000");
            if (rng() % 3 == 0) {
                const wchar_t* names[] = {L"File", L"Time", L"Product"};
                write_raw(HKEY_LOCAL_MACHINE, key, names[rng() % 3], static_cast<DWORD>(rng() % 8),
                          random_bytes(rng, 600));
            }
        }
        // Subkeys are counted before and after, so the difference is what the call removed.
        const std::size_t before = velm::test::subkey_names(HKEY_LOCAL_MACHINE, dic_family).size();
        const bool ok = RemoveCommonRegistrations(product);
        const std::size_t after = velm::test::subkey_names(HKEY_LOCAL_MACHINE, dic_family).size();
        // At most the product's one registration goes, and only on success.
        EXPECT_LE(before - after, ok ? 1u : 0u) << "round " << round;
        removed += before - after;
    }
    // Over 150 rounds, more than 10 removals must happen, or the success path went untested.
    EXPECT_GT(removed, 10);
}

}  // namespace
