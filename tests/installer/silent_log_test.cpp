#include "silent_log.h"

#include "velm/test/process_fixture.h"
#include "velm/text.h"
#include "velm/unique_resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

SYSTEMTIME At(WORD y, WORD mo, WORD d, WORD h, WORD mi, WORD s) {
    SYSTEMTIME t = {};
    t.wYear = y;
    t.wMonth = mo;
    t.wDay = d;
    t.wHour = h;
    t.wMinute = mi;
    t.wSecond = s;
    return t;
}

std::string Sjis(const std::wstring& text) { return velm::narrow(text, velm::cp_shift_jis); }

TEST(SilentLog, TimeFormat) {
    EXPECT_EQ(FormatLogTime(At(2026, 1, 2, 3, 4, 5)), L"2026/01/02 03:04:05 ");
    EXPECT_EQ(FormatLogTime(At(999, 12, 31, 23, 59, 59)), L"0999/12/31 23:59:59 ");
}

TEST(SilentLog, EntryIsAnsiWithOptionalDetailLine) {
    const auto time = At(2026, 12, 12, 9, 8, 7);
    EXPECT_EQ(BuildLogEntry(time, L"エラー：辞書が不正です。", std::nullopt),
              "2026/12/12 09:08:07 " + Sjis(L"エラー：辞書が不正です。") + "\n");
    EXPECT_EQ(BuildLogEntry(time, L"エラー：ファイルが見つかりません。", L"辞書.dic"),
              "2026/12/12 09:08:07 " + Sjis(L"エラー：ファイルが見つかりません。") + "\n" +
                  Sjis(L"辞書.dic") + "\n");
}

TEST(SilentLog, OversizedEntryIsCutAtACharacterAndStillEndsItsLine) {
    const auto time = At(2026, 12, 12, 9, 8, 7);
    const std::wstring detail(2000, L'辞');  // two bytes each in code page 932
    const std::string entry = BuildLogEntry(time, L"エラー：x", detail);
    EXPECT_LE(entry.size(), 1024u);
    EXPECT_GE(entry.size(), 1022u);
    EXPECT_EQ(entry.back(), '\n');
    // Cutting kept whole characters: the text before the line feed converts back cleanly.
    const std::string body = entry.substr(0, entry.size() - 1);
    EXPECT_TRUE(velm::widen_exact(body, velm::cp_shift_jis).has_value());
}

TEST(SilentLog, AppendWritesCrLfAndAppendsToExistingContent) {
    velm::test::scratch_folder folder(L"log");
    const std::wstring path = folder.file(L"log.txt");
    velm::test::write_file(path, "earlier\r\n");
    AppendLogEntry(path, L"エラー：辞書が不正です。", L"a.dic");
    const std::string bytes = velm::test::read_file(path).value();
    ASSERT_GT(bytes.size(), 9u + 20u);
    EXPECT_EQ(bytes.substr(0, 9), "earlier\r\n");
    EXPECT_EQ(bytes.substr(9 + 20), Sjis(L"エラー：辞書が不正です。") + "\r\na.dic\r\n");
}

// No path means no log: nothing may appear anywhere, not even under a name of its own in
// the current folder.
TEST(SilentLog, NothingIsWrittenWithoutAPath) {
    velm::test::scratch_folder folder(L"log");
    wchar_t previous[MAX_PATH] = {};
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, previous), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.path().c_str()));
    AppendLogEntry(L"", L"x", L"detail");
    SetCurrentDirectoryW(previous);
    WIN32_FIND_DATAW found = {};
    HANDLE search = FindFirstFileW((folder.path() + L"*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    std::vector<std::wstring> names;
    do {
        names.emplace_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L".", L".."}));
}

// A log that cannot be opened is skipped: no folder is made for it, and a file held by
// someone else is left as it was and still takes the next entry once it is free.
TEST(SilentLog, ALogThatCannotBeOpenedIsSkipped) {
    velm::test::scratch_folder folder(L"log");
    AppendLogEntry(folder.file(L"missing\\log.txt"), L"x");
    EXPECT_FALSE(velm::test::file_exists(folder.file(L"missing")));

    const std::wstring path = folder.file(L"held.txt");
    velm::test::write_file(path, "earlier\r\n");
    {
        velm::unique_file held(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        AppendLogEntry(path, L"エラー：一件目", L"detail");
    }
    EXPECT_EQ(velm::test::read_file(path), "earlier\r\n");
    AppendLogEntry(path, L"エラー：二件目");
    const std::string bytes = velm::test::read_file(path).value_or("");
    ASSERT_EQ(bytes.size(), 9u + 20u + Sjis(L"エラー：二件目").size() + 2u);
    EXPECT_EQ(bytes.substr(9 + 20), Sjis(L"エラー：二件目") + "\r\n");
}

}  // namespace
