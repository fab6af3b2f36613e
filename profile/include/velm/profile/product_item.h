// One file that an installed dictionary product placed: where it lies (a folder code),
// its name, its dictionary kind and the machine-wide registration it was given. Product
// records keep their items as texts "location,file,KIND[,number]"; the dictionary-set
// editing takes a product's files out of VELM's lists by these fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velm::profile {

// Item kinds as product records number them (not as the install request does).
namespace item_kind {
inline constexpr std::int32_t dic = 1;  // conversion dictionaries of the dictionary sets
inline constexpr std::int32_t dar = 2;  // abbreviation data
inline constexpr std::int32_t dsy = 3;  // association dictionaries
inline constexpr std::int32_t des = 4;  // templates
inline constexpr std::int32_t drt = 5;  // electronic dictionaries
inline constexpr std::int32_t first = dic;
inline constexpr std::int32_t last = drt;
}  // namespace item_kind

// Stored folder codes of items run from 0 to 8.
inline constexpr std::int32_t max_item_location = 8;
// A file name fills at most a 260-character path buffer.
inline constexpr std::size_t max_item_file_name = 260;

struct ProductItem {
    std::int32_t location = 0;
    std::wstring fileName;
    std::int32_t kind = 0;
    // 0 when the item has no machine-wide registration.
    std::int32_t registrationNumber = 0;

    friend bool operator==(const ProductItem&, const ProductItem&) = default;
};

using ProductItems = std::vector<ProductItem>;

// "DIC" .. "DRT" for kinds 1 .. 5; none for any other kind.
std::optional<std::wstring_view> ItemKindText(std::int32_t kind);

// Whether the item could be stored: location 0..8, a file name of 1..260 characters,
// kind 1..5.
bool IsValidProductItem(const ProductItem& item);

// Reads "location,file,KIND" or "location,file,KIND,number". None for an item text that
// does not make a valid item: fewer than three or more than four fields, an empty or
// over-long file name, a location outside 0..8, a kind other than the five upper-case
// texts, or a number too large for 32 bits. A location or number that is not a number
// reads as 0.
std::optional<ProductItem> ParseProductItem(std::wstring_view text);

// The stored text of an item; the number is written only when above 0. None for an item
// that cannot be stored.
std::optional<std::wstring> FormatProductItem(const ProductItem& item);

// Item queries.
std::size_t CountItems(const ProductItems& items);
std::size_t CountItems(const ProductItems& items, std::int32_t kind);
bool HasItemsOfKind(const ProductItems& items, std::int32_t kind);
// The k-th (from 0) item of a kind, or null.
const ProductItem* ItemOfKind(const ProductItems& items, std::int32_t kind, std::size_t k);
// The first item with that location, kind and file name (compared without letter case)
// whose registration number equals the one asked for; 0 in the query matches any number.
const ProductItem* FindItem(const ProductItems& items, std::int32_t location,
                            std::wstring_view fileName, std::int32_t kind,
                            std::int32_t registrationNumber);

}  // namespace velm::profile
