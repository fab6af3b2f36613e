// Owner for a block taken from the process heap, in the family of unique_resource.h.
#pragma once

#include "velm/unique_resource.h"

#include <windows.h>

namespace velm {

struct process_heap_block_traits {
    using value_type = void*;
    static value_type empty() noexcept { return nullptr; }
    static void close(value_type v) noexcept { ::HeapFree(::GetProcessHeap(), 0, v); }
};

using unique_heap_block = unique_resource<process_heap_block_traits>;

}  // namespace velm
