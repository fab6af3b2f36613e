// The dictionary removal over damaged profiles: dictionary lists of a VELM 34 profile
// filled with damaged entries and values of every type. Whatever the answer, no entry
// that is not the product's may be lost.
#include "campaign.h"

#include "velm/profile/dictionary_storage.h"
#include "velm/profile/element_names.h"
#include "velm/test/mutation.h"
#include "velm/test/registry_fixture.h"
#include "velm/text.h"

#include <algorithm>
#include <map>

namespace {

using namespace velm::profile;
using velm::fuzz::outcome;

const HKEY hkcu = HKEY_CURRENT_USER;
const std::wstring velm_key = L"Software\\Orvane\\VELM";
const std::wstring profiles = velm_key + L"\\34.0\\Profile";
const std::wstring set1 = profiles + L"\\P\\DicSet1";

const ProductItems product = {{3, L"gone.dic", item_kind::dic, 1}};

const std::vector<std::string> kKeywords = {",", ",3,", "gone.dic", "keep.dic", "\\", "3"};

std::wstring entry(std::mt19937& random) {
    static const wchar_t* const entries[] = {
        L"t,3,gone.dic", L"t,3,GONE.DIC,x", L"t,3,keep.dic", L"t,4,gone.dic", L"no comma",
        L"t,", L",,", L"t,x,keep.dic", L"t,99999999999,a", L"keep.dic", L"題名,0,keep2.dic", L""};
    std::wstring text = entries[random() % std::size(entries)];
    return random() % 2 ? velm::test::mutate_wide(text, random, kKeywords) : text;
}

// Entries longer than this are not entries VELM could have written: a rewrite drops them.
constexpr std::size_t kLongestEntry = 519;

// Whether the entry must survive: a plain text of a listed name, short enough to be read,
// with at least a title, a location and a file, that cannot be taken for the product's
// file however its fields are read.
bool must_survive(const std::wstring& name, const std::wstring& text) {
    const auto& names = SystemDictionaryNames();
    if (std::find(names.begin(), names.end(), name) == names.end() ||
        text.size() > kLongestEntry || text.find(L'\0') != std::wstring::npos ||
        std::count(text.begin(), text.end(), L',') < 2) {
        return false;
    }
    std::wstring lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::towlower);
    return lower.find(L"gone") == std::wstring::npos;
}

std::string listing(const std::map<std::wstring, std::wstring>& values) {
    std::string text;
    for (const auto& [name, value] : values) {
        text += velm::narrow(name + L"=" + value, velm::cp_utf8) + "\n";
    }
    return text;
}

// The texts under the system list's names, where kept entries are rewritten to.
std::vector<std::wstring> list_texts() {
    std::vector<std::wstring> texts;
    for (const std::wstring& name : SystemDictionaryNames()) {
        if (auto text = velm::test::read_string(hkcu, set1, name)) {
            texts.push_back(*text);
        }
    }
    return texts;
}

outcome one_case(velm::fuzz::campaign& run, std::mt19937& random) {
    velm::test::delete_key_tree(hkcu, velm_key);
    velm::test::write_dword(hkcu, profiles, L"Number", 1);
    velm::test::write_string(hkcu, profiles, L"File0", L"P");
    std::map<std::wstring, std::wstring> written;
    for (auto n = 1 + random() % 8; n > 0; --n) {
        const auto& names = random() % 4 ? SystemDictionaryNames() : UnusedDictionaryNames();
        const std::wstring& name = names[random() % names.size()];
        if (random() % 6 == 0) {
            std::vector<std::uint8_t> bytes(random() % 600);
            std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<std::uint8_t>(random()); });
            velm::test::write_raw(hkcu, set1, name, static_cast<DWORD>(random() % 12), bytes);
            written[name] = L"<raw>";
        } else {
            written[name] = entry(random);
            velm::test::write_string(hkcu, set1, name, written[name]);
        }
    }
    run.set_input(listing(written));
    std::vector<std::wstring> kept;
    for (const auto& [name, text] : written) {
        if (text != L"<raw>" && must_survive(name, text)) {
            kept.push_back(text);
        }
    }
    const bool ok = RemoveFromProfiles(hkcu, product);
    const std::vector<std::wstring> after = list_texts();
    for (const std::wstring& text : kept) {
        if (std::find(after.begin(), after.end(), text) == after.end()) {
            return outcome::fault("lost the entry " + velm::narrow(text, velm::cp_utf8));
        }
    }
    if (ok && std::find(after.begin(), after.end(), L"t,3,gone.dic") != after.end()) {
        return outcome::fault("the product's entry stayed after a success");
    }
    return outcome::ok(ok ? "removed" : "failed");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    velm::fuzz::campaign run("profile_removal", velm::fuzz::parse_options(argc, argv));
    const int code = run.run([&](std::mt19937& random) { return one_case(run, random); });
    velm::test::delete_key_tree(hkcu, velm_key);
    return code;
}
