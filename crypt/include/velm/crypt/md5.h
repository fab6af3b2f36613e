// MD5 (RFC 1321) through the operating system's cryptographic provider. The digest keys
// the protected area of dictionary headers and proves the file broker's launch token, so
// both sides must get the platform's MD5, not a home-made one.
#pragma once

#include "velm/crypt_resource.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velm::crypt::detail {

// What to ask the platform for: a provider by name and type, how to acquire its context,
// and which hash algorithm to run.
struct provider_parameters {
    std::wstring name;
    DWORD type;
    DWORD flags;
    ALG_ID algorithm;
};

// The fixed provider: the enhanced RSA provider in verify-context mode (no key container
// is ever created or touched), hashing with MD5.
struct crypt_impl {
    static provider_parameters parameters() {
        return {L"Microsoft Enhanced Cryptographic Provider v1.0", 1 /* PROV_RSA_FULL */,
                0xF0000000 /* CRYPT_VERIFYCONTEXT */, 0x8003 /* CALG_MD5 */};
    }
};

// An acquired provider context, released with the object. Throws std::runtime_error.
class csp_wrapper {
public:
    explicit csp_wrapper(const provider_parameters& parameters);
    HCRYPTPROV get() const noexcept { return context_.get(); }

private:
    unique_crypt_provider context_;
};

// One hash object of the provider, destroyed with the object. Throws std::runtime_error.
class hash_wrapper {
public:
    hash_wrapper(const csp_wrapper& csp, ALG_ID algorithm);
    HCRYPTHASH get() const noexcept { return hash_.get(); }

private:
    unique_crypt_hash hash_;
};

// Feeds bytes to a hash object. Throws std::runtime_error.
void calc_hash(const hash_wrapper& hash, const std::uint8_t* data, std::uint32_t length);

// The hash object's value, fetched through a process-heap block. Throws std::runtime_error.
std::vector<std::uint8_t> get_hash_buffer(const hash_wrapper& hash);

namespace os_depend {

// Holds the provider for the lifetime of the object; a hash object can take only one
// digest, so it is renewed before every digest after the first.
class md5_impl {
public:
    md5_impl(const md5_impl&) = delete;
    md5_impl& operator=(const md5_impl&) = delete;
    virtual ~md5_impl();

protected:
    explicit md5_impl(const provider_parameters& parameters);
    // The 16-byte digest of the data; the first four bytes of out are zero when the
    // provider answers with a value of another length.
    void digest_into(const std::uint8_t* data, std::uint32_t length, std::uint8_t* out);

private:
    struct provider {
        provider_parameters parameters;
        csp_wrapper csp;
        std::optional<hash_wrapper> hash;
    };
    struct state {
        std::unique_ptr<provider> owned;
        bool used = false;
    };
    state state_;
};

}  // namespace os_depend

template <typename Impl>
class md5_logic : public os_depend::md5_impl {
public:
    md5_logic() : md5_impl(Impl::parameters()) {}
    // Throws std::runtime_error when the platform refuses.
    void digest(const void* data, std::uint32_t length, std::uint8_t (&out)[16]) {
        digest_into(static_cast<const std::uint8_t*>(data), length, out);
    }
};

}  // namespace velm::crypt::detail
