// Writes the sample package's dictionary files into the folder named on the command line.
#include "sample_dictionaries.h"

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: make_sample_package <folder>\n", stderr);
        return 2;
    }
    std::wstring folder = argv[1];
    if (folder.back() != L'\\') {
        folder += L'\\';
    }
    return velm::demo::write_sample_dictionaries(folder) ? 0 : 1;
}
