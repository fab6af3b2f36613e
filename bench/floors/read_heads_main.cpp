// The floor of a silent installation: every dictionary file of the benchmark package
// opened and its first 1024 bytes read, once, and nothing else.
//
//   bench_read_heads <folder> <dics> <dars> <drts>
#include "bench_files.h"

#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) {
        std::fputs("usage: bench_read_heads <folder> <dics> <dars> <drts>\n", stderr);
        return 2;
    }
    std::wstring folder = argv[1];
    if (folder.back() != L'\\') {
        folder += L'\\';
    }
    const velm::bench::package_counts counts{
        static_cast<unsigned>(std::wcstoul(argv[2], nullptr, 10)),
        static_cast<unsigned>(std::wcstoul(argv[3], nullptr, 10)),
        static_cast<unsigned>(std::wcstoul(argv[4], nullptr, 10))};
    const auto paths = velm::bench::package_files(folder, counts);
    return velm::bench::read_heads(paths) ? 0 : 1;
}
