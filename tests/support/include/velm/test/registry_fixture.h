// Registry helpers for tests. The Wine prefix is the sandbox: tests write the keys the
// programs read, and delete them again.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velm::test {

// Deletes a key with everything below it; a missing key is not an error.
void delete_key_tree(HKEY root, const std::wstring& path, REGSAM view = 0);

void write_string(HKEY root, const std::wstring& path, const std::wstring& name,
                  const std::wstring& value, REGSAM view = 0);
void write_dword(HKEY root, const std::wstring& path, const std::wstring& name, uint32_t value,
                 REGSAM view = 0);
void write_raw(HKEY root, const std::wstring& path, const std::wstring& name, DWORD type,
               const std::vector<uint8_t>& bytes, REGSAM view = 0);

std::optional<std::wstring> read_string(HKEY root, const std::wstring& path,
                                        const std::wstring& name, REGSAM view = 0);
// The stored bytes of a value of any type, unchanged.
std::optional<std::vector<uint8_t>> read_raw(HKEY root, const std::wstring& path,
                                             const std::wstring& name, REGSAM view = 0);
std::optional<uint32_t> read_dword(HKEY root, const std::wstring& path, const std::wstring& name,
                                   REGSAM view = 0);
bool key_exists(HKEY root, const std::wstring& path, REGSAM view = 0);
// Names of the values of a key, in the registry's order; empty when the key is missing.
std::vector<std::wstring> value_names(HKEY root, const std::wstring& path, REGSAM view = 0);
std::vector<std::wstring> subkey_names(HKEY root, const std::wstring& path, REGSAM view = 0);

// Deletes the key tree when constructed and again when destroyed, so a test starts and
// leaves without it.
class scoped_key {
public:
    scoped_key(HKEY root, std::wstring path, REGSAM view = 0);
    scoped_key(const scoped_key&) = delete;
    scoped_key& operator=(const scoped_key&) = delete;
    ~scoped_key();

private:
    HKEY root_;
    std::wstring path_;
    REGSAM view_;
};

// The keys a test owns: each is deleted with everything below it when the sandbox is made
// and again when it goes, and then the keys above it that the test left empty are removed
// too (never the hive's "Software" itself), so no test leaves an empty "Orvane" behind.
struct sandbox_key {
    HKEY root;
    std::wstring path;
};
class registry_sandbox {
public:
    explicit registry_sandbox(std::vector<sandbox_key> keys);
    registry_sandbox(const registry_sandbox&) = delete;
    registry_sandbox& operator=(const registry_sandbox&) = delete;
    ~registry_sandbox();

private:
    std::vector<sandbox_key> keys_;
};

}  // namespace velm::test
