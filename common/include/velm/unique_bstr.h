// Owner of a COM string (BSTR), in the same holder family as the handles and COM pointers.
// Users link oleaut32.
#pragma once

#include "velm/unique_resource.h"

#include <oleauto.h>

namespace velm {

struct bstr_traits {
    using value_type = BSTR;
    static value_type empty() noexcept { return nullptr; }
    static void close(value_type v) noexcept { ::SysFreeString(v); }
};

using unique_bstr = unique_resource<bstr_traits>;

}  // namespace velm
