/*
 * Tests how a run's outcome reaches the user: ShowMessage puts a record's text, detail and icon
 * into a message box, ReportOutcome turns a result and the last recorded message into a box or, in
 * silent mode, into appended Shift-JIS log lines behind a 20-byte timestamp, and
 * ShowCancellationNotice shows its own notice. All of them read the shared run settings (silent
 * mode, log path, removal title, suppression) and the message list that RecordMessage fills, so
 * fresh_run_state resets both for each test. Boxes are captured and answered through
 * run_answering_boxes, which lets the tests check title, text and icon.
 */
#include "message_list.h"
#include "notification.h"
#include "run_settings.h"

#include "fresh_run_state.h"

#include "velm/test/process_fixture.h"
#include "velm/test/window_driver.h"
#include "velm/text.h"

#include <gtest/gtest.h>

namespace {

using velm::test::box_icon;
using velm::test::run_answering_boxes;

class Notification : public ::testing::Test {
protected:
    // Silent mode with an empty log path stands for a silent run that has no log file.
    void Silent(bool withLog) {
        GetRunSettings().silentMode = true;
        GetRunSettings().logFilePath = withLog ? log_ : L"";
    }

    velm::test::fresh_run_state runState_;
    velm::test::scratch_folder folder_{L"notify"};
    std::wstring log_ = folder_.file(L"log.txt");
};

// Log contents are compared as bytes, so expected text goes through the same Shift-JIS conversion.
std::string Sjis(const std::wstring& text) { return velm::narrow(text, velm::cp_shift_jis); }

TEST_F(Notification, BoxShowsTextDetailTitleAndWarningIcon) {
    const auto boxes = run_answering_boxes([] {
        // The detail follows the text after one blank line, giving the "\n\n/X" ending.
        ShowMessage(MakeMessageRecord(message_code::parameter_malformed, kModeMessageBox, L"/X", -1),
                    kModeMessageBox, MB_ICONWARNING);
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, L"VELM辞書インストールツール");
    EXPECT_EQ(boxes[0].text, L"パラメータの書式が不正です。\n\n/X");
    EXPECT_EQ(boxes[0].icon, box_icon::warning);
}

TEST_F(Notification, EmptyDetailAddsNoBlankLinesAndRemovalRunsUseTheRemovalTitle) {
    GetRunSettings().removalTitle = true;
    const auto boxes = run_answering_boxes([] {
        // With an empty detail no separator is added, so the text is the message alone.
        ShowMessage(MakeMessageRecord(message_code::removal_failed, kModeMessageBox, L"", -1),
                    kModeMessageBox, MB_ICONWARNING);
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, L"VELM辞書・辞典の削除");
    EXPECT_EQ(boxes[0].text, L"削除できませんでした。");
}

TEST_F(Notification, CodesWithoutTextShowAndLogNothing) {
    // These codes have no text: neither a box nor, in silent mode, a log file appears.
    for (int code : {19, 32}) {
        GetRunSettings().silentMode = false;
        auto boxes = run_answering_boxes([code] {
            ShowMessage(MakeMessageRecord(static_cast<message_code>(code), kModeMessageBox, L"d", -1),
                        kModeMessageBox, MB_ICONWARNING);
        });
        EXPECT_TRUE(boxes.empty()) << code;
        Silent(true);
        ShowMessage(MakeMessageRecord(static_cast<message_code>(code), kModeMessageBox, L"d", -1),
                    kModeMessageBox, MB_ICONWARNING);
        EXPECT_FALSE(velm::test::file_exists(log_)) << code;
    }
}

TEST_F(Notification, OnlyTheLastRecordedMessageIsShown) {
    RecordMessage(message_code::dictionary_file_missing, kModeMessageBox, L"a.dic");
    RecordMessage(message_code::host_library_missing, kModeMessageBox, L"", 25);
    int exitCode = -1;
    // ReportOutcome shows only the last record, with its number 25 placed in the library name, and
    // returns the result unchanged.
    const auto boxes = run_answering_boxes([&] { exitCode = ReportOutcome(1); });
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"VELM25DL.DLLが見つかりません。");
    EXPECT_EQ(boxes[0].icon, box_icon::warning);
    // The earlier record is still in the list, so ReportOutcome itself does not clear messages.
    EXPECT_EQ(GetRecordedMessage(kFirstRecord)->code, 14);
}

TEST_F(Notification, FailureWithoutRecordShowsGeneralFailure) {
    // A failing result with no record falls back to the general failure text.
    const auto boxes = run_answering_boxes([] { EXPECT_EQ(ReportOutcome(1), 1); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"インストールに失敗しました。");
    EXPECT_EQ(boxes[0].icon, box_icon::warning);
}

TEST_F(Notification, SuppressedOrNegativeResultsShowNothing) {
    RecordMessage(message_code::not_installable);
    GetRunSettings().finalMessageSuppressed = true;
    // Suppression hides even a failure that has a record; below, a negative result shows nothing
    // and a result of 0 shows no box outside silent mode.
    auto boxes = run_answering_boxes([] { EXPECT_EQ(ReportOutcome(1), 1); });
    EXPECT_TRUE(boxes.empty());
    GetRunSettings().finalMessageSuppressed = false;
    boxes = run_answering_boxes([] { EXPECT_EQ(ReportOutcome(-1), -1); });
    EXPECT_TRUE(boxes.empty());
    boxes = run_answering_boxes([] { EXPECT_EQ(ReportOutcome(0), 0); });
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Notification, SilentFailureAppendsErrorLineAndDetailLine) {
    Silent(true);
    RecordMessage(message_code::dictionary_file_missing, kModeMessageBox, L"辞書.dic");
    EXPECT_EQ(ReportOutcome(1), 1);
    // Only the separators of the timestamp are checked, since the time itself varies.
    const auto bytes = velm::test::read_file(log_).value();
    ASSERT_GE(bytes.size(), 20u);
    // "YYYY/MM/DD hh:mm:ss "
    EXPECT_EQ(bytes[4], '/');
    EXPECT_EQ(bytes[7], '/');
    EXPECT_EQ(bytes[13], ':');
    EXPECT_EQ(bytes[19], ' ');
    // The message line gets the error prefix and the detail follows on a line of its own, each
    // ending in CRLF.
    EXPECT_EQ(bytes.substr(20), Sjis(L"エラー：ファイルが見つかりません。") + "\r\n" + Sjis(L"辞書.dic") + "\r\n");
}

TEST_F(Notification, SilentSuccessAppendsTheSuccessLine) {
    Silent(true);
    EXPECT_EQ(ReportOutcome(0), 0);
    EXPECT_EQ(ReportOutcome(0), 0);  // each run appends its own line
    const auto bytes = velm::test::read_file(log_).value();
    const std::string line = Sjis(L"正常に終了しました。") + "\r\n";
    // Each call appends 20 timestamp bytes plus the line, so two calls give 2 × (20 + line) bytes
    // and the second line starts at 20 + line + 20, that is 40 + line.size().
    ASSERT_EQ(bytes.size(), 2 * (20 + line.size()));
    EXPECT_EQ(bytes.substr(20, line.size()), line);
    EXPECT_EQ(bytes.substr(40 + line.size()), line);
}

TEST_F(Notification, SilentWithoutLogFileWritesNothingAnywhere) {
    Silent(false);
    RecordMessage(message_code::setting_file_missing);
    const auto boxes = run_answering_boxes([] {
        // Silent without a log path, neither failure nor success writes a file or shows a box.
        EXPECT_EQ(ReportOutcome(1), 1);
        EXPECT_EQ(ReportOutcome(0), 0);
    });
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(velm::test::file_exists(log_));
}

TEST_F(Notification, CancellationNoticeUsesTheInformationIcon) {
    const auto boxes = run_answering_boxes([] { ShowCancellationNotice(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, L"VELM辞書インストールツール");
    EXPECT_EQ(boxes[0].text, L"インストールを中止しました。");
    EXPECT_EQ(boxes[0].icon, box_icon::information);
}

TEST(MessageList, RecordsKeepOrderAndOnlyValidCodes) {
    velm::test::fresh_run_state runState;
    EXPECT_FALSE(GetRecordedMessage(kLastRecord).has_value());
    RecordMessage(message_code::setting_file_invalid, kModeMessageBox, L"line 3: x");
    // 40 lies beyond the known codes; the call still appends a record, which kLastRecord then
    // finds.
    RecordMessage(static_cast<message_code>(40));
    EXPECT_EQ(GetRecordedMessage(kFirstRecord)->code, 6);
    EXPECT_EQ(GetRecordedMessage(kFirstRecord)->detail.value(), L"line 3: x");
    EXPECT_EQ(GetRecordedMessage(kLastRecord)->code, -1);  // a larger code leaves the record empty
    EXPECT_FALSE(GetRecordedMessage(kLastRecord)->detail.has_value());
    // ClearMessages empties the whole list, so even the first record is gone.
    ClearMessages();
    EXPECT_FALSE(GetRecordedMessage(kFirstRecord).has_value());
}

}  // namespace
