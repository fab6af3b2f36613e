#include "product_record_store.h"

#include "velm/registry.h"

#include <ctime>
#include <random>
#include <string_view>

namespace {

// 36^8 names leave collisions rare; the bound only keeps a registry that answers
// "exists" for every name from holding the run forever.
constexpr int max_draws = 10000;

}  // namespace

std::optional<std::wstring> NewRecordKeyName(HKEY dus) {
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
    std::uniform_int_distribution<std::size_t> pick(0, record_key_alphabet.size() - 1);
    for (int draw = 0; draw < max_draws; ++draw) {
        std::wstring name;
        for (std::size_t i = 0; i < record_key_name_length; ++i) {
            name += record_key_alphabet[pick(generator)];
        }
        const velm::opened_key existing = velm::open_key(dus, name, KEY_READ);
        if (existing.missing()) {
            return name;
        }
        if (!existing.opened()) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}
