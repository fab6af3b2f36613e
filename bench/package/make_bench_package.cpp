// Lays out a benchmark package: `dics` conversion dictionaries and `dars` abbreviation-data
// files in one section for VELM 21 and later, and the SETUP.INI naming them. With
// "uninstaller" the package also asks for uninstall information, so that the host library
// leaves a product record and the removal tool's entry, as a real package does.
//
//   make_bench_package <folder> <dics> <dars> [uninstaller]
#include "bench_files.h"

#include "velm/text.h"
#include "velm/test/process_fixture.h"

#include <cstdio>
#include <cwchar>
#include <exception>
#include <string>

namespace {

constexpr unsigned kMaxFiles = 1000;  // the names have three digits

std::string SetupText(unsigned dics, unsigned dars, bool uninstaller) {
    std::wstring text;
    if (uninstaller) {
        text += L"DicSetNo=1\r\nUseUninstaller=true\r\n";
        text += L"ProductID=VELMBENCH-0001\r\nProductName=ベンチ辞書パック\r\n";
    }
    text += L"<Version=21->\r\n";
    for (unsigned i = 0; i < dics; ++i) {
        text += L"SetDic=" + velm::bench::dic_name(i) + L"\r\n";
    }
    for (unsigned i = 0; i < dars; ++i) {
        text += L"SetAbbDic=" + velm::bench::dar_name(i) + L"\r\n";
    }
    text += L"</Version>\r\n";
    return velm::narrow(text, velm::cp_shift_jis);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4 || argc > 5 || (argc == 5 && std::wcscmp(argv[4], L"uninstaller") != 0)) {
        std::fputs("usage: make_bench_package <folder> <dics> <dars> [uninstaller]\n", stderr);
        return 2;
    }
    std::wstring folder = argv[1];
    if (folder.back() != L'\\') {
        folder += L'\\';
    }
    const unsigned dics = static_cast<unsigned>(std::wcstoul(argv[2], nullptr, 10));
    const unsigned dars = static_cast<unsigned>(std::wcstoul(argv[3], nullptr, 10));
    if (dics > kMaxFiles || dars > kMaxFiles) {
        std::fputs("make_bench_package: at most 1000 files of each kind\n", stderr);
        return 2;
    }
    try {
        for (unsigned i = 0; i < dics; ++i) {
            velm::bench::write_dic(folder + velm::bench::dic_name(i), i);
        }
        for (unsigned i = 0; i < dars; ++i) {
            velm::bench::write_dar(folder + velm::bench::dar_name(i), i);
        }
        velm::test::write_file(folder + L"SETUP.INI", SetupText(dics, dars, argc == 5));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_bench_package: %s\n", e.what());
        return 1;
    }
}
