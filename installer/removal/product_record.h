// One installed dictionary product as its installation recorded it, and the merging of
// two records of the same product.
#pragma once

#include "velm/profile/product_item.h"

#include <string>
#include <string_view>
#include <vector>

using velm::profile::ProductItem;
using velm::profile::ProductItems;

// What a record without a "Date" value shows as its installation date. It sorts after
// every "yyyy/mm/dd" date, so such a record wins when duplicates are merged.
inline constexpr wchar_t unknown_date[] = L"<不明>";

struct ProductRecord {
    std::wstring productId;
    std::wstring productName;
    std::wstring date;
    // The names registered with the online-update service as one multi-string block, kept
    // exactly as stored: each name ended by a null character, the block ended by one more;
    // an empty string inside it ends nothing. Empty when there are none.
    std::wstring onlineUpdateNames;
    ProductItems items;
    // The record's subkey under DUS.
    std::wstring keyName;
};

using ProductRecordList = std::vector<ProductRecord>;

// The non-empty names of the whole block, in order.
std::vector<std::wstring> OnlineUpdateNames(const ProductRecord& record);
// Adds the name at the end of the block, keeping everything the block held.
void AppendOnlineUpdateName(ProductRecord& record, std::wstring_view name);

// Folds other into target: the target takes other's product name, the online-update names
// it lacks, the items it lacks, and for items both hold, other's registration number when
// that is above 0. Fails for an empty product name of other or an invalid item; target is
// then partly merged.
bool MergeProductRecord(ProductRecord& target, const ProductRecord& other);

// Orders the items by kind (DIC, DAR, DSY, DES, DRT), keeping their order within a kind,
// and drops repeats: an item whose location, file name (without letter case) and number
// equal those of an earlier item of its kind, where a later number 0 equals any earlier
// number. Items of any other kind could never be stored and are dropped.
void NormalizeItems(ProductRecord& record);
