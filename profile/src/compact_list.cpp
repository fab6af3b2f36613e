#include "velm/profile/dictionary_storage.h"

#include "decimal.h"
#include "out_of_memory.h"
#include "velm/profile/element_names.h"
#include "velm/registry.h"
#include "velm/text_compare.h"

namespace velm::profile {
namespace {

// List entries are read into a buffer of this many characters; a longer one is not an
// entry VELM could have written.
constexpr std::size_t entry_chars = 520;

struct entry_file {
    std::int32_t location = 0;
    std::wstring_view fileName;
};

// "first,location,file[,...]" or, without the first field, "location,file[,...]".
std::optional<entry_file> parse_entry(std::wstring_view text, bool withFirstField) {
    if (withFirstField) {
        const std::size_t comma = text.find(L',');
        if (comma == std::wstring_view::npos) {
            return std::nullopt;
        }
        text.remove_prefix(comma + 1);
    }
    const std::size_t location_end = text.find(L',');
    if (location_end == std::wstring_view::npos) {
        return std::nullopt;
    }
    const std::int32_t location = ReadDecimal(text.substr(0, location_end));
    text.remove_prefix(location_end + 1);
    return entry_file{location, text.substr(0, text.find(L','))};
}

// A list entry as stored: its text as VELM reads it, and its data whole. Kept entries are
// written back with their data, so what follows an embedded null character (or a missing
// terminator) survives the compaction unchanged.
struct stored_entry {
    std::wstring text;
    std::vector<std::uint8_t> data;
};

std::optional<stored_entry> read_entry(HKEY key, const std::wstring& name) {
    std::optional<std::wstring> text = read_text(key, name, entry_chars);
    std::optional<raw_value> stored = text ? read_binary(key, name) : std::nullopt;
    if (!stored || stored->type != REG_SZ) {
        return std::nullopt;
    }
    return stored_entry{std::move(*text), std::move(stored->bytes)};
}

// Writes the kept entries to the first names and deletes the values after them.
bool rewrite(HKEY key, const std::vector<std::wstring>& names,
             const std::vector<stored_entry>& kept) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool done = i < kept.size() ? write_binary(key, names[i], kept[i].data, REG_SZ)
                                          : delete_value(key, names[i]);
        if (!done) {
            return false;
        }
    }
    return true;
}

bool holds_numbered_item(const ProductItems& product, std::int32_t kind, std::wstring_view file) {
    for (const ProductItem& item : product) {
        if (item.kind == kind && item.registrationNumber != 0 &&
            equal_ignoring_case(item.fileName, file)) {
            return true;
        }
    }
    return false;
}

template <typename BelongsToProduct>
bool compact(HKEY key, const std::vector<std::wstring>& names, BelongsToProduct belongs) {
    std::vector<stored_entry> kept;
    bool changed = false;
    for (const std::wstring& name : names) {
        std::optional<stored_entry> entry = read_entry(key, name);
        if (!entry) {
            continue;
        }
        const std::optional<bool> theirs = belongs(entry->text);
        if (!theirs) {
            continue;  // unparsable: not kept should the list be rewritten
        }
        if (*theirs) {
            changed = true;
        } else {
            kept.push_back(std::move(*entry));
        }
    }
    return !changed || rewrite(key, names, kept);
}

}  // namespace

bool CompactList(HKEY key, const std::vector<std::wstring>& elementNames,
                 const ProductItems& product, std::int32_t kind, bool withFirstField) {
    return FailOnExhaustion([&] {
        return compact(key, elementNames, [&](const std::wstring& text) -> std::optional<bool> {
            const std::optional<entry_file> entry = parse_entry(text, withFirstField);
            if (!entry) {
                return std::nullopt;
            }
            return FindItem(product, entry->location, entry->fileName, kind, 0) != nullptr;
        });
    });
}

bool CompactUnusedList(HKEY key, const ProductItems& product, std::int32_t kind) {
    return FailOnExhaustion([&] {
        return compact(key, UnusedDictionaryNames(),
                       [&](const std::wstring& text) -> std::optional<bool> {
                           return holds_numbered_item(product, kind, text);
                       });
    });
}

}  // namespace velm::profile
