// Reads the import and export names of a 32-bit PE file from its bytes, so tests can
// check what a shipped binary depends on and what it exports.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velm::test {

struct pe_names {
    unsigned machine = 0;          // 0x14C for 32-bit x86
    bool is_dll = false;
    std::vector<std::string> imported_dlls;  // as written in the import directory
    std::vector<std::string> exported_names;
};

// None when the file cannot be read or is not a well-formed 32-bit PE image.
std::optional<pe_names> read_pe_names(const std::wstring& path);

// DLLs every supported Windows has; a shipped binary may import nothing else.
bool is_system_dll(const std::string& name);

}  // namespace velm::test
