/*
 * Removes the machine-wide registrations that a product's numbered items name, under each kind's
 * family keys in HKEY_LOCAL_MACHINE. First it loads every family that the product's kinds reach
 * and checks each registration for a well-formed "File", "Time" and optional "Product". One
 * malformed registration, or a family that fails to open, stops the removal before anything is
 * deleted. Then each item with a registration number above 0 picks its family by that number, is
 * matched to a registration by its "location,file" text, and that registration's subkey is
 * deleted.
 */
#include "velm/profile/dictionary_storage.h"

#include "velm/registry.h"
#include "velm/text_compare.h"
#include "out_of_memory.h"
#include "velm/registry_keys.h"

#include <algorithm>
#include <map>

namespace velm::profile {
namespace {

// The "File" value joins a one-digit folder code, a comma and a file of up to 260 characters, e.g.
// "8," plus 260 characters makes 262.
constexpr std::size_t max_file_chars = 262;
constexpr std::size_t max_product_chars = 260;
constexpr std::size_t max_time_chars = 16;
constexpr std::size_t registration_name_buffer = 256;

struct registration {
    std::wstring keyName;
    std::wstring file;
};

std::wstring family_path(const wchar_t* family) {
    return std::wstring(registry_keys::velm) + L"\\" + family;
}

// The families a kind's registration numbers name: number n is entry n - 1.
std::vector<const wchar_t*> families_of(std::int32_t kind) {
    switch (kind) {
    case item_kind::dic:
        return {registry_keys::dic_family};
    case item_kind::dar:
        return {registry_keys::dar1_family, registry_keys::dar2_family, registry_keys::dar3_family};
    case item_kind::dsy:
        return {registry_keys::dsy_family};
    case item_kind::des:
        return {registry_keys::des_family};
    default:
        return {};
    }
}

// A registration must carry a "File" of 1..262 characters; a "Product", when there, has
// 1..260. Missing, mistyped or over-long values spoil it.
bool text_fits(HKEY key, const wchar_t* name, std::size_t max_chars, bool required) {
    if (!value_exists(key, name)) {
        return !required;
    }
    // The buffer must also hold the terminator, so max_chars + 1 admits texts of up to max_chars
    // characters.
    const std::optional<std::wstring> text = read_text(key, name, max_chars + 1);
    return text && !text->empty();
}

// "Time" is YYYYMMDDhhmmss, possibly followed by two more digits: 14 or 16 digits.
bool time_fits(HKEY key) {
    const std::optional<std::wstring> text =
        read_text(key, registry_values::registration_time, max_time_chars + 1);
    const auto digit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    return text && (text->size() == 14 || text->size() == 16) &&
           std::all_of(text->begin(), text->end(), digit);
}

std::optional<std::vector<registration>> load_family(const wchar_t* family) {
    std::vector<registration> loaded;
    const opened_key family_key = open_key(HKEY_LOCAL_MACHINE, family_path(family), KEY_READ);
    // With no family key, nothing is registered: the result is an empty list, not a failure.
    if (family_key.missing()) {
        return loaded;
    }
    if (!family_key.opened()) {
        return std::nullopt;
    }
    const subkey_listing listing = list_subkeys(family_key.get(), registration_name_buffer);
    for (const std::wstring& name : listing.names) {
        const opened_key key = open_key(family_key.get(), name, KEY_READ);
        // A subkey that cannot be opened is passed over; it does not stop the load.
        if (!key.opened()) {
            continue;
        }
        if (!text_fits(key.get(), registry_values::registration_file, max_file_chars, true) ||
            !time_fits(key.get()) ||
            !text_fits(key.get(), registry_values::registration_product, max_product_chars,
                       false)) {
            return std::nullopt;
        }
        loaded.push_back(
            {name, *read_text(key.get(), registry_values::registration_file, max_file_chars + 1)});
    }
    return loaded;
}

bool delete_registration(const wchar_t* family, const std::wstring& name) {
    const opened_key key = open_key(HKEY_LOCAL_MACHINE, family_path(family), KEY_ALL_ACCESS);
    if (key.missing()) {
        return true;
    }
    return key.opened() && delete_tree(key.get(), name);
}

bool remove_common_registrations(const ProductItems& product) {
    // Every family the product could name is loaded, and must load, before anything goes.
    std::map<const wchar_t*, std::vector<registration>> lists;
    // Only kinds 1 to 4 are walked; electronic dictionaries name no family.
    for (std::int32_t kind = item_kind::dic; kind <= item_kind::des; ++kind) {
        if (!HasItemsOfKind(product, kind)) {
            continue;
        }
        for (const wchar_t* family : families_of(kind)) {
            std::optional<std::vector<registration>> loaded = load_family(family);
            if (!loaded) {
                return false;
            }
            // The map is keyed by the family constant's pointer. families_of hands back the same
            // constants on every call, so the second pass finds each list.
            lists[family] = std::move(*loaded);
        }
    }
    for (std::int32_t kind = item_kind::dic; kind <= item_kind::des; ++kind) {
        const std::vector<const wchar_t*> families = families_of(kind);
        for (const ProductItem& item : product) {
            if (item.kind != kind || item.registrationNumber <= 0) {
                continue;
            }
            // A number past the kind's family count makes the whole removal fail, e.g. an
            // abbreviation item numbered 4 when there are three families, or a dictionary item
            // numbered above 1.
            if (item.fileName.empty() || item.fileName.size() > max_item_file_name ||
                static_cast<std::size_t>(item.registrationNumber) > families.size()) {
                return false;
            }
            const wchar_t* family = families[static_cast<std::size_t>(item.registrationNumber) - 1];
            // Items keep the location and the file apart, while registrations store them joined,
            // e.g. location 3 and "a.dic" give "3,a.dic".
            const std::wstring file = std::to_wstring(item.location) + L"," + item.fileName;
            std::vector<registration>& list = lists[family];
            const auto found = std::find_if(list.begin(), list.end(), [&](const registration& r) {
                return equal_ignoring_case(r.file, file);
            });
            if (found == list.end()) {
                continue;
            }
            if (!delete_registration(family, found->keyName)) {
                return false;
            }
            // Taking the deleted registration off the list means a second item with the same file
            // matches the next registration of that file, not the one already gone.
            list.erase(found);
        }
    }
    return true;
}

}  // namespace

bool RemoveCommonRegistrations(const ProductItems& product) {
    return FailOnExhaustion([&] { return remove_common_registrations(product); });
}

}  // namespace velm::profile
