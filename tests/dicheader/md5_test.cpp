/*
 * Tests md5_logic over crypt_impl against known digests, and checks that one object starts each
 * digest from a fresh state. It also checks the runtime_error texts thrown when the platform
 * refuses a provider or a hash algorithm.
 */
#include "velm/crypt/md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <stdexcept>
#include <string>

namespace {

using velm::crypt::detail::crypt_impl;
using velm::crypt::detail::md5_logic;
using velm::crypt::detail::provider_parameters;

// Two lowercase hex digits per byte; the three-char buffer leaves room for snprintf's terminating
// zero.
std::string hex(const std::uint8_t (&d)[16]) {
    std::string s;
    char two[3];
    for (const std::uint8_t b : d) {
        std::snprintf(two, sizeof two, "%02x", b);
        s += two;
    }
    return s;
}

std::string digest_of(md5_logic<crypt_impl>& md5, const std::string& text) {
    std::uint8_t out[16] = {};
    md5.digest(text.data(), static_cast<std::uint32_t>(text.size()), out);
    return hex(out);
}

// The test suite of RFC 1321, all through one object: each digest after the first must
// start from a fresh hash object.
TEST(Md5, AgreesWithTheRfc1321TestSuiteOnOneObject) {
    const std::pair<std::string, std::string> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // One object serves all seven inputs in turn.
    md5_logic<crypt_impl> md5;
    for (const auto& [input, expected] : suite) {
        EXPECT_EQ(digest_of(md5, input), expected) << '"' << input << '"';
    }
}

TEST(Md5, SecondDigestCoversOnlyTheSecondInput) {
    md5_logic<crypt_impl> md5;
    digest_of(md5, "a");
    // Had the state carried over from "a", this would equal the digest of "abc".
    EXPECT_EQ(digest_of(md5, "bc"), "5360af35bde9ebd8f01f492dc059593c");  // MD5("bc"), not "abc"
    EXPECT_EQ(digest_of(md5, "abc"), "900150983cd24fb0d6963f7d28e17f72");
}

// Providers with a parameter the platform refuses, to see the failure texts.
struct unknown_provider {
    // A provider name the platform does not know, so acquiring the context fails inside the
    // constructor.
    static provider_parameters parameters() {
        return {L"No Such Cryptographic Provider", 1, 0xF0000000, 0x8003};
    }
};
struct not_a_hash {
    static provider_parameters parameters() {
        auto p = crypt_impl::parameters();
        p.algorithm = 0x80FF;  // of the hash class, but no algorithm the provider knows
        return p;
    }
};

// Builds and drops an md5_logic. Returns the constructor's runtime_error text, or "no failure",
// which neither regex accepts.
template <typename Impl>
std::string construction_failure() {
    try {
        md5_logic<Impl> md5;
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no failure";
}

TEST(Md5, PlatformFailuresCarryTheOperationAndTheLastError) {
    // Each text names the wrapper and the platform call, then Code= with a nonzero decimal number.
    const std::regex acquire(R"(csp_wrapper\(\): CryptAcquireContext\(\) failed\.: Code=[1-9][0-9]*\.)");
    const std::regex create(R"(hash_wrapper\(\): CryptCreateHash\(\) failed\.: Code=[1-9][0-9]*\.)");
    const std::string a = construction_failure<unknown_provider>();
    const std::string c = construction_failure<not_a_hash>();
    EXPECT_TRUE(std::regex_match(a, acquire)) << a;
    EXPECT_TRUE(std::regex_match(c, create)) << c;
}

}  // namespace
