/*
 * Splits, extends and merges installed-product records. The online-update names form one
 * multi-string block: OnlineUpdateNames splits it into names, and AppendOnlineUpdateName rebuilds
 * its tail. MergeProductRecord uses both to add the names the target lacks. It matches items by
 * location, kind and case-insensitive file name, then finishes with NormalizeItems, which regroups
 * the items by kind and drops repeats.
 */
#include "product_record.h"

#include "velm/text_compare.h"

#include <algorithm>

using velm::equal_ignoring_case;

std::vector<std::wstring> OnlineUpdateNames(const ProductRecord& record) {
    std::vector<std::wstring> names;
    std::wstring_view rest = record.onlineUpdateNames;
    while (!rest.empty()) {
        // A block with no terminator counts as one name running to its end. Adjacent terminators
        // give empty pieces, which are skipped: L"a\0\0b\0\0" yields "a" and "b".
        const std::size_t end = std::min(rest.find(L'\0'), rest.size());
        if (end > 0) {
            names.emplace_back(rest.substr(0, end));
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return names;
}

void AppendOnlineUpdateName(ProductRecord& record, std::wstring_view name) {
    if (name.empty()) {
        return;  // an empty name is no name
    }
    // The block's final terminators go and come back after the new name; whatever the
    // block held before them stays as it was.
    std::wstring& block = record.onlineUpdateNames;
    // For example, L"a\0\0" is cut to "a" and gains one separator, so appending "b" gives
    // "a\0b\0\0". A block made only of terminators is cut to empty, so the result is "b\0\0" with
    // no leading separator.
    const std::size_t held = block.find_last_not_of(L'\0');
    block.resize(held == std::wstring::npos ? 0 : held + 1);
    if (!block.empty()) {
        block += L'\0';
    }
    block += name;
    block += L'\0';
    block += L'\0';
}

namespace {

bool holds_online_update_name(const ProductRecord& record, const std::wstring& name) {
    for (const std::wstring& held : OnlineUpdateNames(record)) {
        if (equal_ignoring_case(held, name)) {
            return true;
        }
    }
    return false;
}

// Unlike repeats, this match also compares kind and ignores the registration number.
ProductItem* same_file(ProductItems& items, const ProductItem& wanted) {
    for (ProductItem& item : items) {
        if (item.location == wanted.location && item.kind == wanted.kind &&
            equal_ignoring_case(item.fileName, wanted.fileName)) {
            return &item;
        }
    }
    return nullptr;
}

// A later item repeats a kept one when it names the same file with the same number, or
// names the same file and carries no number at all.
bool repeats(const ProductItem& later, const ProductItem& kept) {
    // The order of the arguments matters: a later 0 matches any kept number, but a kept 0 matches
    // only a later 0.
    return later.location == kept.location &&
           (later.registrationNumber == 0 ||
            later.registrationNumber == kept.registrationNumber) &&
           equal_ignoring_case(later.fileName, kept.fileName);
}

}  // namespace

// The product name and the missing online-update names are taken before any item is checked. An
// invalid item therefore leaves target carrying other's name and names, plus whichever items came
// before it.
bool MergeProductRecord(ProductRecord& target, const ProductRecord& other) {
    if (other.productName.empty()) {
        return false;
    }
    target.productName = other.productName;
    for (const std::wstring& name : OnlineUpdateNames(other)) {
        if (!holds_online_update_name(target, name)) {
            AppendOnlineUpdateName(target, name);
        }
    }
    for (const ProductItem& item : other.items) {
        if (ProductItem* held = same_file(target.items, item)) {
            // A number of 0 or below in other never overwrites the held one. For example, held 5
            // with other 0 stays 5, while other 7 replaces it.
            if (item.registrationNumber > 0) {
                held->registrationNumber = item.registrationNumber;
            }
        } else if (velm::profile::IsValidProductItem(item)) {
            target.items.push_back(item);
        } else {
            return false;
        }
    }
    NormalizeItems(target);
    return true;
}

// Each outer pass collects one kind's items in their original order. Repeats are searched only
// from kind_begin on, so items of different kinds never suppress one another.
void NormalizeItems(ProductRecord& record) {
    ProductItems normalized;
    for (std::int32_t kind = velm::profile::item_kind::first;
         kind <= velm::profile::item_kind::last; ++kind) {
        const std::size_t kind_begin = normalized.size();
        for (const ProductItem& item : record.items) {
            if (item.kind != kind) {
                continue;
            }
            bool repeated = false;
            for (std::size_t i = kind_begin; i < normalized.size() && !repeated; ++i) {
                repeated = repeats(item, normalized[i]);
            }
            if (!repeated) {
                normalized.push_back(item);
            }
        }
    }
    record.items = std::move(normalized);
}
