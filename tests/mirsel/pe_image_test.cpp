// MIRSEL.DLL ships alone next to a setting file: it must import only what every Windows
// system has, and export its four functions under their plain names.
#include "mirsel_test_support.h"

#include "velm/test/pe_image.h"

#include <algorithm>

namespace mirsel_test {
namespace {

// Reads the PE headers' import and export names from the shipped binary. It throws if the file is
// missing or unreadable as a PE image.
velm::test::pe_names mirsel_image() {
    auto names = velm::test::read_pe_names(velm::test::bin_folder() + L"MIRSEL.DLL");
    if (!names) {
        throw std::runtime_error("MIRSEL.DLL is missing or not a PE image");
    }
    return *names;
}

TEST(pe_image_test, is_a_32_bit_dll_importing_only_system_libraries) {
    const auto image = mirsel_image();
    // 0x14C is the PE machine type for 32-bit x86.
    EXPECT_EQ(image.machine, 0x14Cu);
    EXPECT_TRUE(image.is_dll);
    // Without this check, an image with no imports would pass the loop below without testing
    // anything.
    EXPECT_FALSE(image.imported_dlls.empty());
    for (const std::string& name : image.imported_dlls) {
        EXPECT_TRUE(velm::test::is_system_dll(name)) << name << " is not a system library";
    }
}

TEST(pe_image_test, exports_exactly_the_four_plain_names) {
    std::vector<std::string> names = mirsel_image().exported_names;
    // Sorting removes any dependence on export-table order. Exact equality also rejects extra
    // exports and decorated names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"add_ravisk_info", "add_ravisk_infoW",
                                               "remove_ravisk_info", "remove_ravisk_infoW"}));
}

TEST(pe_image_test, carries_its_version_resource) {
    const std::wstring path = velm::test::bin_folder() + L"MIRSEL.DLL";
    DWORD ignored = 0;
    // A size of 0 means the file has no version resource. The ASSERT stops the test before a
    // zero-sized buffer is used.
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
    wchar_t* value = nullptr;
    UINT length = 0;
    // VerQueryValueW points value into data, so data must stay alive while value is compared.
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\StringFileInfo\\041104b0\\OriginalFilename",
                               reinterpret_cast<void**>(&value), &length));
    EXPECT_STREQ(value, L"MIRSEL.DLL");
}

}  // namespace
}  // namespace mirsel_test
