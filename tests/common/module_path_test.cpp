#include "velm/module_path.h"
#include "velm/text_compare.h"
#include "velm/unique_resource.h"

#include "velm/test/process_fixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

TEST(ModulePath, ProgramFolderIsTheRunningProgramsFolder) {
    const auto folder = velm::program_folder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, velm::test::bin_folder());
    const auto file = velm::module_file_name();
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(velm::equal_ignoring_case(*file, *folder + L"common_tests.exe")) << *file;
}

// A module whose full name is longer than the first buffer (MAX_PATH) is named whole: a
// name cut at that length would put the program into a folder above its own.
TEST(ModulePath, ALongModuleNameComesWhole) {
    // The long-path prefix lets the folders be made and removed beyond MAX_PATH.
    const std::wstring top = L"\\\\?\\C:\\velmtest\\longname\\";
    CreateDirectoryW(L"C:\\velmtest", nullptr);
    velm::test::remove_tree(top);
    std::wstring folder = top;
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    for (int level = 0; level < 6; ++level) {
        folder += std::wstring(60, static_cast<wchar_t>(L'a' + level)) + L"\\";
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    }
    const std::wstring copy = folder + L"copy.exe";
    const std::wstring original = velm::test::bin_folder() + L"common_tests.exe";
    ASSERT_TRUE(CopyFileW(original.c_str(), copy.c_str(), FALSE));
    {
        velm::unique_module module(
            LoadLibraryExW(copy.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES));
        ASSERT_TRUE(module) << GetLastError();
        const auto name = velm::module_file_name(module.get());
        ASSERT_TRUE(name.has_value());
        EXPECT_GT(name->size(), static_cast<std::size_t>(MAX_PATH));
        EXPECT_TRUE(name->ends_with(std::wstring(60, L'f') + L"\\copy.exe")) << *name;
    }
    velm::test::remove_tree(top);
}

}  // namespace
