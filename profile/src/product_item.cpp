/*
 * Converts product item records between their comma-separated text form
 * "location,fileName,KIND[,number]" and ProductItem values, and queries lists of such items.
 * Parsing and formatting both validate through IsValidProductItem, so neither accepts an item the
 * other would reject. Kinds are stored as consecutive numbers starting at item_kind::first,
 * matched to the five kind texts by position.
 */
#include "velm/profile/product_item.h"

#include "decimal.h"
#include "velm/text_compare.h"

#include <array>

namespace velm::profile {
namespace {

// Order matters: the index plus item_kind::first is the kind number, so "DIC" is item_kind::first
// itself.
constexpr std::array<std::wstring_view, 5> kind_texts = {L"DIC", L"DAR", L"DSY", L"DES", L"DRT"};

// Every comma starts a new field and empty fields are kept. "" gives one empty field, "a,,b" gives
// three, and "a,b," ends with an empty field.
std::vector<std::wstring_view> split_fields(std::wstring_view text) {
    std::vector<std::wstring_view> fields;
    for (;;) {
        const std::size_t comma = text.find(L',');
        fields.push_back(text.substr(0, comma));
        if (comma == std::wstring_view::npos) {
            return fields;
        }
        text.remove_prefix(comma + 1);
    }
}

// Exactly one of the five texts, in upper case: stored kinds are never written otherwise,
// so any other spelling marks a damaged record.
std::optional<std::int32_t> kind_of_text(std::wstring_view text) {
    for (std::size_t i = 0; i < kind_texts.size(); ++i) {
        if (text == kind_texts[i]) {
            return static_cast<std::int32_t>(i) + item_kind::first;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::wstring_view> ItemKindText(std::int32_t kind) {
    if (kind < item_kind::first || kind > item_kind::last) {
        return std::nullopt;
    }
    return kind_texts[static_cast<std::size_t>(kind - item_kind::first)];
}

bool IsValidProductItem(const ProductItem& item) {
    return item.location >= 0 && item.location <= max_item_location && !item.fileName.empty() &&
           item.fileName.size() <= max_item_file_name && ItemKindText(item.kind).has_value();
}

std::optional<ProductItem> ParseProductItem(std::wstring_view text) {
    const std::vector<std::wstring_view> fields = split_fields(text);
    // Three fields leave the registration number at 0; more than four fields or fewer than three
    // is rejected.
    if (fields.size() < 3 || fields.size() > 4) {
        return std::nullopt;
    }
    // For example, "3,abc.dic,DIC,12" gives location 3, file name "abc.dic", the first kind and
    // number 12.
    const std::optional<std::int32_t> kind = kind_of_text(fields[2]);
    if (!kind) {
        return std::nullopt;
    }
    const std::int32_t number = fields.size() == 4 ? ReadDecimal(fields[3]) : 0;
    ProductItem item{ReadDecimal(fields[0]), std::wstring(fields[1]), *kind, number};
    if (!IsValidProductItem(item)) {
        return std::nullopt;
    }
    return item;
}

std::optional<std::wstring> FormatProductItem(const ProductItem& item) {
    if (!IsValidProductItem(item)) {
        return std::nullopt;
    }
    std::wstring text = std::to_wstring(item.location);
    text += L',';
    text += item.fileName;
    text += L',';
    text += *ItemKindText(item.kind);
    // A number of zero or less is left out, so parsing the text back gives 0 rather than a
    // negative number.
    if (item.registrationNumber > 0) {
        text += L',';
        text += std::to_wstring(item.registrationNumber);
    }
    return text;
}

std::size_t CountItems(const ProductItems& items) { return items.size(); }

// Counts only items whose kind matches exactly; an unknown kind counts zero.
std::size_t CountItems(const ProductItems& items, std::int32_t kind) {
    std::size_t count = 0;
    for (const ProductItem& item : items) {
        count += item.kind == kind ? 1 : 0;
    }
    return count;
}

bool HasItemsOfKind(const ProductItems& items, std::int32_t kind) {
    return CountItems(items, kind) > 0;
}

// Returns the k-th item of that kind, counting from zero; with two DIC items, k = 1 gives the
// second and k = 2 gives null.
const ProductItem* ItemOfKind(const ProductItems& items, std::int32_t kind, std::size_t k) {
    for (const ProductItem& item : items) {
        if (item.kind == kind && k-- == 0) {
            return &item;
        }
    }
    return nullptr;
}

const ProductItem* FindItem(const ProductItems& items, std::int32_t location,
                            std::wstring_view fileName, std::int32_t kind,
                            std::int32_t registrationNumber) {
    for (const ProductItem& item : items) {
        // A registrationNumber of 0 matches any stored number, and file names are compared
        // ignoring case; the first match is returned.
        if (item.location == location && item.kind == kind &&
            (registrationNumber == 0 || item.registrationNumber == registrationNumber) &&
            equal_ignoring_case(item.fileName, fileName)) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace velm::profile
