// LEXINST.EXE as a package carries it: copied into a package folder and started as a
// process, its boxes read and answered through the window driver.
#include "velm/test/pe_image.h"
#include "velm/test/process_fixture.h"
#include "velm/test/window_driver.h"
#include "velm/text.h"
#include "velm/unique_resource.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace velm::test;

constexpr wchar_t kTitle[] = L"VELM辞書インストールツール";

class Lexinst : public ::testing::Test {
protected:
    void SetUp() override { package_.copy_from_bin(L"LEXINST.EXE"); }

    std::wstring Exe() const { return package_.file(L"LEXINST.EXE"); }

    // Starts the installer, expects exactly one box with this title, answers it and
    // returns the box and the exit code.
    std::pair<std::optional<message_box>, std::optional<DWORD>> RunWithOneBox(const std::wstring& args) {
        child_process process(Exe(), args, package_.path());
        auto box = wait_for_message_box(process.id(), kTitle);
        if (box) {
            dismiss_message_box(box->window);
        }
        return {box, process.wait()};
    }

    scratch_folder package_{L"pkg"};
};

// Waits for the process to end while watching for windows; a window is answered so that
// the run cannot hang the test.
struct QuietRun {
    bool sawWindow = false;
    std::optional<DWORD> code;
};
QuietRun WatchWithoutWindows(child_process& process) {
    QuietRun run;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!(run.code = process.wait(10ms)) && std::chrono::steady_clock::now() < deadline) {
        for (HWND window : visible_windows(process.id())) {
            run.sawWindow = true;
            dismiss_message_box(window);
        }
    }
    return run;
}

TEST_F(Lexinst, HelpShowsNoWindowAndExitsWithZero) {
    child_process process(Exe(), L"/?", package_.path());
    const auto run = WatchWithoutWindows(process);
    EXPECT_FALSE(run.sawWindow);
    EXPECT_EQ(run.code, 0u);
}

TEST_F(Lexinst, MalformedSwitchShowsOneWarningWithTheArgument) {
    const auto [box, code] = RunWithOneBox(L"/X");
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, L"パラメータの書式が不正です。\n\n/X");
    EXPECT_TRUE(box->shows_icon);
    EXPECT_EQ(box->buttons.size(), 1u);
    EXPECT_EQ(code, 1u);
}

TEST_F(Lexinst, ClimbingAboveTheDriveRootMeansTheSetupFileIsNotFound) {
    // The package folder is two levels below C:\.
    const auto [box, code] = RunWithOneBox(L"/F=..\\..\\..\\x.ini");
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, L"設定ファイルが見つかりません。");
    EXPECT_EQ(code, 1u);
}

TEST_F(Lexinst, AnotherInstallerOrRemovalRunningRefusesTheStart) {
    foreign_mutex held(L"VELM_LOCALSETUPTOOL_MUTEX_NAME");
    for (const wchar_t* args : {L"", L"/U"}) {
        const auto [box, code] = RunWithOneBox(args);
        ASSERT_TRUE(box.has_value()) << args;
        EXPECT_EQ(box->text,
                  L"他の辞書インストールツール、またはVELM辞書・辞典の削除ツールが動作中のため実行できません。\n"
                  L"終了した後に再度実行してください。");
        EXPECT_EQ(code, 0u);
    }
}

TEST_F(Lexinst, ARunningDownloadToolRefusesTheStart) {
    for (const wchar_t* name : {L"VELM19_DOWNLOAD_TOOL_MUTEX_NAME", L"VELM_DOWNLOAD_TOOL_MUTEX_NAME",
                                L"VELM21_DOWNLOAD_TOOL_MUTEX_NAME", L"VELM18_DOWNLOAD_TOOL_MUTEX_NAME"}) {
        foreign_mutex held(name);
        const auto [box, code] = RunWithOneBox(L"/U");
        ASSERT_TRUE(box.has_value()) << name;
        EXPECT_EQ(box->text,
                  L"辞書ダウンロードツールが動作中のため実行できません。\n終了した後に再度実行してください。");
        EXPECT_EQ(code, 0u);
    }
}

TEST_F(Lexinst, SilentRunsWriteTheirOutcomeToTheLogInsteadOfBoxes) {
    const struct {
        std::wstring args;
        bool withSetupIni;
        std::wstring line;
        DWORD code;
    } cases[] = {
        // No SETUP.INI next to the program.
        {L"/S=log.txt", false, L"エラー：設定ファイルが見つかりません。", 1},
        {L"/S=log.txt /V=17", false, L"エラー：バージョンの指定が不正です。", 1},
        // Silent without a product ID is the dialog's road, refused first for want of a
        // writable VELM folder: the message goes to the log too.
        {L"/S=log.txt /U", false, L"エラー：辞書製品の削除には管理者権限が必要です。", 1},
        // The install road first asks the input method which versions are installed;
        // nothing of it lies beside this package.
        {L"/S=log.txt", true, L"エラー：お使いのVELMにはインストールできません。", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        DeleteFileW(package_.file(L"log.txt").c_str());
        DeleteFileW(package_.file(L"SETUP.INI").c_str());
        if (c.withSetupIni) {
            write_file(package_.file(L"SETUP.INI"), "[x]\r\n");
        }
        child_process process(Exe(), c.args, package_.path());
        const auto run = WatchWithoutWindows(process);
        EXPECT_FALSE(run.sawWindow);
        EXPECT_EQ(run.code, c.code);
        const auto log = read_file(package_.file(L"log.txt")).value_or("");
        ASSERT_GT(log.size(), 20u);
        EXPECT_EQ(log.substr(20), velm::narrow(c.line + L"\r\n", velm::cp_shift_jis));
    }
}

TEST_F(Lexinst, MalformedSwitchIsShownEvenWithSilentBecauseItIsFoundFirst) {
    const auto [box, code] = RunWithOneBox(L"/S=log.txt /X");
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, L"パラメータの書式が不正です。\n\n/X");
    EXPECT_EQ(code, 1u);
    EXPECT_FALSE(file_exists(package_.file(L"log.txt")));
}

TEST_F(Lexinst, SilentWithoutLogFileWritesNothing) {
    child_process process(Exe(), L"/S", package_.path());
    const auto run = WatchWithoutWindows(process);
    EXPECT_FALSE(run.sawWindow);
    EXPECT_EQ(run.code, 1u);
    WIN32_FIND_DATAW data;
    const velm::unique_find find(FindFirstFileW(package_.file(L"*").c_str(), &data));
    int files = 0;
    if (find) {
        do {
            files += (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
        } while (FindNextFileW(find.get(), &data));
    }
    EXPECT_EQ(files, 1);  // only LEXINST.EXE itself
}

TEST(LexinstImage, ImportsOnlySystemLibraries) {
    const auto names = read_pe_names(bin_folder() + L"LEXINST.EXE");
    ASSERT_TRUE(names.has_value());
    EXPECT_FALSE(names->imported_dlls.empty());
    for (const auto& dll : names->imported_dlls) {
        EXPECT_TRUE(is_system_dll(dll)) << dll;
    }
}

}  // namespace
