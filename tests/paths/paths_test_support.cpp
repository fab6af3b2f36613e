/*
 * Implements the test helpers. scoped_environment saves a variable's current value when
 * constructed, then sets or removes the variable, and its destructor restores the saved value or
 * removes the variable again. orvane_sandbox hands registry_sandbox three key paths under each of
 * the user and machine hives.
 */
#include "paths_test_support.h"

namespace velm::paths_test {
namespace {

std::optional<std::wstring> environment_value(const std::wstring& name) {
    // A zero-size query returns the length including the terminator, or 0 when the variable is
    // missing. The second call returns the length without the terminator, which the resize cuts
    // off.
    const DWORD needed = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (needed == 0) {
        return std::nullopt;
    }
    std::wstring value(needed, L'\0');
    const DWORD length = GetEnvironmentVariableW(name.c_str(), value.data(), needed);
    value.resize(length);
    return value;
}

std::vector<velm::test::sandbox_key> sandbox_keys() {
    std::vector<velm::test::sandbox_key> keys;
    for (const HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        for (const wchar_t* key : {L"Software\\Orvane\\Velm\\SETUP", L"Software\\Orvane\\Common",
                                   L"Software\\Orvane\\VELM\\34.0"}) {
            keys.push_back({hive, key});
        }
    }
    return keys;
}

}  // namespace

scoped_environment::scoped_environment(std::wstring name, const std::optional<std::wstring>& value)
    : name_(std::move(name)), previous_(environment_value(name_)) {
    SetEnvironmentVariableW(name_.c_str(), value ? value->c_str() : nullptr);
}

scoped_environment::~scoped_environment() {
    SetEnvironmentVariableW(name_.c_str(), previous_ ? previous_->c_str() : nullptr);
}

orvane_sandbox::orvane_sandbox() : registry_sandbox(sandbox_keys()) {}

}  // namespace velm::paths_test
