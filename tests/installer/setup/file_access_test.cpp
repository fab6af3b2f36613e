#include "file_access.h"

#include "description_files.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using setup_test::encoding;
using Result = CFileAccess::ReadLineResult;
using Rest = CFileAccess::ReadRestResult;

class FileAccess : public ::testing::Test {
protected:
    std::wstring Write(const std::string& bytes) {
        const std::wstring path = folder_.file(L"text.txt");
        velm::test::write_file(path, bytes);
        return path;
    }
    // Every line the reader delivers, and how the reading ended.
    std::pair<std::vector<std::wstring>, Result> ReadAll(const std::wstring& path, bool strip) {
        CFileAccess file;
        EXPECT_TRUE(file.Open(path, false));
        std::vector<std::wstring> lines;
        Result r;
        while ((r = file.ReadLine(strip)) == Result::kLine) {
            lines.push_back(file.Line());
        }
        return {lines, r};
    }

    velm::test::scratch_folder folder_{L"fileaccess"};
};

TEST_F(FileAccess, EachAcceptedEncodingDeliversTheSameLines) {
    const std::wstring text = L"一行目\r\nsecond\n\r\n最後";
    for (encoding e : {encoding::ansi, encoding::utf8, encoding::utf16le}) {
        const auto path = setup_test::write_text(folder_, L"t.txt", text, e);
        const auto [lines, end] = ReadAll(path, true);
        EXPECT_EQ(lines, (std::vector<std::wstring>{L"一行目", L"second", L"", L"最後"})) << name_of(e);
        EXPECT_EQ(end, Result::kEnd) << name_of(e);
        const auto [kept, _] = ReadAll(path, false);
        EXPECT_EQ(kept, (std::vector<std::wstring>{L"一行目\r\n", L"second\n", L"\r\n", L"最後"}))
            << name_of(e);
    }
}

// Files with carriage returns alone as line ends read line by line in every encoding;
// nothing after the first return is lost.
TEST_F(FileAccess, CarriageReturnsAloneEndLines) {
    const std::wstring text = L"[x]\r一行目\r\rlast\r\nz";
    for (encoding e : {encoding::ansi, encoding::utf8, encoding::utf16le}) {
        const auto path = setup_test::write_text(folder_, L"t.txt", text, e);
        const auto [lines, end] = ReadAll(path, true);
        EXPECT_EQ(lines, (std::vector<std::wstring>{L"[x]", L"一行目", L"", L"last", L"z"})) << name_of(e);
        EXPECT_EQ(end, Result::kEnd) << name_of(e);
        const auto [kept, _] = ReadAll(path, false);
        EXPECT_EQ(kept, (std::vector<std::wstring>{L"[x]\r", L"一行目\r", L"\r", L"last\r\n", L"z"}))
            << name_of(e);
    }
    // A long file with such line ends is many short lines, not one line too long.
    std::wstring many;
    for (int i = 0; i < 500; ++i) {
        many += L"key=value\r";
    }
    const auto [lines, end] = ReadAll(setup_test::write_text(folder_, L"m.txt", many, encoding::utf8), true);
    EXPECT_EQ(lines.size(), 500u);
    EXPECT_EQ(end, Result::kEnd);
}

// A run of carriage returns followed by a line feed (what a second conversion makes of
// CR LF) is one line end; returns not followed by a line feed each end a line.
TEST_F(FileAccess, ReturnsBeforeALineFeedAreOneLineEnd) {
    const std::wstring text = L"a\r\r\nb\r\r\r\n\r\r\nc\r\r\rd\r\r";
    const std::vector<std::wstring> stripped = {L"a", L"b", L"", L"c", L"", L"", L"d", L""};
    const std::vector<std::wstring> kept = {L"a\r\n", L"b\r\n", L"\r\n", L"c\r",
                                            L"\r",     L"\r",     L"d\r", L"\r"};
    for (encoding e : {encoding::ansi, encoding::utf8, encoding::utf16le}) {
        const auto path = setup_test::write_text(folder_, L"t.txt", text, e);
        const auto [lines, end] = ReadAll(path, true);
        EXPECT_EQ(lines, stripped) << name_of(e);
        EXPECT_EQ(end, Result::kEnd) << name_of(e);
        const auto [withEnds, _] = ReadAll(path, false);
        EXPECT_EQ(withEnds, kept) << name_of(e);
    }
    // Runs longer than the read-ahead block still make one line end.
    const std::string run = "x" + std::string(70000, '\r') + "\ny\r\n";
    const auto [lines, end] = ReadAll(Write(run), true);
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"x", L"y"}));
}

TEST_F(FileAccess, OpenRefusesBigEndianMissingFilesEmptyPathsAndWriting) {
    const auto be = setup_test::write_text(folder_, L"be.txt", L"Folder=x", encoding::utf16be);
    const auto ok = setup_test::write_text(folder_, L"ok.txt", L"Folder=x", encoding::ansi);
    CFileAccess file;
    EXPECT_FALSE(file.Open(be, false));
    EXPECT_FALSE(file.Open(folder_.file(L"missing.txt"), false));
    EXPECT_FALSE(file.Open(L"", false));
    EXPECT_FALSE(file.Open(ok, true));
    EXPECT_FALSE(file.Open(folder_.path(), false));  // a folder is no text file
    EXPECT_TRUE(file.Open(ok, false));
    EXPECT_EQ(file.GetEncoding(), CFileAccess::kEncodingAnsi);
}

TEST_F(FileAccess, GetSizeCountsBytesAndLeavesTheReadPosition) {
    const auto path = Write("ab\r\ncd\r\n");
    CFileAccess file;
    ASSERT_TRUE(file.Open(path, false));
    ASSERT_EQ(file.ReadLine(true), Result::kLine);
    EXPECT_EQ(file.GetSize(), 8u);
    ASSERT_EQ(file.ReadLine(true), Result::kLine);
    EXPECT_EQ(file.Line(), L"cd");
    file.Close();
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.ReadLine(true), Result::kEnd);
}

TEST_F(FileAccess, SingleByteLinesEndAtACarriageReturnAndAreCutAtNul) {
    const auto [lines, end] = ReadAll(Write(std::string("a\rb\nc\0d\ne", 11)), true);
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"a", L"b", L"c", L"e"}));
    // What follows a NUL is no part of the line, so it cannot make the line too long.
    const auto [cut, cutEnd] = ReadAll(Write(std::string("f\0", 2) + std::string(5000, 'y') + "\r\ng"), true);
    EXPECT_EQ(cut, (std::vector<std::wstring>{L"f", L"g"}));
    EXPECT_EQ(cutEnd, Result::kEnd);
}

// A line that cannot be held is reported as such, never taken for the end of the file.
TEST_F(FileAccess, OverlongSingleByteLinesAreReportedAndSkipped) {
    for (encoding e : {encoding::ansi, encoding::utf8}) {
        const std::wstring longLine(1024, L'x');
        const auto path = setup_test::write_text(folder_, L"t.txt", L"a\r\n" + longLine + L"\r\nb\r\n", e);
        CFileAccess file;
        ASSERT_TRUE(file.Open(path, false));
        ASSERT_EQ(file.ReadLine(true), Result::kLine);
        ASSERT_EQ(file.ReadLine(true), Result::kTooLong) << name_of(e);
        EXPECT_TRUE(file.Line() == std::wstring(1023, L'x'));
        ASSERT_EQ(file.ReadLine(true), Result::kLine) << name_of(e);
        EXPECT_EQ(file.Line(), L"b");
    }
    // Far beyond any line buffer, and without a line end.
    const auto [lines, end] = ReadAll(Write(std::string(100000, 'y')), true);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(end, Result::kTooLong);
}

// 1023 characters fit; a UTF-8 line of many multi-byte characters is one line, not
// split inside a character.
TEST_F(FileAccess, SingleByteLinesUpToTheLimitComeBackWhole) {
    for (encoding e : {encoding::ansi, encoding::utf8}) {
        const std::wstring full(1023, L'漢');
        const auto path = setup_test::write_text(folder_, L"t.txt", full + L"\r\nz", e);
        const auto [lines, end] = ReadAll(path, true);
        ASSERT_EQ(lines.size(), 2u) << name_of(e);
        EXPECT_TRUE(lines[0] == full) << name_of(e);
        EXPECT_EQ(lines[1], L"z");
    }
}

TEST_F(FileAccess, Utf16LinesLongerThanTheBufferComeInPieces) {
    const auto path = setup_test::write_text(folder_, L"t.txt", std::wstring(1500, L'w') + L"\r\nz",
                                             encoding::utf16le);
    const auto [lines, end] = ReadAll(path, true);
    EXPECT_TRUE(lines == (std::vector<std::wstring>{std::wstring(1023, L'w'), std::wstring(477, L'w'), L"z"}));
    // A line of exactly 1023 characters leaves its line end as a piece of its own.
    const auto exact = setup_test::write_text(folder_, L"t.txt", std::wstring(1023, L'w') + L"\r\nz",
                                              encoding::utf16le);
    const auto [pieces, _] = ReadAll(exact, true);
    EXPECT_TRUE(pieces == (std::vector<std::wstring>{std::wstring(1023, L'w'), L"", L"z"}));
}

TEST_F(FileAccess, ReadRestKeepsEverythingAfterTheReadPosition) {
    const std::wstring text = L"first\r\n" + std::wstring(5000, L'長') + L"\r\nlast\r\n";
    for (encoding e : {encoding::ansi, encoding::utf8, encoding::utf16le}) {
        const auto path = setup_test::write_text(folder_, L"t.txt", text, e);
        CFileAccess file;
        ASSERT_TRUE(file.Open(path, false));
        std::wstring all;
        ASSERT_EQ(file.ReadRest(all), Rest::kRead);
        EXPECT_TRUE(all == text) << name_of(e);
        ASSERT_TRUE(file.Open(path, false));
        ASSERT_EQ(file.ReadLine(true), Result::kLine);
        ASSERT_EQ(file.ReadRest(all), Rest::kRead);
        EXPECT_TRUE(all == text.substr(7)) << name_of(e);
    }
    CFileAccess closed;
    std::wstring none = L"x";
    EXPECT_EQ(closed.ReadRest(none), Rest::kReadFailed);
    EXPECT_TRUE(none.empty());
}

// Text read in blocks: a character split across two blocks, or returns owed by the line
// reader, come out whole.
TEST_F(FileAccess, ReadRestJoinsCharactersAcrossBlocks) {
    for (encoding e : {encoding::ansi, encoding::utf8, encoding::utf16le}) {
        for (size_t shift = 0; shift < 4; ++shift) {
            // Pushes the multi-byte characters to every offset against the block edges.
            const std::wstring text =
                std::wstring(shift, L'a') + std::wstring(100000, L'字') + L"\r\n末";
            const auto path = setup_test::write_text(folder_, L"t.txt", text, e);
            CFileAccess file;
            ASSERT_TRUE(file.Open(path, false));
            std::wstring all;
            ASSERT_EQ(file.ReadRest(all), Rest::kRead);
            EXPECT_TRUE(all == text) << name_of(e) << " shift " << shift << ": " << all.size();
        }
    }
    CFileAccess file;
    ASSERT_TRUE(file.Open(Write("a\r\r\rb"), false));
    ASSERT_EQ(file.ReadLine(true), Result::kLine);
    std::wstring rest;
    ASSERT_EQ(file.ReadRest(rest), Rest::kRead);
    EXPECT_EQ(rest, L"\r\rb");
}

}  // namespace
