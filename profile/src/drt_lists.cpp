#include "velm/profile/dictionary_storage.h"

#include "velm/registry.h"
#include "velm/text_compare.h"
#include "out_of_memory.h"
#include "velm/registry_keys.h"

#include <algorithm>

namespace velm::profile {
namespace {

constexpr std::uint32_t max_entries = 100;
constexpr std::size_t path_chars = 261;

struct drt_entry {
    std::wstring file;
    std::wstring title;      // main list only
    std::uint32_t value = 0;  // "Type" in the main list, "Enable" in the language lists
};

struct drt_list {
    bool main = false;
    bool stored = false;  // its key exists
    std::uint32_t storedCount = 0;
    std::vector<drt_entry> entries;
};

std::wstring numbered(const wchar_t* prefix, std::uint32_t i) { return prefix + std::to_wstring(i); }
const wchar_t* value_prefix(const drt_list& list) {
    return list.main ? registry_values::drt_type_prefix : registry_values::drt_enable_prefix;
}

// A list whose count is missing or above 100, or one of whose entries is missing, cannot
// be loaded.
bool load_list(HKEY key, drt_list& list) {
    const std::optional<std::uint32_t> count = read_dword(key, registry_values::drt_count);
    if (!count || *count > max_entries) {
        return false;
    }
    list.stored = true;
    list.storedCount = *count;
    for (std::uint32_t i = 0; i < *count; ++i) {
        drt_entry entry;
        const auto file = read_text(key, numbered(registry_values::drt_file_prefix, i), path_chars);
        const auto value = read_dword(key, numbered(value_prefix(list), i));
        std::optional<std::wstring> title;
        if (list.main) {
            // A title is shown text with no limit of its own, so it is read whole: a long
            // one must neither spoil the list nor come back cut when the list is rewritten.
            title = read_text(key, numbered(registry_values::drt_title_prefix, i));
        }
        if (!file || !value || (list.main && !title)) {
            return false;
        }
        list.entries.push_back({*file, title.value_or(L""), *value});
    }
    return true;
}

bool load_language_list(HKEY drt, const wchar_t* subkey, drt_list& list) {
    const opened_key key = open_key(drt, subkey, KEY_READ);
    if (key.missing()) {
        return true;
    }
    return key.opened() && load_list(key.get(), list);
}

// Rewrites a list in place: the kept entries over the first indexes, the count, then the
// values past the new end are deleted. Should a write fail halfway, every kept entry is
// still stored at least once; a list is never left emptied first.
bool store_list(HKEY key, const drt_list& list) {
    for (std::uint32_t i = 0; i < list.entries.size(); ++i) {
        const drt_entry& entry = list.entries[i];
        if (!write_text(key, numbered(registry_values::drt_file_prefix, i), entry.file) ||
            (list.main &&
             !write_text(key, numbered(registry_values::drt_title_prefix, i), entry.title)) ||
            !write_dword(key, numbered(value_prefix(list), i), entry.value)) {
            return false;
        }
    }
    const auto kept = static_cast<std::uint32_t>(list.entries.size());
    if (!write_dword(key, registry_values::drt_count, kept)) {
        return false;
    }
    for (std::uint32_t i = kept; i < list.storedCount; ++i) {
        if (!delete_value(key, numbered(registry_values::drt_file_prefix, i)) ||
            (list.main && !delete_value(key, numbered(registry_values::drt_title_prefix, i))) ||
            !delete_value(key, numbered(value_prefix(list), i))) {
            return false;
        }
    }
    return true;
}

bool remove_path(drt_list& list, const std::wstring& path) {
    const auto before = list.entries.size();
    std::erase_if(list.entries,
                  [&](const drt_entry& e) { return equal_ignoring_case(e.file, path); });
    return list.entries.size() != before;
}

std::optional<std::wstring> drt_path(const ProductItem& item) {
    if (item.location == 6) {
        return item.fileName;
    }
    const std::optional<paths::VelmFilePath> path = ResolveItemPath(item.location, item.fileName);
    if (!path) {
        return std::nullopt;
    }
    return path->text();
}

bool remove_from_drt_lists(HKEY hive, const ProductItems& product) {
    if (!HasItemsOfKind(product, item_kind::drt)) {
        return true;
    }
    drt_list main;
    main.main = true;
    drt_list japanese;
    drt_list english;
    {
        const opened_key drt = open_key(hive, registry_keys::drt_registrations, KEY_READ);
        if (drt.missing()) {
            return true;  // no lists: nothing names the product's files
        }
        if (!drt.opened() || !load_list(drt.get(), main)) {
            // The user's lists are VELM's to repair; the machine's must be sound.
            return hive == HKEY_CURRENT_USER;
        }
        if (!load_language_list(drt.get(), registry_keys::drt_japanese_subkey, japanese) ||
            !load_language_list(drt.get(), registry_keys::drt_english_subkey, english)) {
            return false;
        }
    }
    std::vector<bool> changed(3, false);
    for (const ProductItem& item : product) {
        if (item.kind != item_kind::drt) {
            continue;
        }
        const std::optional<std::wstring> path = drt_path(item);
        if (!path) {
            return false;
        }
        changed[0] = remove_path(main, *path) || changed[0];
        changed[1] = remove_path(japanese, *path) || changed[1];
        changed[2] = remove_path(english, *path) || changed[2];
    }
    const opened_key drt = open_key(hive, registry_keys::drt_registrations, KEY_ALL_ACCESS);
    if ((changed[0] || changed[1] || changed[2]) && !drt.opened()) {
        return false;
    }
    if (changed[0] && !store_list(drt.get(), main)) {
        return false;
    }
    const std::pair<const wchar_t*, drt_list*> languages[] = {
        {registry_keys::drt_japanese_subkey, &japanese},
        {registry_keys::drt_english_subkey, &english}};
    for (std::size_t i = 0; i < 2; ++i) {
        if (!changed[i + 1]) {
            continue;
        }
        const opened_key key = create_key(drt.get(), languages[i].first, KEY_ALL_ACCESS);
        if (!key.opened() || !store_list(key.get(), *languages[i].second)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool RemoveFromDrtLists(HKEY hive, const ProductItems& product) {
    return FailOnExhaustion([&] { return remove_from_drt_lists(hive, product); });
}

}  // namespace velm::profile
