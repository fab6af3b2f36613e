// Owners for CryptoAPI handles, in the same family as the holders of unique_resource.h.
#pragma once

#include "velm/unique_resource.h"

#include <windows.h>
#include <wincrypt.h>

namespace velm {

struct crypt_provider_traits {
    using value_type = HCRYPTPROV;
    static value_type empty() noexcept { return 0; }
    static void close(value_type v) noexcept { ::CryptReleaseContext(v, 0); }
};
struct crypt_hash_traits {
    using value_type = HCRYPTHASH;
    static value_type empty() noexcept { return 0; }
    static void close(value_type v) noexcept { ::CryptDestroyHash(v); }
};

using unique_crypt_provider = unique_resource<crypt_provider_traits>;
using unique_crypt_hash = unique_resource<crypt_hash_traits>;

}  // namespace velm
