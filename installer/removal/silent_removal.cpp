#include "removal_procedure.h"

#include "product_record_store.h"

#include <algorithm>

namespace {

using namespace removal_result;

std::optional<std::size_t> FindProduct(const ProductRecordList& records,
                                       const std::wstring& productId) {
    const auto found = std::find_if(records.begin(), records.end(), [&](const ProductRecord& r) {
        return r.productId == productId;  // product IDs are compared exactly
    });
    if (productId.empty() || found == records.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - records.begin());
}

int RemoveSilently(const std::wstring& productId) {
    if (!CheckRemovalRights()) {
        return rights_missing;
    }
    if (IsOnMemoryDictionaryInUse()) {
        return on_memory_dictionary_in_use;
    }
    ProductRecordList records;
    LoadProductRecords(records);  // a listing that broke off still offers what it read
    const std::optional<std::size_t> index = FindProduct(records, productId);
    if (!index) {
        return product_not_found;
    }
    const ProductRecord& record = records[*index];
    if (!RemoveProduct(record)) {
        return take_out_failed;
    }
    NotifyInputMethod();
    const bool onlineUpdateFailed =
        !record.onlineUpdateNames.empty() && !UnregisterOnlineUpdate(record);
    // With the last record, a DUS key that stays behind does not keep the product.
    if (RemoveProductRecord(records, *index) == record_removal::failed) {
        return record_not_deleted;
    }
    if (!records.empty() || UninstallRemovalTool()) {
        return onlineUpdateFailed ? online_update_failed : removed;
    }
    return removal_tool_kept;
}

}  // namespace

int RemoveProductSilently(const std::wstring& productId) {
    try {
        return RemoveSilently(productId);
    } catch (...) {
        // The product could not be taken out; its record is deleted only after every step
        // before it succeeded, so it stays for a later run to try again.
        return take_out_failed;
    }
}
