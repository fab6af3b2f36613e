// Finding, loading and binding the host installer library, and the acceptance rules that
// need no library up to version 21 and ask it from version 22.
#include "host_library.h"

#include "message_list.h"

#include "host_fixture.h"
#include "velm/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using drive_test::Calls;

// Messages are cleared before and after each test, so Last() only sees what this test recorded.
class HostLibraries : public ::testing::Test {
protected:
    void SetUp() override { ClearMessages(); }
    void TearDown() override { ClearMessages(); }

    // The most recent recorded message, or none when nothing was recorded since the last clear.
    static std::optional<MessageRecord> Last() { return GetRecordedMessage(kLastRecord); }

    drive_test::host_environment host_;  // outlives the list: no library is loaded at its end
    HostLibraryList list_;
};

// Read row 20 as: DIC codes 15 and 160 and DAR types 15 and 16 are accepted; version 17 accepts
// none of the DIC codes but DAR 15. Code 0 and type 17 are refused by every version.
TEST_F(HostLibraries, AcceptanceUpToVersion21NeedsNoLibrary) {
    // version, DIC codes accepted among 13, 14, 15, 16, 160, DAR types accepted among 15, 16
    const struct {
        int version;
        bool dic[5];
        bool dar[2];
    } rows[] = {
        {17, {false, false, false, false, false}, {true, false}},
        {18, {true, false, false, false, false}, {true, false}},
        {19, {false, true, false, false, false}, {true, false}},
        {20, {false, false, true, false, true}, {true, true}},
        {21, {false, false, false, true, true}, {true, true}},
    };
    // Parallel to each row's dic flags; types below is parallel to its dar flags.
    const unsigned codes[] = {13, 14, 15, 16, 160};
    const unsigned types[] = {15, 16};
    for (const auto& row : rows) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(list_.IsDicKindAccepted(row.version, codes[i]), row.dic[i])
                << "version " << row.version << " code " << codes[i];
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(list_.IsDarTypeAccepted(row.version, types[i]), row.dar[i])
                << "version " << row.version << " type " << types[i];
        }
        EXPECT_FALSE(list_.IsDicKindAccepted(row.version, 0));
        EXPECT_FALSE(list_.IsDarTypeAccepted(row.version, 17));
    }
    // No message at all, while a failed load records 20, so no load was tried for these versions.
    EXPECT_FALSE(Last());
    EXPECT_TRUE(host_.calls(21).empty());  // nothing was loaded
}

// Both libraries read the same answers key, so one list decides for both. DAR 17, refused by every
// fixed rule up to 21, is accepted, and DAR 15, always accepted there, is refused. Each question
// reaches the library exactly once, behind a single load per version.
TEST_F(HostLibraries, FromVersion22TheLibraryDecides) {
    host_.place_library(22, drive_test::kAnsiLibrary);
    host_.place_library(34, drive_test::kWideLibrary);
    host_.answer_list(L"DicCodes", L"16,160");
    host_.answer_list(L"DarTypes", L"17");
    EXPECT_TRUE(list_.IsDicKindAccepted(22, 160));
    EXPECT_FALSE(list_.IsDicKindAccepted(22, 15));
    EXPECT_TRUE(list_.IsDarTypeAccepted(22, 17));
    EXPECT_FALSE(list_.IsDarTypeAccepted(22, 15));  // no fixed rule from 22 on
    EXPECT_TRUE(list_.IsDicKindAccepted(34, 16));
    EXPECT_FALSE(list_.IsDarTypeAccepted(34, 16));
    // One load per version, however often it is asked.
    EXPECT_EQ(host_.calls(22), (Calls{"VELM22DL.DLL load", "IsDicVersionMatched 160", "IsDicVersionMatched 15",
                                      "IsDarVersionMatched 17", "IsDarVersionMatched 15"}));
    EXPECT_EQ(host_.calls(34), (Calls{"VELM34DL.DLL load", "IsDicVersionMatched 16", "IsDarVersionMatched 16"}));
    // Both libraries are unloaded at once; each record then ends with its unload line.
    list_.UnloadAll();
    EXPECT_EQ(host_.calls(22).back(), "VELM22DL.DLL unload");
    EXPECT_EQ(host_.calls(34).back(), "VELM34DL.DLL unload");
    EXPECT_FALSE(Last());
}

// Version 25 has no library, so each question tries a load and records 20 with the version as its
// parameter; after the clear the second question records 20 again, so the failure is not
// remembered.
TEST_F(HostLibraries, AVersionWhoseLibraryFailsToLoadAcceptsNothing) {
    host_.answer_list(L"DicCodes", L"160");
    EXPECT_FALSE(list_.IsDicKindAccepted(25, 160));
    ASSERT_TRUE(Last());
    EXPECT_EQ(Last()->code, 20);
    EXPECT_EQ(Last()->versionParam, 25);
    ClearMessages();
    EXPECT_FALSE(list_.IsDarTypeAccepted(25, 15));
    EXPECT_EQ(Last()->code, 20);
}

// Version 22 must bind the plain names and 23 the W names; the other generation's library, or a 23
// library lacking CheckAuthToUseAdminMode, fails with 21. SetSelectorMode may be absent for 19 and
// 20 but not 21. A failed load leaves IsBound false and Version -1.
TEST_F(HostLibraries, BindingByGeneration) {
    const struct {
        const char* what;
        int version;
        const wchar_t* library;
        std::optional<int> message;
    } rows[] = {
        {"22 binds the plain names", 22, drive_test::kAnsiLibrary, std::nullopt},
        {"22 with only W names", 22, drive_test::kWideLibrary, 21},
        {"23 binds the W names", 23, drive_test::kWideLibrary, std::nullopt},
        {"23 with only plain names", 23, drive_test::kAnsiLibrary, 21},
        {"23 lacking one entry point", 23, drive_test::kWideWithoutAuthCheck, 21},
        {"19 without SetSelectorMode", 19, drive_test::kAnsiWithoutSelectorMode, std::nullopt},
        {"20 without SetSelectorMode", 20, drive_test::kAnsiWithoutSelectorMode, std::nullopt},
        {"21 without SetSelectorMode", 21, drive_test::kAnsiWithoutSelectorMode, 21},
    };
    for (const auto& row : rows) {
        drive_test::host_environment host;
        host.place_library(row.version, row.library);
        ClearMessages();
        HostLibrary library;
        const bool loaded = library.Load(row.version);
        EXPECT_EQ(loaded, !row.message) << row.what;
        EXPECT_EQ(library.IsBound(), loaded) << row.what;
        EXPECT_EQ(library.Version(), loaded ? row.version : -1) << row.what;
        const auto last = Last();
        // Compares the optional code with the row's expectation, so a message where none is
        // expected also fails.
        EXPECT_EQ(last ? std::optional<int>(last->code) : std::nullopt, row.message) << row.what;
        if (row.message) {
            EXPECT_EQ(last->versionParam, row.version) << row.what;
        }
        // Whether Load failed or not, the record must hold exactly one load and one unload.
        library.Unload();
        const std::string name = "VELM" + std::to_string(row.version) + "DL.DLL";
        EXPECT_EQ(host.calls(row.version), (Calls{name + " load", name + " unload"})) << row.what;
    }
}

// An older library that lacks an entry point binds; calls through it do nothing.
TEST_F(HostLibraries, ACallThroughAMissingEntryPointIsSkipped) {
    host_.place_library(19, drive_test::kAnsiWithoutSelectorMode);
    HostLibrary* library = list_.GetOrLoad(19);
    ASSERT_NE(library, nullptr);
    // The absent entry point returns 0 and leaves no record line; the present one is called and
    // its 1 comes back.
    EXPECT_EQ(library->Binding().SetSelectorMode(1), 0);
    EXPECT_EQ(library->Binding().SetUseAdminMode(1), 1);
    EXPECT_EQ(host_.calls(19), (Calls{"VELM19DL.DLL load", "SetUseAdminMode 1"}));
}

// The older generation's texts go through 520-byte buffers: a text whose ANSI form does
// not fit with its terminator is not sent at all.
TEST_F(HostLibraries, AnAnsiTextTooLongForItsBufferSkipsTheCall) {
    host_.place_library(21, drive_test::kAnsiLibrary);
    HostLibrary* library = list_.GetOrLoad(21);
    ASSERT_NE(library, nullptr);
    // 519 bytes plus the terminator fill the 520 bytes exactly; 520 'a' need 521 and are refused.
    const std::wstring fits(519, L'a');
    const std::wstring kanjiFits(259, L'辞');  // 518 bytes in code page 932
    const std::wstring tooLong(520, L'a');
    // 260 characters of 2 bytes make 520 bytes, one too many with the terminator.
    const std::wstring kanjiTooLong(260, L'辞');
    EXPECT_EQ(library->Binding().SetAbbDic(fits.c_str(), kanjiFits.c_str()), 1);
    // The first text fits, yet the whole call is skipped, so every text is checked before anything
    // is sent.
    EXPECT_EQ(library->Binding().SetAbbDic(L"a.dar", tooLong.c_str()), 0);
    EXPECT_EQ(library->Binding().SetProductName(kanjiTooLong.c_str()), 0);
    EXPECT_EQ(library->Binding().SetProductName(L"名前"), 1);
    // The bytes the library records are the code page 932 form of the text.
    const std::string expectedKanji = velm::narrow(kanjiFits, velm::cp_shift_jis);
    EXPECT_EQ(host_.calls(21), (Calls{"VELM21DL.DLL load",
                                      "SetAbbDic \"" + std::string(519, 'a') + "\" \"" + expectedKanji + "\"",
                                      "SetProductName \"" + velm::narrow(L"名前", velm::cp_shift_jis) + "\""}));
}

// Versions 17 and 0 get 5; no registered folder (30) or a folder without the file (21) get 20; a
// file with the right name that is not a loadable module (24) gets 21. MessageText builds the text
// from the code and the version parameter.
TEST_F(HostLibraries, LoadFailures) {
    host_.folder(21);  // registered folder without the library in it
    // Registered with its trailing backslash, unlike place_library, which strips it.
    host_.register_folder(L"VELM21", host_.folder(21));
    // 600 bytes of 'M': named like the library but not a module Windows can load.
    velm::test::write_file(host_.folder(24) + L"VELM24DL.DLL", std::string(600, 'M'));
    host_.register_folder(L"VELM24", host_.folder(24));
    const struct {
        const char* what;
        int version;
        int message;
        std::optional<std::wstring> text;
    } rows[] = {
        {"version 17", 17, 5, L"バージョンの指定が不正です。"},
        {"version 0", 0, 5, L"バージョンの指定が不正です。"},
        {"no folder registered", 30, 20, L"VELM30DL.DLLが見つかりません。"},
        {"registered folder without the library", 21, 20, L"VELM21DL.DLLが見つかりません。"},
        {"not a library", 24, 21, L"VELM24DL.DLLのロードに失敗しました。"},
    };
    for (const auto& row : rows) {
        ClearMessages();
        EXPECT_EQ(list_.GetOrLoad(row.version), nullptr) << row.what;
        const auto last = Last();
        ASSERT_TRUE(last) << row.what;
        EXPECT_EQ(last->code, row.message) << row.what;
        EXPECT_EQ(MessageText(last->code, last->versionParam), row.text) << row.what;
    }
    // A failed load leaves no holder behind: a library placed later is found.
    host_.place_library(21, drive_test::kAnsiLibrary);
    // The same version that failed above now loads once its library is placed.
    EXPECT_NE(list_.GetOrLoad(21), nullptr);
}

}  // namespace
