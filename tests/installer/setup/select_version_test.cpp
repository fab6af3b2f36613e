/*
 * Checks how SelectVersion settles on an installed version from a requested value and a list of
 * acceptable versions. Installed versions and display names come from the standin_answers fixture,
 * with a fresh_run_state held alongside. Results are judged by the returned version or -1, by the
 * last recorded message code read through LastCode, and by
 * GetRunSettings().finalMessageSuppressed. Cases that need the choice dialog drive it through
 * drive_modal and read or set its list box. Cases that must show nothing run inside
 * run_answering_boxes and expect no boxes at all.
 */
#include "select_version.h"

#include "message_catalogue.h"
#include "message_list.h"
#include "run_settings.h"
#include "version_dialog_ids.h"

#include "fresh_run_state.h"
#include "standin_fixture.h"
#include "velm/test/dialog_driver.h"
#include "velm/test/window_driver.h"
#include "velm/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace {

class SelectVersionTest : public ::testing::Test {
protected:
    // Yields nullopt when nothing was recorded, so a test can tell "no message" apart from every
    // code, including 0.
    static std::optional<int> LastCode() {
        const auto last = GetRecordedMessage(kLastRecord);
        return last ? std::optional<int>(last->code) : std::nullopt;
    }

    velm::test::fresh_run_state runState_;
    setup_test::standin_answers standins_;
};

// Choices that never ask the user: any box or dialog shown would be answered and fail
// the case.
TEST_F(SelectVersionTest, ChoicesWithoutTheDialog) {
    // Traced on the rows: with 20, 21 and 22 installed in any listed order, VERSION_NEWEST takes
    // the highest one that is also acceptable (21 when only 20 and 21 are acceptable, 22 when all
    // three are). VERSION_ASK with one acceptable installed candidate takes it without a dialog. A
    // fixed number must be both installed and acceptable. Any miss yields -1 with message 7.
    const struct {
        const wchar_t* installed;
        int requested;
        std::vector<int> acceptable;
        int chosen;  // -1: message 7
    } cases[] = {
        {L"20,22,21", VERSION_NEWEST, {20, 21}, 21},
        {L"20,22,21", VERSION_NEWEST, {20, 21, 22}, 22},
        {L"20,22,21", VERSION_NEWEST, {23}, -1},
        {L"20,22,21", VERSION_NEWEST, {}, -1},
        {L"20,21,22", VERSION_ASK, {21}, 21},
        {L"17,21", VERSION_ASK, {17, 21}, 21},  // versions before 18 are never candidates
        {L"20,22", VERSION_ASK, {21}, -1},
        {L"20,21,22", 21, {20, 21}, 21},
        {L"20,22", 21, {21}, -1},  // acceptable but not installed
        {L"20,21", 20, {21}, -1},  // installed but not acceptable
        {L"17", VERSION_NEWEST, {17}, -1},  // nothing of 18 or more installed
        {L"", VERSION_ASK, {20}, -1},
    };
    for (const auto& c : cases) {
        standins_.installed(c.installed);
        // Cleared per case so that LastCode reflects only this call.
        ClearMessages();
        int chosen = 0;
        const auto boxes = velm::test::run_answering_boxes(
            [&] { chosen = SelectVersion(c.requested, c.acceptable); });
        EXPECT_TRUE(boxes.empty()) << c.installed << " / " << c.requested;
        EXPECT_EQ(chosen, c.chosen) << c.installed << " / " << c.requested;
        // A success must leave no message at all. No case here may set finalMessageSuppressed,
        // which the cancel test below shows being set.
        EXPECT_EQ(LastCode(), c.chosen < 0 ? std::optional<int>(7) : std::nullopt)
            << c.installed << " / " << c.requested;
        EXPECT_FALSE(GetRunSettings().finalMessageSuppressed);
    }
}

TEST_F(SelectVersionTest, AFailedQueryEndsTheChoice) {
    standins_.installed(L"20,21");
    // RefuseInterface makes the query fail before any choice is made. That yields -1 with message
    // 0, not the message 7 of an empty choice.
    standins_.vmdelib_switch(L"RefuseInterface");
    EXPECT_EQ(SelectVersion(VERSION_NEWEST, {20, 21}), -1);
    EXPECT_EQ(LastCode(), 0);
}

TEST_F(SelectVersionTest, SeveralCandidatesAreOfferedNewestFirstAndTheChoiceIsReturned) {
    // 17 is installed and acceptable but below 18, so only three rows appear, highest first. The
    // list opens with row 0 (22) selected. Selecting row 1 and pressing OK returns 21, and a
    // chosen version records no message.
    standins_.installed(L"20,21,22,17");
    standins_.display_name(20, L"VELM 2020");
    standins_.display_name(21, L"VELM 2021");
    standins_.display_name(22, L"VELM 2022");
    std::vector<std::wstring> rows;
    LRESULT selected = -2;
    const INT_PTR chosen = velm::test::drive_modal(
        kInstallerTitle, [] { return SelectVersion(VERSION_ASK, {17, 20, 21, 22}); },
        [&](HWND dialog) {
            HWND list = GetDlgItem(dialog, IDC_VERSION_LIST);
            for (LRESULT i = 0, n = SendMessageW(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
                wchar_t row[128] = {};
                SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row));
                rows.push_back(row);
            }
            selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
            SendMessageW(list, LB_SETCURSEL, 1, 0);
            velm::test::press_button(dialog, IDOK);
        });
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"VELM 2022", L"VELM 2021", L"VELM 2020"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(chosen, 21);
    EXPECT_FALSE(LastCode());
}

TEST_F(SelectVersionTest, CancellingTheChoiceShowsTheNoticeAndSuppressesTheFinalMessage) {
    standins_.installed(L"20,21,22");
    std::optional<velm::test::message_box> notice;
    const INT_PTR chosen = velm::test::drive_modal(
        kInstallerTitle, [] { return SelectVersion(VERSION_ASK, {20, 21, 22}); },
        [&](HWND dialog) {
            // The callback waits for the dialog to close and then for the notice box, dismissing
            // the box so that SelectVersion can return.
            velm::test::press_button(dialog, IDCANCEL);
            velm::test::wait_until_closed(dialog);
            notice = velm::test::wait_for_message_box(GetCurrentProcessId(), L"VELM辞書インストールツール");
            if (notice) {
                velm::test::dismiss_message_box(notice->window);
            }
        });
    EXPECT_EQ(chosen, -1);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text, L"インストールを中止しました。");
    EXPECT_EQ(notice->icon, velm::test::box_icon::information);
    // A cancelled choice returns -1 and shows the notice, records no message, and sets the flag
    // that suppresses the final message.
    EXPECT_TRUE(GetRunSettings().finalMessageSuppressed);
    EXPECT_FALSE(LastCode());
}

// A choice dialog that cannot be created is a failure of the run, not the user
// cancelling: no notice, and message 1 is recorded. The probe process carries no dialog
// templates, so its dialog cannot be created.
TEST(SelectVersionWithoutDialog, AChoiceThatCannotBeShownFailsWithMessage1) {
    velm::test::scratch_folder folder(L"choose");
    setup_test::standin_answers standins(folder.path());
    standins.installed(L"20,21");
    folder.copy_from_bin(L"setup_versions_probe.exe");
    folder.copy_from_bin(L"velmlib.dll");
    folder.copy_from_bin(L"vmdelib.dll");
    velm::test::child_process probe(folder.file(L"setup_versions_probe.exe"), L"choose",
                                    folder.path());
    // Any box that appears within 3 seconds fails the case, and it is dismissed so the probe can
    // go on and exit.
    const auto box = velm::test::wait_for_message_box(probe.id(), L"VELM辞書インストールツール", 3s);
    if (box) {
        ADD_FAILURE() << "a box was shown: " << velm::narrow(box->text, velm::cp_utf8);
        velm::test::dismiss_message_box(box->window);
    }
    const auto exitCode = probe.wait(30s);
    ASSERT_TRUE(exitCode);
    EXPECT_EQ(*exitCode, 1u);
}

}  // namespace
