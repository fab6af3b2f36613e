#include "velm/file_proxy.h"
#include "velm/test/process_fixture.h"
#include "velm/text.h"
#include "velm/unique_resource.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace velm_file_proxy;
using velm::test::file_exists;
using velm::test::write_file;

velm::unique_file open_shared(const std::wstring& path, DWORD share) {
    return velm::unique_file(CreateFileW(path.c_str(), GENERIC_READ, share, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
}

std::string read_all(HANDLE file) {
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    std::string bytes(100000, '\0');
    DWORD got = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    bytes.resize(got);
    return bytes;
}

// Nothing to delete is success, and nothing is created on the way.
TEST(RemoveFile, MissingFileIsNotAnError) {
    velm::test::scratch_folder folder(L"fp");
    const std::wstring missing = folder.file(L"missing.dic");
    EXPECT_NO_THROW(remove_file(missing, auto_select));
    EXPECT_FALSE(file_exists(missing));
    EXPECT_NO_THROW(remove_file(folder.file(L"no\\such\\folder.dic"), direct));
    EXPECT_FALSE(file_exists(folder.file(L"no")));
}

// The content is overwritten with zeros before the file goes, read-only or not; a handle
// opened before the delete still sees the file's last content.
TEST(RemoveFile, OverwritesEveryByteWithZeroThenDeletes) {
    for (const bool read_only : {false, true}) {
        velm::test::scratch_folder folder(L"fp");
        const std::wstring path = folder.file(L"r.dic");
        const std::string content(70000, 'q');  // more than one chunk of zeros
        write_file(path, content);
        if (read_only) {
            ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        velm::unique_file witness =
            open_shared(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        ASSERT_TRUE(witness);

        EXPECT_NO_THROW(remove_file(path, auto_select)) << read_only;

        EXPECT_EQ(read_all(witness.get()), std::string(content.size(), '\0')) << read_only;
        witness.reset();
        EXPECT_FALSE(file_exists(path)) << read_only;
    }
}

// A file held open without delete sharing cannot go: the failure is raised and the file
// keeps its content and its read-only attribute, nothing is wiped in advance.
TEST(RemoveFile, FileThatCannotBeDeletedIsLeftUntouched) {
    for (const bool read_only : {false, true}) {
        velm::test::scratch_folder folder(L"fp");
        const std::wstring path = folder.file(L"held.dic");
        write_file(path, "abc");
        if (read_only) {
            ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        // Writers are welcome, deleters are not.
        velm::unique_file holder = open_shared(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(holder);
        try {
            remove_file(path, direct);
            ADD_FAILURE() << "a held file was reported deleted " << read_only;
        } catch (const std::ios_base::failure& e) {
            EXPECT_EQ(std::string(e.what()),
                      "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x8D\xED\x8F\x9C\x82\xC5"
                      "\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81\x42");
        }
        EXPECT_EQ(read_all(holder.get()), "abc") << read_only;
        holder.reset();
        EXPECT_EQ(velm::test::read_file(path), std::optional<std::string>("abc")) << read_only;
        EXPECT_EQ((GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY) != 0, read_only);
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);  // let the folder go
    }
}

}  // namespace
