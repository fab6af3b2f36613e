// Every registry test of the profile library starts and ends without VELM's keys in
// either hive, and removes the maker's key above them when it is left empty.
#pragma once

#include "velm/test/registry_fixture.h"

#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <string>

namespace profile_test {

// The paths as the tests spell them, independently of the library.
inline const std::wstring velm_key = L"Software\\Orvane\\VELM";
inline const std::wstring v34 = L"Software\\Orvane\\VELM\\34.0";

struct empty_orvane_cleanup {
    ~empty_orvane_cleanup() {
        SHDeleteEmptyKeyW(HKEY_CURRENT_USER, L"Software\\Orvane");
        SHDeleteEmptyKeyW(HKEY_LOCAL_MACHINE, L"Software\\Orvane");
    }
};

class VelmRegistry : public ::testing::Test {
protected:
    empty_orvane_cleanup cleanup_;
    velm::test::scoped_key user_{HKEY_CURRENT_USER, velm_key};
    velm::test::scoped_key machine_{HKEY_LOCAL_MACHINE, velm_key};
};

}  // namespace profile_test
