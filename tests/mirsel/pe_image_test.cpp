// MIRSEL.DLL ships alone next to a setting file: it must import only what every Windows
// system has, and export its four functions under their plain names.
#include "mirsel_test_support.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace mirsel_test {
namespace {

// A PE32 image read from its bytes, with the directory lookups the checks need.
class pe_image {
public:
    explicit pe_image(std::string bytes) : bytes_(std::move(bytes)) {
        const uint32_t pe = u32(0x3C);
        if (bytes_.compare(pe, 4, std::string("PE\0\0", 4)) != 0) {
            throw std::runtime_error("not a PE image");
        }
        machine_ = u16(pe + 4);
        const uint16_t sections = u16(pe + 6);
        const uint16_t optional_size = u16(pe + 20);
        characteristics_ = u16(pe + 22);
        optional_ = pe + 24;
        if (u16(optional_) != 0x10B) {
            throw std::runtime_error("not PE32");
        }
        for (uint16_t i = 0; i < sections; ++i) {
            const uint32_t s = optional_ + optional_size + 40u * i;
            sections_.push_back({u32(s + 12), u32(s + 8), u32(s + 20), u32(s + 16)});
        }
    }

    uint16_t machine() const { return machine_; }
    uint16_t characteristics() const { return characteristics_; }

    std::vector<std::string> import_names() const {
        std::vector<std::string> names;
        const uint32_t dir = directory_rva(1);
        for (uint32_t d = dir; dir != 0; d += 20) {
            const uint32_t name_rva = u32(offset_of(d + 12));
            if (name_rva == 0) {
                break;
            }
            names.push_back(text_at(name_rva));
        }
        return names;
    }

    std::vector<std::string> export_names() const {
        std::vector<std::string> names;
        const uint32_t dir = directory_rva(0);
        if (dir == 0) {
            return names;
        }
        const uint32_t count = u32(offset_of(dir + 24));
        const uint32_t table = u32(offset_of(dir + 32));
        for (uint32_t i = 0; i < count; ++i) {
            names.push_back(text_at(u32(offset_of(table + 4 * i))));
        }
        return names;
    }

private:
    struct section {
        uint32_t rva, virtual_size, raw_offset, raw_size;
    };
    uint32_t u32(size_t at) const {
        check(at + 4);
        uint32_t v;
        std::memcpy(&v, bytes_.data() + at, 4);
        return v;
    }
    uint16_t u16(size_t at) const {
        check(at + 2);
        uint16_t v;
        std::memcpy(&v, bytes_.data() + at, 2);
        return v;
    }
    void check(size_t end) const {
        if (end > bytes_.size()) {
            throw std::runtime_error("PE image truncated");
        }
    }
    uint32_t directory_rva(int index) const { return u32(optional_ + 96 + 8 * index); }
    size_t offset_of(uint32_t rva) const {
        for (const section& s : sections_) {
            if (rva >= s.rva && rva < s.rva + std::max(s.virtual_size, s.raw_size)) {
                return s.raw_offset + (rva - s.rva);
            }
        }
        throw std::runtime_error("address outside every section");
    }
    std::string text_at(uint32_t rva) const {
        const size_t at = offset_of(rva);
        const size_t end = bytes_.find('\0', at);
        check(end == std::string::npos ? bytes_.size() + 1 : end);
        return bytes_.substr(at, end - at);
    }

    std::string bytes_;
    uint16_t machine_ = 0;
    uint16_t characteristics_ = 0;
    uint32_t optional_ = 0;
    std::vector<section> sections_;
};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

pe_image mirsel_image() {
    auto bytes = velm::test::read_file(velm::test::bin_folder() + L"MIRSEL.DLL");
    if (!bytes) {
        throw std::runtime_error("MIRSEL.DLL is missing");
    }
    return pe_image(std::move(*bytes));
}

TEST(pe_image_test, is_a_32_bit_dll_importing_only_system_libraries) {
    const pe_image image = mirsel_image();
    EXPECT_EQ(image.machine(), 0x14C);
    EXPECT_TRUE(image.characteristics() & 0x2000);  // a DLL
    const std::set<std::string> system = {"kernel32.dll", "user32.dll", "advapi32.dll",
                                          "shell32.dll",  "shlwapi.dll", "ole32.dll",
                                          "oleaut32.dll", "msvcrt.dll",  "version.dll"};
    const std::vector<std::string> imports = image.import_names();
    EXPECT_FALSE(imports.empty());
    for (const std::string& name : imports) {
        EXPECT_TRUE(system.count(lower(name))) << name << " is not a system library";
    }
}

TEST(pe_image_test, exports_exactly_the_four_plain_names) {
    std::vector<std::string> names = mirsel_image().export_names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"add_ravisk_info", "add_ravisk_infoW",
                                               "remove_ravisk_info", "remove_ravisk_infoW"}));
}

TEST(pe_image_test, carries_its_version_resource) {
    const std::wstring path = velm::test::bin_folder() + L"MIRSEL.DLL";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
    wchar_t* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\StringFileInfo\\041104b0\\OriginalFilename",
                               reinterpret_cast<void**>(&value), &length));
    EXPECT_STREQ(value, L"MIRSEL.DLL");
}

}  // namespace
}  // namespace mirsel_test
