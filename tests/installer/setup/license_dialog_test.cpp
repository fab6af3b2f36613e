/*
 * Drives the license agreement dialog modally through the test window drivers and checks what it
 * shows and how it closes. Each test sets a license file, written in one encoding into the scratch
 * folder, on the fixture's dialog_ or on its own CLicenseDlg. It then runs DoModal through
 * drive_modal. drive_modal hands the callback the dialog window found under kInstallerTitle, and
 * the callback reads controls and ends the dialog by a button, key or close box. The value DoModal
 * returns is what each test finally checks against IDOK, IDCANCEL or -1.
 */
#include "license_dlg.h"

#include "license_dialog_ids.h"
#include "message_catalogue.h"
#include "message_list.h"

#include "description_files.h"
#include "velm/test/dialog_driver.h"
#include "velm/test/window_driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using velm::test::drive_modal;
using setup_test::encoding;
using namespace std::chrono_literals;

// Four CRLF-ended lines of Japanese text, so every encoding under test has to carry non-ASCII
// characters intact.
const std::wstring kAgreement =
    L"使用許諾契約書\r\n"
    L"\r\n"
    L"第1条 本ソフトウェアの使用を許諾します。\r\n"
    L"第2条 複製は禁止します。\r\n";

// Far more lines than the text box shows at once, so a view left at the end of the text
// (where selecting all of it puts the caret) differs from one at the top.
std::wstring LongAgreement() {
    // Starts from the four lines of kAgreement and appends articles 3 through 119, which gives 121
    // lines in all, each ended by CRLF so the edit control shows them as separate lines.
    std::wstring text = kAgreement;
    for (int i = 3; i < 120; ++i) {
        text += L"第" + std::to_wstring(i) + L"条 この条項を確認してください。\r\n";
    }
    return text;
}

// EM_GETSEL packs the selection start in the low word and the end in the high word. A result of 0
// therefore means both are at offset 0: the caret is at the start and nothing is selected.
DWORD Selection(HWND text) {
    return static_cast<DWORD>(SendMessageW(text, EM_GETSEL, 0, 0));
}

class LicenseDialog : public ::testing::Test {
protected:
    // Runs the fixture's dialog_ modally and returns what DoModal returned. drive is handed the
    // dialog window and is expected to end it, as every caller here does by pressing a button or
    // key.
    INT_PTR Run(const std::function<void(HWND)>& drive) {
        return drive_modal(kInstallerTitle, [this] { return dialog_.DoModal(); }, drive);
    }
    // Shows the file and returns the text box's text, accepting afterwards.
    std::wstring ShownText(const std::wstring& path) {
        // A fatal ASSERT cannot be used in a function that returns a value, so failures here are
        // recorded with EXPECT and the helper still returns the text for the caller to compare.
        EXPECT_TRUE(dialog_.SetLicenseFile(path));
        std::wstring shown;
        EXPECT_EQ(Run([&](HWND dialog) {
                      shown = velm::test::control_text(dialog, IDC_LICENSE_TEXT);
                      velm::test::press_button(dialog, IDOK);
                  }),
                  IDOK);
        return shown;
    }

    // Declared before dialog_, so the folder is constructed first and destroyed last, outliving
    // the dialog that was given paths inside it.
    velm::test::scratch_folder folder_{L"license"};
    CLicenseDlg dialog_;
};

TEST_F(LicenseDialog, ShowsTheWholeAgreementFromTheTopWithNothingSelected) {
    const std::wstring agreement = LongAgreement();
    // A fresh CLicenseDlg for each encoding keeps one run's file and state from carrying into the
    // next. The same file name is rewritten each time.
    for (encoding e : {encoding::utf8, encoding::ansi, encoding::utf16le}) {
        CLicenseDlg dialog;
        ASSERT_TRUE(dialog.SetLicenseFile(setup_test::write_text(folder_, L"LICENSE.TXT", agreement, e)));
        std::wstring shown;
        bool atTop = false;
        const auto show = [&] { return dialog.DoModal(); };
        const INT_PTR result = drive_modal(kInstallerTitle, show, [&](HWND window) {
            HWND text = GetDlgItem(window, IDC_LICENSE_TEXT);
            shown = velm::test::window_text(text);
            atTop = velm::test::eventually([&] {
                return Selection(text) == 0 && SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0) == 0;
            });
            velm::test::press_button(window, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        // Compared with == inside EXPECT_TRUE, so a failure prints only the encoding name instead
        // of two very long strings.
        EXPECT_TRUE(shown == agreement) << name_of(e);
        EXPECT_TRUE(atTop) << name_of(e);
    }
}

// However long its lines, the user is shown all of the text they are asked to accept.
TEST_F(LicenseDialog, LongLinesDoNotCutTheAgreementShort) {
    // One 3000-character line among 51 short ones. On failure the sizes printed show how much of
    // text reached the box.
    std::wstring text = L"前文\r\n" + std::wstring(3000, L'長') + L"\r\n";
    for (int i = 0; i < 50; ++i) {
        text += L"第" + std::to_wstring(i) + L"条\r\n";
    }
    for (encoding e : {encoding::utf8, encoding::ansi}) {
        const std::wstring shown = ShownText(setup_test::write_text(folder_, L"LICENSE.TXT", text, e));
        EXPECT_TRUE(shown == text) << name_of(e) << ": " << shown.size() << " of " << text.size();
    }
}

// A NUL in the file ends its line, as the line reader reads it, and nothing more: the
// lines after it are still shown.
TEST_F(LicenseDialog, ANulEndsOnlyItsOwnLine) {
    const std::wstring text = std::wstring(L"第1条 使用の許諾\r\n第2条 複製\0の禁止\r\n第3条 免責\r\n", 31);
    const std::wstring expected = L"第1条 使用の許諾\r\n第2条 複製第3条 免責\r\n";
    for (encoding e : {encoding::ansi, encoding::utf8, encoding::utf16le}) {
        const std::wstring shown = ShownText(setup_test::write_text(folder_, L"LICENSE.TXT", text, e));
        EXPECT_EQ(shown, expected) << name_of(e);
    }
}

TEST_F(LicenseDialog, UnreadableFilesShowAnEmptyBoxThatCanStillBeAccepted) {
    // A UTF-16 big-endian file, a file that does not exist and a zero-length file each yield an
    // empty box. ShownText still requires the dialog to return IDOK for each of them.
    const std::wstring be = setup_test::write_text(folder_, L"BE.TXT", kAgreement, encoding::utf16be);
    EXPECT_EQ(ShownText(be), L"");
    EXPECT_EQ(ShownText(folder_.file(L"MISSING.TXT")), L"");
    EXPECT_EQ(ShownText(setup_test::write_text(folder_, L"EMPTY.TXT", L"", encoding::ansi)), L"");
}

// Runs DoModal where no dialog may appear; one that appears anyway fails the test and is
// declined, so the run does not hang.
INT_PTR ModalNeverShown(CLicenseDlg& dialog) {
    // Set by the main thread once DoModal returns. The watcher checks it first on every poll, so
    // it stops polling and join can finish.
    std::atomic<bool> returned{false};
    std::thread watch([&] {
        velm::test::eventually([&] {
            if (returned) {
                return true;
            }
            // Each poll waits briefly for a window with the installer title in this process. If
            // one appears, the test fails and IDCANCEL is posted to it so that DoModal can return.
            const auto shown =
                velm::test::wait_for_window(GetCurrentProcessId(), kInstallerTitle, 50ms);
            if (shown) {
                ADD_FAILURE() << "the agreement was offered";
                PostMessageW(*shown, WM_COMMAND, IDCANCEL, 0);
            }
            // Returning false keeps eventually polling until returned is set or its 30000 limit
            // passes.
            return false;
        }, 30000);
    });
    const INT_PTR result = dialog.DoModal();
    returned = true;
    watch.join();
    return result;
}

// An agreement too large to be one is never offered: the dialog is not shown and the run
// learns why.
TEST_F(LicenseDialog, AnOversizedAgreementIsNotOffered) {
    const std::wstring big = folder_.file(L"BIG.TXT");
    {
        // One byte over kMaxAgreementBytes. A CRLF ends every 80 bytes (positions 78 and 79, then
        // 158 and 159, and so on), so the file is made of ordinary lines and only its size is out
        // of bounds.
        std::string bytes(static_cast<size_t>(CLicenseDlg::kMaxAgreementBytes) + 1, 'a');
        for (size_t i = 80; i < bytes.size(); i += 80) {
            bytes[i - 2] = '\r';
            bytes[i - 1] = '\n';
        }
        velm::test::write_file(big, bytes);
    }
    // Cleared first so the record read afterwards can only come from this DoModal. SetLicenseFile
    // must still accept the path; the size shows up only as DoModal returning -1 with message 8.
    ClearMessages();
    ASSERT_TRUE(dialog_.SetLicenseFile(big));
    EXPECT_EQ(ModalNeverShown(dialog_), -1);
    ASSERT_TRUE(GetRecordedMessage(kLastRecord));
    EXPECT_EQ(GetRecordedMessage(kLastRecord)->code, 8);
    ClearMessages();
}

TEST_F(LicenseDialog, EnterDoesNotAccept) {
    ASSERT_TRUE(dialog_.SetLicenseFile(setup_test::write_text(folder_, L"L.TXT", kAgreement, encoding::utf8)));
    bool openAfterEnter = false;
    const INT_PTR result = Run([&](HWND dialog) {
        // Return goes first to the text box and then to the dialog itself, and neither press may
        // close it.
        velm::test::press_key(GetDlgItem(dialog, IDC_LICENSE_TEXT), VK_RETURN);
        velm::test::press_key(dialog, VK_RETURN);
        // Nothing to wait for but time: the keys must have no effect.
        openAfterEnter = !velm::test::eventually([&] { return !IsWindowVisible(dialog); }, 500);
        velm::test::press_button(dialog, IDOK);
    });
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(result, IDOK);
}

TEST_F(LicenseDialog, DeclineTheCloseBoxAndEscapeDecline) {
    // Three ways to close the dialog, each of which must make DoModal return IDCANCEL. Escape is
    // sent to the text box, not to the dialog window.
    const std::pair<const char*, std::function<void(HWND)>> ways[] = {
        {"decline", [](HWND d) { velm::test::press_button(d, IDCANCEL); }},
        {"close box", [](HWND d) { velm::test::close_window(d); }},
        {"escape", [](HWND d) { velm::test::press_key(GetDlgItem(d, IDC_LICENSE_TEXT), VK_ESCAPE); }},
    };
    for (const auto& [name, way] : ways) {
        // Each way gets a new dialog, because the previous one has already ended its modal run.
        CLicenseDlg dialog;
        dialog.SetLicenseFile(setup_test::write_text(folder_, L"L.TXT", kAgreement, encoding::utf8));
        const auto show = [&] { return dialog.DoModal(); };
        EXPECT_EQ(drive_modal(kInstallerTitle, show, way), IDCANCEL) << name;
    }
}

TEST(LicenseFile, PathsMustBeGivenAndShorterThan260Characters) {
    CLicenseDlg dialog;
    EXPECT_FALSE(dialog.SetLicenseFile(L""));
    // "C:\" plus 257 characters is 260 in all and is refused, while plus 256 gives 259 and is
    // accepted. The accepted length is therefore below 260.
    EXPECT_FALSE(dialog.SetLicenseFile(L"C:\\" + std::wstring(257, L'a')));
    EXPECT_TRUE(dialog.SetLicenseFile(L"C:\\" + std::wstring(256, L'a')));
}

TEST_F(LicenseDialog, ControlsCaptionAndFrame) {
    Run([](HWND window) {
        const velm::test::control_layout layouts[] = {
            {218, L"Static", nullptr, {8, 8, 20, 20}, SS_ICON, 0, false},
            {IDC_LICENSE_TEXT, L"Edit", L"", {8, 36, 334, 159},
             ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_TABSTOP, 0, true},
            {IDC_LICENSE_DEFAULT, L"Button", L"Button1", {8, 199, 6, 6}, WS_DISABLED | BS_DEFPUSHBUTTON,
             WS_VISIBLE, false},
            {IDOK, L"Button", L"同意する(&A)", {222, 223, 58, 16}, WS_VISIBLE, WS_DISABLED, false},
            {IDCANCEL, L"Button", L"同意しない(&D)", {284, 223, 58, 16}, WS_VISIBLE, WS_DISABLED, false},
        };
        velm::test::expect_controls(window, layouts, std::size(layouts));
        // The default id is IDC_LICENSE_DEFAULT rather than IDOK, so the dialog manager's Return
        // key cannot reach the accept button; EnterDoesNotAccept checks the behaviour itself.
        EXPECT_EQ(LOWORD(SendMessageW(window, DM_GETDEFID, 0, 0)), IDC_LICENSE_DEFAULT);
        velm::test::expect_dialog_font(window, L"ＭＳ Ｐゴシック", 9);
        velm::test::expect_client_size(window, 350, 247);
        EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW);
        // Masking with all three styles and comparing to the same value requires each one to be
        // set, not just one of them.
        EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & (WS_SYSMENU | WS_CAPTION | DS_MODALFRAME),
                  WS_SYSMENU | WS_CAPTION | DS_MODALFRAME);
        // The labels and the etched line, in window order.
        const velm::test::control_layout unnamed[] = {
            {-1, L"Static", L"次の使用許諾契約をお読みください。", {30, 14, 220, 8}, WS_VISIBLE, SS_TYPEMASK, false},
            {-1, L"Static",
             L"スクロールして文書末までご確認のうえ、同意いただける場合は[同意する]をクリックしてください。",
             {8, 199, 328, 8}, WS_VISIBLE, SS_TYPEMASK, false},
            {-1, L"Static", L"", {8, 215, 334, 1}, SS_ETCHEDHORZ, SS_TYPEMASK & ~SS_ETCHEDHORZ, false},
        };
        velm::test::expect_unnamed_controls(window, unnamed, std::size(unnamed));
        // IDCANCEL ends the modal run; Run's result is not checked in this test.
        velm::test::press_button(window, IDCANCEL);
    });
}

}  // namespace
