// Lays out a benchmark package: conversion dictionaries, abbreviation-data files and
// electronic dictionaries in one section for VELM 21 and later, and the SETUP.INI naming
// them. The conversion dictionaries go to the dictionary sets 0 to 9 in turns of 20, as
// many as a set of VELM 28 and later holds. With "uninstaller" the package also asks for
// uninstall information, so that the host library leaves a product record and the removal
// tool's entry, as a real package does.
//
//   make_bench_package <folder> <dics> <dars> <drts> [uninstaller]
#include "bench_files.h"

#include "velm/text.h"
#include "velm/test/process_fixture.h"

#include <cstdio>
#include <cwchar>
#include <exception>
#include <string>

namespace {

using velm::bench::package_counts;

constexpr unsigned kMaxFiles = 1000;  // the names have three digits
constexpr unsigned kDicsPerSet = 20;
constexpr unsigned kDicSets = 10;

std::string SetupText(const package_counts& counts, bool uninstaller) {
    std::wstring text;
    if (uninstaller) {
        text += L"UseUninstaller=true\r\n";
        text += L"ProductID=VELMBENCH-0001\r\nProductName=ベンチ辞書パック\r\n";
    }
    text += L"<Version=21->\r\n";
    for (unsigned i = 0; i < counts.dics; ++i) {
        const unsigned set = i / kDicsPerSet % kDicSets;
        text += L"SetDic=" + velm::bench::dic_name(i) + L"," + std::to_wstring(set) + L"\r\n";
    }
    for (unsigned i = 0; i < counts.dars; ++i) {
        text += L"SetAbbDic=" + velm::bench::dar_name(i) + L"\r\n";
    }
    for (unsigned i = 0; i < counts.drts; ++i) {
        text += L"SetDrtDic=" + velm::bench::drt_name(i) + L"\r\n";
    }
    text += L"</Version>\r\n";
    return velm::narrow(text, velm::cp_shift_jis);
}

void WriteFiles(const std::wstring& folder, const package_counts& counts) {
    for (unsigned i = 0; i < counts.dics; ++i) {
        velm::bench::write_dic(folder + velm::bench::dic_name(i), i);
    }
    for (unsigned i = 0; i < counts.dars; ++i) {
        velm::bench::write_dar(folder + velm::bench::dar_name(i), i);
    }
    for (unsigned i = 0; i < counts.drts; ++i) {
        velm::bench::write_drt(folder + velm::bench::drt_name(i), i);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 5 || argc > 6 || (argc == 6 && std::wcscmp(argv[5], L"uninstaller") != 0)) {
        std::fputs("usage: make_bench_package <folder> <dics> <dars> <drts> [uninstaller]\n",
                   stderr);
        return 2;
    }
    std::wstring folder = argv[1];
    if (folder.back() != L'\\') {
        folder += L'\\';
    }
    const package_counts counts{static_cast<unsigned>(std::wcstoul(argv[2], nullptr, 10)),
                                static_cast<unsigned>(std::wcstoul(argv[3], nullptr, 10)),
                                static_cast<unsigned>(std::wcstoul(argv[4], nullptr, 10))};
    if (counts.dics > kMaxFiles || counts.dars > kMaxFiles || counts.drts > kMaxFiles) {
        std::fputs("make_bench_package: at most 1000 files of each kind\n", stderr);
        return 2;
    }
    try {
        WriteFiles(folder, counts);
        velm::test::write_file(folder + L"SETUP.INI", SetupText(counts, argc == 6));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_bench_package: %s\n", e.what());
        return 1;
    }
}
