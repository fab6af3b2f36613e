// LEXINST.EXE /U refusing to show the removal dialog: the rights check and the on-memory
// dictionary check come first, each ending the run with its message under the removal
// title and exit code 1.
#include "velm/test/process_fixture.h"
#include "velm/test/registry_fixture.h"
#include "velm/test/window_driver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace velm::test;

constexpr wchar_t kRemovalTitle[] = L"VELM辞書・辞典の削除";
const std::wstring kFolders = L"Software\\Orvane\\Velm\\SETUP\\Folder";
const std::wstring kVelm22 = L"Software\\Orvane\\VELM\\22.0";
const std::wstring kVelmlibAnswers = L"Software\\VelmTest\\velmlib";
constexpr uint32_t kVelm22Layout = 0xE0220411;

// VELM 22 in use, as velmlib.dll reports it, with its active profile "P1" keeping the
// dictionaries in memory.
void OnMemoryDictionaryInUse() {
    write_dword(HKEY_CURRENT_USER, kVelmlibAnswers, L"LatestVersion", 22);
    write_dword(HKEY_CURRENT_USER, kVelmlibAnswers, L"Hkl21", 0xE0210411);
    write_dword(HKEY_CURRENT_USER, kVelmlibAnswers, L"Hkl22", kVelm22Layout);
    write_dword(HKEY_CURRENT_USER, kVelmlibAnswers, L"CurrentHkl", kVelm22Layout);
    write_dword(HKEY_CURRENT_USER, kVelm22 + L"\\Profile", L"Active", 1);
    write_string(HKEY_CURRENT_USER, kVelm22 + L"\\Profile", L"File1", L"P1");
    const std::wstring learning = kVelm22 + L"\\Profile\\P1\\DicLearning";
    write_dword(HKEY_CURRENT_USER, learning, L"オンメモリ辞書", 1);
    write_dword(HKEY_CURRENT_USER, learning, L"オンメモリ辞書特殊", 1);
}

TEST(RemovalRoad, RefusalsEndWithTheirMessageAndExitCodeOne) {
    const struct {
        const char* label;
        bool velmFolderRegistered;
        bool onMemory;
        std::wstring text;
    } cases[] = {
        {"no writable VELM folder", false, false, L"辞書製品の削除には管理者権限が必要です。"},
        {"on-memory dictionary in use", true, true,
         L"オンメモリ辞書の使用中はアンインストールを実行できません。\n"
         L"オンメモリ辞書の設定をオフにしてWindowsを再起動した後に再度実行してください。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        registry_sandbox keys({{HKEY_LOCAL_MACHINE, kFolders},
                               {HKEY_CURRENT_USER, kVelm22},
                               {HKEY_CURRENT_USER, kVelmlibAnswers}});
        scratch_folder package(L"pkg");
        scratch_folder velm(L"velm");
        package.copy_from_bin(L"LEXINST.EXE");
        package.copy_from_bin(L"velmlib.dll");
        if (c.velmFolderRegistered) {
            write_string(HKEY_LOCAL_MACHINE, kFolders, L"VELM", velm.path());
        }
        if (c.onMemory) {
            OnMemoryDictionaryInUse();
        }
        child_process process(package.file(L"LEXINST.EXE"), L"/U", package.path());
        const auto box = wait_for_message_box(process.id(), kRemovalTitle);
        if (box) {
            dismiss_message_box(box->window);
        }
        const auto code = process.wait();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, c.text);
        EXPECT_TRUE(box->shows_icon);
        EXPECT_EQ(code, 1u);
    }
}

// A removal dialog that cannot be created is a failure of the run, not a dialog the user
// closed: message 1 and result 1.
TEST(RemovalRoad, ADialogThatCannotBeCreatedFailsTheRun) {
    registry_sandbox keys({{HKEY_LOCAL_MACHINE, kFolders}});
    scratch_folder package(L"pkg");
    scratch_folder velm(L"velm");
    package.copy_from_bin(L"removal_dialog_probe.exe");
    write_string(HKEY_LOCAL_MACHINE, kFolders, L"VELM", velm.path());
    child_process process(package.file(L"removal_dialog_probe.exe"), L"", package.path());
    EXPECT_EQ(process.wait(), 101u);
}

}  // namespace
