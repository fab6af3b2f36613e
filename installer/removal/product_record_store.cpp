#include "product_record_store.h"

#include "removal_registry.h"
#include "velm/profile/registry_access.h"

#include <cstdio>

namespace profile = velm::profile;

namespace {

// Every text value of a record is read into a buffer of this many characters.
constexpr std::size_t record_text_chars = 520;
// Names are enumerated into a buffer that takes 8 characters and the terminator, so a
// longer name breaks the listing off.
constexpr std::size_t record_name_buffer = record_key_name_length + 1;

std::wstring item_value_name(std::size_t number) {
    return removal_registry::item_value_prefix + std::to_wstring(number);
}

// The online-update block as the installation wrote it. Missing is an empty block;
// another type, an odd size or a block whose first name is empty spoil the record.
std::optional<std::wstring> read_online_update_block(HKEY key) {
    DWORD type = 0;
    const LONG probe = ::RegQueryValueExW(key, removal_registry::online_update_value, nullptr,
                                          &type, nullptr, nullptr);
    if (probe == ERROR_FILE_NOT_FOUND) {
        return std::wstring();
    }
    const std::optional<profile::raw_value> value =
        profile::ReadRaw(key, removal_registry::online_update_value);
    if (probe != ERROR_SUCCESS || !value || value->type != REG_MULTI_SZ ||
        value->bytes.size() % sizeof(wchar_t) != 0) {
        return std::nullopt;
    }
    std::wstring data(value->bytes.size() / sizeof(wchar_t), L'\0');
    std::copy(value->bytes.begin(), value->bytes.end(), reinterpret_cast<std::uint8_t*>(data.data()));
    if (data.empty() || data.front() == L'\0') {
        return std::nullopt;
    }
    // Kept as a well-formed block even when the stored data lacks its final terminators.
    ProductRecord names;
    names.onlineUpdateNames = std::move(data);
    std::wstring block;
    for (const std::wstring& name : OnlineUpdateNames(names)) {
        block += name;
        block += L'\0';
    }
    block += L'\0';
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
    if (!profile::WriteText(key, removal_registry::product_id_value, record.productId) ||
        !profile::WriteText(key, removal_registry::product_name_value, record.productName) ||
        !profile::WriteText(key, removal_registry::date_value, record.date)) {
        return false;
    }
    if (!record.onlineUpdateNames.empty()) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.onlineUpdateNames.data());
        const profile::raw_value block{
            REG_MULTI_SZ,
            {bytes, bytes + record.onlineUpdateNames.size() * sizeof(wchar_t)}};
        if (!profile::WriteRaw(key, removal_registry::online_update_value, block)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < record.items.size(); ++i) {
        const std::optional<std::wstring> text = profile::FormatProductItem(record.items[i]);
        if (!text || !profile::WriteText(key, item_value_name(i + 1), *text)) {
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
    const profile::opened_key key = profile::OpenKey(dus, subkey, KEY_READ);
    if (!key.opened()) {
        return false;
    }
    const auto id = profile::ReadText(key.get(), removal_registry::product_id_value, record_text_chars);
    const auto name = profile::ReadText(key.get(), removal_registry::product_name_value, record_text_chars);
    if (!id || !name) {
        return false;
    }
    record.productId = *id;
    record.productName = *name;
    record.date = profile::ReadText(key.get(), removal_registry::date_value, record_text_chars)
                      .value_or(unknown_date);
    const std::optional<std::wstring> block = read_online_update_block(key.get());
    if (!block) {
        return false;
    }
    record.onlineUpdateNames = *block;
    for (std::size_t number = 1;; ++number) {
        const auto text = profile::ReadText(key.get(), item_value_name(number), record_text_chars);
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
    const profile::opened_key dus =
        profile::OpenKey(HKEY_LOCAL_MACHINE, removal_registry::dus_key, KEY_READ);
    if (dus.missing()) {
        return true;
    }
    if (!dus.opened()) {
        return false;
    }
    const profile::subkey_listing listing = profile::ListSubkeys(dus.get(), record_name_buffer);
    for (const std::wstring& name : listing.names) {
        ProductRecord record;
        if (ReadProductRecord(dus.get(), name, record)) {
            record.keyName = name;
            list.push_back(std::move(record));
        }
    }
    return listing.complete;
}

bool WriteProductRecord(HKEY dus, const std::wstring& name, ProductRecord& record,
                        bool refreshDate) {
    if (name.empty() || record.productId.empty() || record.productName.empty() ||
        record.items.empty()) {
        return false;
    }
    if (!profile::DeleteSubkeyTree(dus, name)) {
        return false;
    }
    const profile::opened_key key = profile::CreateKey(dus, name);
    if (!key.opened()) {
        return false;
    }
    if (refreshDate) {
        record.date = today();
    }
    return write_values(key.get(), record);
}

bool RemoveProductRecord(ProductRecordList& list, std::size_t index) {
    if (index >= list.size()) {
        return false;
    }
    const profile::opened_key dus =
        profile::OpenKey(HKEY_LOCAL_MACHINE, removal_registry::dus_key, KEY_ALL_ACCESS);
    if (!dus.opened() && !dus.missing()) {
        return false;
    }
    if (dus.opened() && !profile::DeleteSubkeyTree(dus.get(), list[index].keyName)) {
        return false;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    if (!list.empty()) {
        return true;
    }
    const profile::opened_key velm =
        profile::OpenKey(HKEY_LOCAL_MACHINE, removal_registry::velm_key, KEY_ALL_ACCESS);
    if (velm.missing()) {
        return true;
    }
    if (!velm.opened()) {
        return false;
    }
    // Only an empty DUS goes: keys that did not read as records (damaged ones) stay, and
    // the failure tells the caller that product information is still there.
    const LONG result = ::RegDeleteKeyW(velm.get(), removal_registry::dus_subkey);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}
