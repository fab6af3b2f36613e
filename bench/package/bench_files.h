// The dictionary files of a benchmark package: how they are named and made. The package
// maker and the floor that reads them agree on the names through this header.
#pragma once

#include <string>
#include <vector>

namespace velm::bench {

// "D000.DIC", "D001.DIC", ... for the conversion dictionaries and "A000.DAR", ... for
// the abbreviation data.
std::wstring dic_name(unsigned index);
std::wstring dar_name(unsigned index);

// Full paths of the first `dics` dictionaries and `dars` abbreviation-data files in
// `folder` (with a trailing backslash).
std::vector<std::wstring> package_files(const std::wstring& folder, unsigned dics, unsigned dars);

// Writes a common-format conversion dictionary (format code 160) and an abbreviation-data
// file of type version 17, each a 1024-byte header with a title. Throws on failure.
void write_dic(const std::wstring& path, unsigned index);
void write_dar(const std::wstring& path, unsigned index);

// Reads the first 1024 bytes of each file once, as the cheapest possible look at every
// header. False when a file cannot be opened or is shorter.
bool read_heads(const std::vector<std::wstring>& paths);

}  // namespace velm::bench
