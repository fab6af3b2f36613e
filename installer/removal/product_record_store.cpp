#include "product_record_store.h"

#include "velm/registry.h"
#include "velm/registry_keys.h"

#include <cstdio>

namespace profile = velm::profile;
namespace values = velm::registry_values;

namespace {

// Every text value of a record is read into a buffer of this many characters.
constexpr std::size_t record_text_chars = 520;
// Names are enumerated into a buffer that takes 8 characters and the terminator, so a
// longer name breaks the listing off.
constexpr std::size_t record_name_buffer = record_key_name_length + 1;

std::wstring item_value_name(std::size_t number) {
    return values::product_item_prefix + std::to_wstring(number);
}

// The online-update block exactly as the installation wrote it: the record is written
// back with it, and every name in it is one the removal must unregister. Missing is an
// empty block; another type, an odd size or a block whose first name is empty spoil the
// record.
std::optional<std::wstring> read_online_update_block(HKEY key) {
    const wchar_t* const value_name = values::product_online_update;
    if (!velm::value_exists(key, value_name)) {
        return std::wstring();
    }
    const std::optional<velm::raw_value> value = velm::read_binary(key, value_name);
    if (!value || value->type != REG_MULTI_SZ || value->bytes.size() % sizeof(wchar_t) != 0) {
        return std::nullopt;
    }
    std::wstring block = velm::utf16_units(value->bytes);
    if (block.empty() || block.front() == L'\0') {
        return std::nullopt;
    }
    return block;
}

std::wstring today() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    wchar_t text[16] = {};
    std::swprintf(text, std::size(text), L"%04d/%02d/%02d", now.wYear, now.wMonth, now.wDay);
    return text;
}

bool write_values(HKEY key, const ProductRecord& record) {
    if (!velm::write_text(key, values::product_id, record.productId) ||
        !velm::write_text(key, values::product_name, record.productName) ||
        !velm::write_text(key, values::product_date, record.date)) {
        return false;
    }
    if (!record.onlineUpdateNames.empty()) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.onlineUpdateNames.data());
        const std::span<const std::uint8_t> block(
            bytes, record.onlineUpdateNames.size() * sizeof(wchar_t));
        if (!velm::write_binary(key, values::product_online_update, block,
                                REG_MULTI_SZ)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < record.items.size(); ++i) {
        const std::optional<std::wstring> text = profile::FormatProductItem(record.items[i]);
        if (!text || !velm::write_text(key, item_value_name(i + 1), *text)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ReadProductRecord(HKEY dus, const std::wstring& subkey, ProductRecord& record) {
    record.productId.clear();
    record.productName.clear();
    record.items.clear();
    const velm::opened_key key = velm::open_key(dus, subkey, KEY_READ);
    if (!key.opened()) {
        return false;
    }
    const auto id = velm::read_text(key.get(), values::product_id, record_text_chars);
    const auto name = velm::read_text(key.get(), values::product_name, record_text_chars);
    if (!id || !name) {
        return false;
    }
    record.productId = *id;
    record.productName = *name;
    record.date = velm::read_text(key.get(), values::product_date, record_text_chars)
                      .value_or(unknown_date);
    const std::optional<std::wstring> block = read_online_update_block(key.get());
    if (!block) {
        return false;
    }
    record.onlineUpdateNames = *block;
    for (std::size_t number = 1;; ++number) {
        const auto text = velm::read_text(key.get(), item_value_name(number), record_text_chars);
        if (!text) {
            return true;
        }
        std::optional<ProductItem> item = profile::ParseProductItem(*text);
        if (!item) {
            return false;
        }
        record.items.push_back(std::move(*item));
    }
}

bool LoadProductRecords(ProductRecordList& list) {
    list.clear();
    const velm::opened_key dus =
        velm::open_key(HKEY_LOCAL_MACHINE, velm::registry_keys::product_records, KEY_READ);
    if (dus.missing()) {
        return true;
    }
    if (!dus.opened()) {
        return false;
    }
    const velm::subkey_listing listing = velm::list_subkeys(dus.get(), record_name_buffer);
    for (const std::wstring& name : listing.names) {
        ProductRecord record;
        if (ReadProductRecord(dus.get(), name, record)) {
            record.keyName = name;
            list.push_back(std::move(record));
        }
    }
    return listing.complete;
}

bool IsRecordKeyName(std::wstring_view name) {
    return !name.empty() && name.size() <= record_key_name_length &&
           name.find_first_not_of(record_key_alphabet) == std::wstring_view::npos;
}

bool WriteProductRecord(HKEY dus, const std::wstring& name, ProductRecord& record,
                        bool refreshDate) {
    // The name is deleted with everything below it before the record is written: only a
    // record's own key name may come here, never a path into other keys.
    if (!IsRecordKeyName(name) || record.productId.empty() || record.productName.empty() ||
        record.items.empty()) {
        return false;
    }
    if (!velm::delete_tree(dus, name)) {
        return false;
    }
    const velm::opened_key key = velm::create_key(dus, name, KEY_ALL_ACCESS);
    if (!key.opened()) {
        return false;
    }
    if (refreshDate) {
        record.date = today();
    }
    return write_values(key.get(), record);
}

record_removal RemoveProductRecord(ProductRecordList& list, std::size_t index) {
    if (index >= list.size()) {
        return record_removal::failed;
    }
    const velm::opened_key dus =
        velm::open_key(HKEY_LOCAL_MACHINE, velm::registry_keys::product_records, KEY_ALL_ACCESS);
    if (!dus.opened() && !dus.missing()) {
        return record_removal::failed;
    }
    if (dus.opened() && !velm::delete_tree(dus.get(), list[index].keyName)) {
        return record_removal::failed;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    if (!list.empty()) {
        return record_removal::deleted;
    }
    const velm::opened_key parent =
        velm::open_key(HKEY_LOCAL_MACHINE, velm::registry_keys::velm, KEY_ALL_ACCESS);
    if (parent.missing()) {
        return record_removal::deleted;
    }
    // Only an empty DUS goes: keys that did not read as records (damaged ones) stay, and
    // the caller learns that product information is still there.
    const bool container_gone =
        parent.opened() &&
        velm::delete_empty_key(parent.get(), velm::registry_keys::product_records_subkey);
    return container_gone ? record_removal::deleted : record_removal::deleted_container_kept;
}
