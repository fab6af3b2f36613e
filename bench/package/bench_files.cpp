/*
 * Names, writes and reads back the benchmark package's dictionary files. Each name is a letter, a
 * three-digit number and an extension. package_files joins the names to a folder in a fixed order,
 * all DIC files, then DAR, then DRT, and callers index that list by this order. The write
 * functions fill each file through the header builder, giving it a title that ends in its index.
 */
#include "bench_files.h"

#include "velm/test/header_builder.h"
#include "velm/unique_resource.h"

#include <windows.h>

#include <string>

namespace velm::bench {
namespace {

// Three digits keep the names in the order they were made.
std::wstring numbered(wchar_t letter, unsigned index, const wchar_t* extension) {
    // The index is taken modulo 1000, so at most three digits remain and 1000 wraps to "000".
    // Index 7 gives "7", which is padded to "007", so dic_name(7) is "D007.DIC".
    std::wstring digits = std::to_wstring(index % 1000);
    digits.insert(0, 3 - digits.size(), L'0');
    return letter + digits + L'.' + extension;
}

std::wstring title(const wchar_t* what, unsigned index) {
    return std::wstring(what) + std::to_wstring(index);
}

}  // namespace

std::wstring dic_name(unsigned index) { return numbered(L'D', index, L"DIC"); }
std::wstring dar_name(unsigned index) { return numbered(L'A', index, L"DAR"); }
std::wstring drt_name(unsigned index) { return numbered(L'E', index, L"DRT"); }

std::vector<std::wstring> package_files(const std::wstring& folder, const package_counts& counts) {
    std::vector<std::wstring> paths;
    for (unsigned i = 0; i < counts.dics; ++i) {
        paths.push_back(folder + dic_name(i));
    }
    for (unsigned i = 0; i < counts.dars; ++i) {
        paths.push_back(folder + dar_name(i));
    }
    for (unsigned i = 0; i < counts.drts; ++i) {
        paths.push_back(folder + drt_name(i));
    }
    return paths;
}

void write_dic(const std::wstring& path, unsigned index) {
    test::dic_family_header()
        .u8(19, 160)
        .sjis(64, 64, title(L"ベンチ辞書", index))
        .write(path);
}

void write_dar(const std::wstring& path, unsigned index) {
    test::dic_family_header()
        .sjis(8, 8, L"DAR3")
        .u8(19, 0x0C)
        .u16(816, 17)
        .sjis(64, 64, title(L"ベンチ省入力データ", index))
        .write(path);
}

void write_drt(const std::wstring& path, unsigned index) {
    test::dic_family_header()
        .u16(774, 1)
        .sjis(64, 64, title(L"ベンチ電子辞典", index))
        .write(path);
}

bool read_heads(const std::vector<std::wstring>& paths) {
    char head[1024];
    for (const auto& path : paths) {
        unique_file file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD read = 0;
        // A file shorter than 1024 bytes reads short and fails this check. The first failing file
        // ends the loop, and the bytes read are never examined.
        if (!file || !::ReadFile(file.get(), head, sizeof head, &read, nullptr) ||
            read != sizeof head) {
            return false;
        }
    }
    return true;
}

}  // namespace velm::bench
