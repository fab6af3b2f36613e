// What an installation of the benchmark package leaves: the registry keys and values below
// the roots it writes to, and the files below the folders it fills. The same walk dumps
// the state (to compare the installer with its peer), erases it between runs, and tells
// the peer's script what to write.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velm::bench {

// A registry key below one of the roots, with its values in enumeration order.
struct state_value {
    std::wstring name;
    DWORD type;
    std::vector<std::uint8_t> bytes;
};
struct state_key {
    std::wstring root;  // "HKCU" or "HKLM", as the peer's script names the hives
    std::wstring path;
    std::vector<state_value> values;
    bool has_subkeys;
};
// A file below one of the folders: `root` names the folder as the peer's script does
// ("$APPDATA", "$PROGRAMFILES"), `subfolder` continues it ("\\Orvane\\VELM\\DIC").
struct state_file {
    std::wstring root;
    std::wstring subfolder;
    std::wstring name;
    std::wstring full_path;
    std::uint64_t size;
    std::uint64_t digest;  // FNV-1a over the bytes
};
struct install_state {
    std::vector<state_key> keys;
    std::vector<state_file> files;
};

// Reads the whole state. Throws std::runtime_error when a part of it cannot be read.
install_state read_install_state();
// Deletes every root key and folder; false when something is left.
bool erase_install_state();
// One line per key, value and file, sorted, in UTF-16.
std::vector<std::wstring> describe(const install_state& state);

}  // namespace velm::bench
