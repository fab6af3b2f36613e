#include "product_record_store.h"

#include "velm/registry.h"
#include "velm/registry_keys.h"

namespace {

// Indexes of the records of each product ID (compared exactly), groups in the order of
// their first record.
std::vector<std::vector<std::size_t>> group_by_product(const ProductRecordList& list) {
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto group = groups.begin();
        while (group != groups.end() && list[group->front()].productId != list[i].productId) {
            ++group;
        }
        if (group == groups.end()) {
            groups.push_back({i});
        } else {
            group->push_back(i);
        }
    }
    return groups;
}

// The record with the greatest date wins (an unknown date sorts last and wins); every
// other record of the group is merged into it in list order.
std::optional<ProductRecord> merge_group(const ProductRecordList& list,
                                         const std::vector<std::size_t>& group) {
    ProductRecord winner = list[group.front()];
    for (std::size_t i = 1; i < group.size(); ++i) {
        const ProductRecord& next = list[group[i]];
        if (next.date > winner.date) {
            ProductRecord old_winner = std::move(winner);
            winner = next;
            if (!MergeProductRecord(winner, old_winner)) {
                return std::nullopt;
            }
        } else if (!MergeProductRecord(winner, next)) {
            return std::nullopt;
        }
    }
    return winner;
}

// The merged record is written under a new key before any old key of the group goes, so
// a failed write leaves every original record, and with it the means to remove the
// product, in place. A half-written new key is taken away again.
bool replace_group(HKEY dus, const ProductRecordList& list, const std::vector<std::size_t>& group,
                   ProductRecord& winner) {
    const std::optional<std::wstring> name = NewRecordKeyName(dus);
    if (!name) {
        return false;
    }
    if (!WriteProductRecord(dus, *name, winner, false)) {
        velm::delete_tree(dus, *name);
        return false;
    }
    for (const std::size_t i : group) {
        if (!velm::delete_tree(dus, list[i].keyName)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ConsolidateProductRecords(ProductRecordList& list) {
    if (!LoadProductRecords(list)) {
        return false;
    }
    const std::vector<std::vector<std::size_t>> groups = group_by_product(list);
    velm::opened_key dus;
    for (const std::vector<std::size_t>& group : groups) {
        if (group.size() < 2) {
            continue;
        }
        if (!dus.opened()) {
            dus = velm::open_key(HKEY_LOCAL_MACHINE, velm::registry_keys::product_records,
                                 KEY_ALL_ACCESS);
            if (!dus.opened()) {
                return false;
            }
        }
        std::optional<ProductRecord> winner = merge_group(list, group);
        if (!winner || !replace_group(dus.get(), list, group, *winner)) {
            return false;
        }
    }
    return true;
}
