// The dictionary files of a benchmark package: how they are named and made. The package
// maker and the floor that reads them agree on the names through this header.
#pragma once

#include <string>
#include <vector>

namespace velm::bench {

// "D000.DIC", "D001.DIC", ... for the conversion dictionaries, "A000.DAR", ... for the
// abbreviation data and "E000.DRT", ... for the electronic dictionaries.
std::wstring dic_name(unsigned index);
std::wstring dar_name(unsigned index);
std::wstring drt_name(unsigned index);

// How many files of each kind a package holds.
struct package_counts {
    unsigned dics = 0;
    unsigned dars = 0;
    unsigned drts = 0;
};

// Full paths of the package's files in `folder` (with a trailing backslash).
std::vector<std::wstring> package_files(const std::wstring& folder, const package_counts& counts);

// Writes a common-format conversion dictionary (format code 160), an abbreviation-data
// file of type version 17 and an electronic dictionary of DRT value 1, each a 1024-byte
// header with a title. Throws on failure.
void write_dic(const std::wstring& path, unsigned index);
void write_dar(const std::wstring& path, unsigned index);
void write_drt(const std::wstring& path, unsigned index);

// Reads the first 1024 bytes of each file once, as the cheapest possible look at every
// header. False when a file cannot be opened or is shorter.
bool read_heads(const std::vector<std::wstring>& paths);

}  // namespace velm::bench
