/*
 * Removes a product's items from the dictionary lists kept in a hive's profiles.
 * RemoveFromProfiles runs the whole walk inside FailOnExhaustion. It enumerates the version keys,
 * opens each version's profile subkey, reads the profile count and names, and compacts the
 * dictionary-set, abbreviation and association lists for each kind the product contains. It then
 * compacts the template list under Common, and last calls RemoveFromDrtLists. Missing keys are
 * skipped as nothing to do, while any other failure stops the walk and returns false.
 */
#include "velm/profile/dictionary_storage.h"

#include "decimal.h"
#include "out_of_memory.h"
#include "velm/profile/element_names.h"
#include "velm/registry.h"
#include "velm/registry_keys.h"

namespace velm::profile {
namespace {

// Version key names are enumerated into a buffer of 32 characters.
constexpr std::size_t version_name_buffer = 32;
// A profile's subkey name is at most 260 characters.
constexpr std::size_t profile_name_chars = 261;
// Version keys whose leading number is below 21 are left out of the walk.
constexpr int first_listed_version = 21;

// Outcome of opening a child key: done, skipped because missing, or failed for any other reason.
enum class step { done, skipped, failed };

// Opens a subkey for full access: missing is skipped, any other error fails.
step open_child(HKEY parent, const std::wstring& name, opened_key& out) {
    out = open_key(parent, name, KEY_ALL_ACCESS);
    if (out.opened()) {
        return step::done;
    }
    return out.missing() ? step::skipped : step::failed;
}

// One list and its unused list in the subkey of a profile (or of Common).
bool compact_lists(HKEY parent, const std::wstring& subkey,
                   const std::vector<std::wstring>& elementNames, const ProductItems& product,
                   std::int32_t kind, bool withFirstField) {
    opened_key key;
    const step opened = open_child(parent, subkey, key);
    if (opened != step::done) {
        // A missing subkey counts as success, since it holds nothing to compact.
        return opened == step::skipped;
    }
    return CompactList(key.get(), elementNames, product, kind, withFirstField) &&
           CompactUnusedList(key.get(), product, kind);
}

bool compact_profile(HKEY profile, const ProductItems& product) {
    if (HasItemsOfKind(product, item_kind::dic)) {
        // set % 10 turns 1 to 9 into DicSet1 to DicSet9 and 10 into DicSet0, covering all ten
        // sets.
        for (int set = 1; set <= 10; ++set) {
            if (!compact_lists(profile, L"DicSet" + std::to_wstring(set % 10),
                               SystemDictionaryNames(), product, item_kind::dic, true)) {
                return false;
            }
        }
    }
    if (HasItemsOfKind(product, item_kind::dar) &&
        !compact_lists(profile, registry_keys::abbreviation_subkey,
                       NumberedNames(L"システムデータ", 30), product, item_kind::dar, true)) {
        return false;
    }
    // Each list is touched only when the product has items of its kind; with none, that step
    // succeeds without opening anything.
    return !HasItemsOfKind(product, item_kind::dsy) ||
           compact_lists(profile, registry_keys::association_subkey, TenNames(L"辞書"), product,
                         item_kind::dsy, true);
}

bool compact_profiles(HKEY profiles, const ProductItems& product) {
    const std::uint32_t count =
        read_dword(profiles, registry_values::profile_count).value_or(0);
    for (std::uint32_t j = 0; j < count; ++j) {
        const std::optional<std::wstring> name = read_text(
            profiles, registry_values::profile_name_prefix + std::to_wstring(j),
            profile_name_chars);
        // A profile index without a readable name fails the whole removal instead of being
        // skipped.
        if (!name) {
            return false;
        }
        opened_key profile;
        const step opened = open_child(profiles, *name, profile);
        // A listed profile whose subkey is missing is skipped; a failed open or failed compaction
        // stops the loop.
        if (opened == step::failed ||
            (opened == step::done && !compact_profile(profile.get(), product))) {
            return false;
        }
    }
    return true;
}

bool compact_templates(HKEY version, const ProductItems& product) {
    opened_key common;
    const step opened = open_child(version, registry_keys::common_subkey, common);
    if (opened != step::done) {
        return opened == step::skipped;
    }
    // Templates are compacted with withFirstField false, unlike the profile lists.
    return !HasItemsOfKind(product, item_kind::des) ||
           compact_lists(common.get(), registry_keys::templates_subkey, TenNames(L"文書"),
                         product, item_kind::des, false);
}

bool compact_version(HKEY velm, const std::wstring& name, const ProductItems& product) {
    opened_key version;
    step opened = open_child(velm, name, version);
    if (opened != step::done) {
        return opened == step::skipped;
    }
    opened_key profiles;
    opened = open_child(version.get(), registry_keys::profile_subkey, profiles);
    if (opened != step::done) {
        // A version without profiles is not set up; its templates are left alone too.
        return opened == step::skipped;
    }
    // Templates are only reached after every profile of the version succeeded.
    return compact_profiles(profiles.get(), product) && compact_templates(version.get(), product);
}

bool remove_from_profiles(HKEY hive, const ProductItems& product) {
    const std::optional<std::vector<std::wstring>> versions = EnumerateVersionKeys(hive);
    if (!versions) {
        return false;
    }
    // No version keys means nothing was set up, so success is returned without opening the key.
    if (versions->empty()) {
        return true;
    }
    opened_key velm;
    const step opened = open_child(hive, registry_keys::velm, velm);
    if (opened != step::done) {
        return opened == step::skipped;
    }
    for (const std::wstring& version : *versions) {
        if (!compact_version(velm.get(), version, product)) {
            return false;
        }
    }
    // Runs only after every version was compacted without failure.
    return RemoveFromDrtLists(hive, product);
}

}  // namespace

bool IsVersionKeyName(const std::wstring& name) {
    // Names of two characters or of four with a dot third pass the shape check: "34" and "34.1"
    // pass, while "3.1" and "340" fail. The first two characters must then read as at least 21.
    const bool shaped = name.size() == 2 || (name.size() == 4 && name[2] == L'.');
    if (!shaped) {
        return false;
    }
    return ReadDecimal(std::wstring_view(name).substr(0, 2)) >= first_listed_version;
}

std::optional<std::vector<std::wstring>> EnumerateVersionKeys(HKEY hive) {
    const opened_key velm = open_key(hive, registry_keys::velm, KEY_READ);
    // A hive without the key is an empty list, not an error.
    if (velm.missing()) {
        return std::vector<std::wstring>{};
    }
    if (!velm.opened()) {
        return std::nullopt;
    }
    const subkey_listing listing = list_subkeys(velm.get(), version_name_buffer);
    // A partial listing is treated as failure rather than used.
    if (!listing.complete) {
        return std::nullopt;
    }
    std::vector<std::wstring> versions;
    for (const std::wstring& name : listing.names) {
        if (IsVersionKeyName(name)) {
            versions.push_back(name);
        }
    }
    return versions;
}

bool RemoveFromProfiles(HKEY hive, const ProductItems& product) {
    return FailOnExhaustion([&] { return remove_from_profiles(hive, product); });
}

}  // namespace velm::profile
