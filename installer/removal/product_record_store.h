// The product records in the registry: one subkey of DUS (local machine) per installed
// product. Every operation answers success or failure; none shows anything.
#pragma once

#include "product_record.h"

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Key names of records: at most 8 characters of the alphabet; new ones have exactly 8.
inline constexpr std::size_t record_key_name_length = 8;
inline constexpr std::wstring_view record_key_alphabet = L"0123456789abcdefghijklmnopqrstuvwxyz";

// Whether the text can name a record's key: 1 to 8 characters of the alphabet.
bool IsRecordKeyName(std::wstring_view name);

// Reads the record stored under the subkey of the DUS key. Fails for a record that lacks
// its ID or name, holds a damaged online-update block or an invalid item.
bool ReadProductRecord(HKEY dus, const std::wstring& subkey, ProductRecord& record);

// Replaces the list with every valid record, in the registry's order. No DUS key is an
// empty list. Fails when DUS cannot be read or its listing breaks off (a key name longer
// than 8 characters included); the list then holds the records read before.
bool LoadProductRecords(ProductRecordList& list);

// Writes the record under the subkey anew (anything there before is deleted). With
// refreshDate the record's date becomes today's. Fails for a name that is no record key
// name, an empty ID or product name, a record without items, an item that cannot be
// stored, or any registry error.
bool WriteProductRecord(HKEY dus, const std::wstring& name, ProductRecord& record,
                        bool refreshDate);

// A fresh 8-character name from "0123456789abcdefghijklmnopqrstuvwxyz" under which no key
// exists yet; none when the registry cannot tell.
std::optional<std::wstring> NewRecordKeyName(HKEY dus);

// What removing a record did.
enum class record_removal {
    failed,                  // no such record, or its key is still there
    deleted,                 // the record is gone (with the last record, DUS too)
    deleted_container_kept,  // the last record is gone, but DUS stays: something else is
                             // in it, or it could not be deleted
};

// Deletes the record's key and takes the record out of the list. With the last record the
// DUS key goes too when nothing else is left in it.
record_removal RemoveProductRecord(ProductRecordList& list, std::size_t index);

// Merges the stored records that share a product ID (compared exactly) into one record
// each, written under a new key. The list is loaded here and not kept up to date: callers
// reload it.
bool ConsolidateProductRecords(ProductRecordList& list);
