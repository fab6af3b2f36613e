// Every registry test of the profile library starts and ends without VELM's keys in
// either hive.
#pragma once

#include "velm/test/registry_fixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace profile_test {

// The paths as the tests spell them, independently of the library.
inline const std::wstring velm_key = L"Software\\Orvane\\VELM";
inline const std::wstring v34 = L"Software\\Orvane\\VELM\\34.0";

class VelmRegistry : public ::testing::Test {
protected:
    velm::test::registry_sandbox sandbox_{
        {{HKEY_CURRENT_USER, velm_key}, {HKEY_LOCAL_MACHINE, velm_key}}};
};

}  // namespace profile_test
