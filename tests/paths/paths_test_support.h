// Fixtures shared by the paths tests: environment variables set for one test, and a clean
// registry sandbox for the keys VELM's folder handling reads.
#pragma once

#include "velm/test/registry_fixture.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace velm::paths_test {

// Sets (or with none, removes) an environment variable of this process and puts the old
// value back afterwards.
class scoped_environment {
public:
    scoped_environment(std::wstring name, const std::optional<std::wstring>& value);
    scoped_environment(const scoped_environment&) = delete;
    scoped_environment& operator=(const scoped_environment&) = delete;
    ~scoped_environment();

private:
    std::wstring name_;
    std::optional<std::wstring> previous_;
};

// Starts and ends a test without any of the keys VELM's folder handling reads, in both
// hives.
class orvane_sandbox : public velm::test::registry_sandbox {
public:
    orvane_sandbox();
};

// The registry paths as the tests spell them, independently of the library.
inline constexpr wchar_t velm_folders[] = L"Software\\Orvane\\Velm\\SETUP\\Folder";
inline constexpr wchar_t shared_folders[] = L"Software\\Orvane\\Common\\SETUP\\Folder";
inline constexpr wchar_t user_cst_flag[] = L"Software\\Orvane\\Common\\UserCstFlag";
inline constexpr wchar_t velm34[] = L"Software\\Orvane\\VELM\\34.0";

}  // namespace velm::paths_test
