/*
 * Implements the MD5 wrappers over the platform's cryptographic provider: a provider context and a
 * hash object are acquired once, each digest feeds data to the hash object and reads its value
 * back, and the hash object is rebuilt for every later digest. Every platform failure throws
 * std::runtime_error carrying the last error code.
 */
#include "velm/crypt/md5.h"

#include "velm/heap_resource.h"

#include <cstring>
#include <stdexcept>

namespace velm::crypt::detail {
namespace {

[[noreturn]] void raise_platform_error(const char* message) {
    // The error code is read first, before building the message can change it.
    const DWORD code = ::GetLastError();
    throw std::runtime_error(std::string(message) + ": Code=" + std::to_string(code) + ".");
}

}  // namespace

csp_wrapper::csp_wrapper(const provider_parameters& p) {
    if (!::CryptAcquireContextW(context_.put(), nullptr, p.name.c_str(), p.type, p.flags)) {
        raise_platform_error("csp_wrapper(): CryptAcquireContext() failed.");
    }
}

hash_wrapper::hash_wrapper(const csp_wrapper& csp, ALG_ID algorithm) {
    if (!::CryptCreateHash(csp.get(), algorithm, 0, 0, hash_.put())) {
        raise_platform_error("hash_wrapper(): CryptCreateHash() failed.");
    }
}

void calc_hash(const hash_wrapper& hash, const std::uint8_t* data, std::uint32_t length) {
    if (!::CryptHashData(hash.get(), data, length, 0)) {
        raise_platform_error("calc_hash(): CryptHashData() failed.");
    }
}

std::vector<std::uint8_t> get_hash_buffer(const hash_wrapper& hash) {
    DWORD size = 0;
    DWORD size_length = sizeof size;
    // The value's size is asked for first so that the buffer can be allocated to fit it.
    if (!::CryptGetHashParam(hash.get(), HP_HASHSIZE, reinterpret_cast<BYTE*>(&size),
                             &size_length, 0)) {
        raise_platform_error("get_hash_buffer(): CryptGetHashParam() failed.");
    }
    // At least one byte is requested, even when the reported size is zero.
    unique_heap_block block(::HeapAlloc(::GetProcessHeap(), 0, size == 0 ? 1 : size));
    if (!block) {
        throw std::runtime_error("get_hash_buffer(): heap error");
    }
    auto* bytes = static_cast<BYTE*>(block.get());
    DWORD value_length = size;
    if (!::CryptGetHashParam(hash.get(), HP_HASHVAL, bytes, &value_length, 0)) {
        raise_platform_error("get_hash_buffer(): CryptGetHashParam() failed.");
    }
    // Only the value_length bytes the provider actually wrote are copied out.
    return std::vector<std::uint8_t>(bytes, bytes + value_length);
}

namespace os_depend {

md5_impl::md5_impl(const provider_parameters& parameters) {
    // The context and hash are built locally first, so a failure throws before state_ owns
    // anything.
    csp_wrapper csp(parameters);
    std::optional<hash_wrapper> hash;
    hash.emplace(csp, parameters.algorithm);
    state_.owned.reset(new provider{parameters, std::move(csp), std::move(hash)});
}

md5_impl::~md5_impl() = default;

void md5_impl::digest_into(const std::uint8_t* data, std::uint32_t length, std::uint8_t* out) {
    provider& p = *state_.owned;
    // The first digest uses the hash object made by the constructor.
    if (state_.used) {
        // A hash object that has given its value cannot take more data.
        p.hash.reset();
        p.hash.emplace(p.csp, p.parameters.algorithm);
    }
    // The object is marked used before hashing, so a digest that throws still forces a fresh hash
    // object next time.
    state_.used = true;
    calc_hash(*p.hash, data, length);
    const std::vector<std::uint8_t> value = get_hash_buffer(*p.hash);
    if (value.size() == 16) {
        std::memcpy(out, value.data(), 16);
    } else {
        // Only the first four bytes are cleared; the other twelve keep whatever the caller put
        // there.
        std::memset(out, 0, 4);
    }
}

}  // namespace os_depend
}  // namespace velm::crypt::detail
