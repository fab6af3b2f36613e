// The dictionary-storage operations answer success or failure only. Running out of memory
// while a list is copied is one more failure: it must not escape as an exception into a
// removal that then stops without a word. Lists are rewritten only after they were copied
// whole, so a list is still either untouched or fully compacted.
#pragma once

#include <new>
#include <utility>

namespace velm::profile {

template <typename Operation>
bool FailOnExhaustion(Operation&& operation) noexcept {
    try {
        return std::forward<Operation>(operation)();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace velm::profile
