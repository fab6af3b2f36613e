/*
 * Exercises open_input_stream and open_output_stream on real files in a scratch folder. Reading is
 * tried under each access mode, and writing under auto_select or direct. The output cases check
 * three things: without truncation only existing files open and writes land in place, truncation
 * creates or empties a file, and streams and an outside handle on one file can be open together. A
 * null stream is how each opener reports that a path cannot be opened.
 */
#include "velm/file_proxy.h"
#include "velm/test/process_fixture.h"
#include "velm/unique_resource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace velm_file_proxy;
using velm::test::read_file;
using velm::test::write_file;

// Clears the stream state first: an earlier short read leaves eof and fail set, and seekg on a
// failed stream does nothing. The result is then cut to gcount, so a read that ends early returns
// only the bytes it got.
std::string read_at(std::istream& in, std::streamoff offset, std::size_t n) {
    std::string got(n, '\0');
    in.clear();
    in.seekg(offset);
    in.read(got.data(), static_cast<std::streamsize>(n));
    got.resize(static_cast<std::size_t>(in.gcount()));
    return got;
}

TEST(DirectStreams, InputSeeksAndReadsAndMissingFileGivesNone) {
    velm::test::scratch_folder folder(L"fp");
    const std::wstring path = folder.file(L"in.dic");
    // Byte i holds i * 7 truncated to char, so each nearby offset reads a different value and a
    // misplaced seek shows.
    std::string content(5000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<char>(i * 7);
    }
    write_file(path, content);
    for (const access_mode mode : {auto_select, broker_then_direct, direct}) {
        auto in = open_input_stream(path, mode);
        ASSERT_NE(in, nullptr) << mode;
        EXPECT_EQ(read_at(*in, 4990, 10), content.substr(4990));
        EXPECT_EQ(read_at(*in, 3, 4), content.substr(3, 4));
        // At 4998 only two of the ten bytes exist, so two come back and the stream is left failed.
        EXPECT_EQ(read_at(*in, 4998, 10), content.substr(4998));  // short at the end
        EXPECT_TRUE(in->fail());
    }
    EXPECT_EQ(open_input_stream(folder.file(L"missing.dic"), auto_select), nullptr);
    EXPECT_EQ(open_input_stream(folder.path(), direct), nullptr);  // a folder is no file
}

TEST(DirectStreams, OutputWithoutTruncationUpdatesOnlyExistingFiles) {
    velm::test::scratch_folder folder(L"fp");
    const std::wstring missing = folder.file(L"new.dic");
    EXPECT_EQ(open_output_stream(missing, auto_select, false), nullptr);
    EXPECT_FALSE(velm::test::file_exists(missing));

    const std::wstring path = folder.file(L"old.dic");
    write_file(path, "abcdefgh");
    {
        auto out = open_output_stream(path, auto_select, false);
        ASSERT_NE(out, nullptr);
        out->seekp(2);
        out->write("XY", 2);
        out->seekp(10);  // beyond the end: the gap is filled with zeros
        out->write("Z", 1);
        out->flush();
        EXPECT_FALSE(out->fail());
    }
    // Bytes 2 and 3 are replaced, 8 and 9 are the zero gap, and Z lands at 10, giving 11 bytes.
    EXPECT_EQ(read_file(path), std::string("abXYefgh\0\0Z", 11));
}

TEST(DirectStreams, OutputWithTruncationCreatesOrEmpties) {
    velm::test::scratch_folder folder(L"fp");
    const std::wstring path = folder.file(L"t.dic");
    {
        auto out = open_output_stream(path, direct, true);
        ASSERT_NE(out, nullptr);
        *out << "fresh";
    }
    EXPECT_EQ(read_file(path), "fresh");
    {
        auto out = open_output_stream(path, direct, true);
        ASSERT_NE(out, nullptr);
        *out << "x";
    }
    // Only "x" remains, so the second open emptied the five-byte file rather than writing over its
    // start.
    EXPECT_EQ(read_file(path), "x");
    // Truncation creates a missing file but not the missing folders on its path.
    EXPECT_EQ(open_output_stream(folder.file(L"no\\such\\folder.dic"), direct, true), nullptr);
}

// The input method may hold a dictionary open while this process works on it, and a
// writer and a reader of one file may be open at once here too.
TEST(DirectStreams, FilesAreOpenedWithFullSharing) {
    velm::test::scratch_folder folder(L"fp");
    const std::wstring path = folder.file(L"s.dic");
    write_file(path, "0123456789");
    // This handle allows reading, writing and deleting and stays open throughout, so the later
    // opens succeed only if they share all three ways.
    velm::unique_file other(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(other);
    auto in = open_input_stream(path, direct);
    auto out = open_output_stream(path, direct, false);
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    out->seekp(0);
    out->write("AB", 2);
    out->flush();
    // After the flush the reader sees the writer's two bytes followed by the rest of the original
    // content.
    EXPECT_EQ(read_at(*in, 0, 4), "AB23");
}

}  // namespace
