/*
 * Exercises the program driver: RunMain parses the command line and passes it to one of the two
 * roads in a Roads pair, and CVelmdllsApp::Run wraps that with the instance mutex, the stored exit
 * code, the final report to a box or log, and a catch for exceptions that escape a road. The test
 * roads report through the global g_roads, which the fixture resets before each test together with
 * the stored exit code, while fresh_run_state gives each test clean run settings and messages.
 * ThrowingDialog checks that an exception thrown in a dialog handler leaves DoModal, so the app
 * can turn it into a failure. Tests that run the app several times in one body reset that state
 * themselves between runs.
 */
#include "main_driver.h"
#include "message_list.h"
#include "run_settings.h"
#include "velm_mutex.h"
#include "velmdlls_app.h"

#include "main_dialog_ids.h"

#include "fresh_run_state.h"
#include "velm/test/argument_vector.h"
#include "velm/test/process_fixture.h"
#include "velm/test/window_driver.h"
#include "velm/text.h"
#include "velm/ui/dialog.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using velm::test::run_answering_boxes;

// What the test roads saw: how often each ran, the last parsed command line, and the result they
// hand back.
struct RoadLog {
    int installCalls = 0;
    int removalCalls = 0;
    ParsedCommandLine lastParsed;
    int result = 0;
};
RoadLog g_roads;

// Roads are plain functions taking only the parsed command line, so they report through the global
// g_roads.
int TestInstall(const ParsedCommandLine& parsed) {
    ++g_roads.installCalls;
    g_roads.lastParsed = parsed;
    return g_roads.result;
}
int TestRemoval(const ParsedCommandLine& parsed) {
    ++g_roads.removalCalls;
    g_roads.lastParsed = parsed;
    return g_roads.result;
}
// Records a message and then throws; the tests expect the general failure line rather than this
// record, so an escaping exception overrides what was recorded.
int ThrowingRoad(const ParsedCommandLine&) {
    RecordMessage(message_code::not_installable);
    throw std::runtime_error("broken");
}

const Roads kTestRoads{TestInstall, TestRemoval};

// A dialog whose handler throws, either while it is being set up or from a command that
// arrives through the modal loop once it runs.
class ThrowingDialog : public velm::ui::CDialog {
public:
    enum class when { initialising, on_command };
    explicit ThrowingDialog(when w) : CDialog(IDD_VELMDLLS_DIALOG), when_(w) {}

protected:
    static constexpr int kThrowCommand = 4711;
    BOOL OnInitDialog() override {
        if (when_ == when::initialising) {
            throw std::runtime_error("thrown while initialising");
        }
        // Posting instead of throwing lets OnInitDialog return, so the command arrives later
        // through the running modal loop, the second path an exception can take.
        PostMessageW(m_hWnd, WM_COMMAND, kThrowCommand, 0);
        return TRUE;
    }
    BOOL OnCommand(int id, int, HWND) override {
        if (id == kThrowCommand) {
            throw std::runtime_error("thrown from a command");
        }
        return FALSE;
    }

private:
    when when_;
};

// Read by RoadWithThrowingDialog, since a road receives nothing but the parsed command line.
ThrowingDialog::when g_throwWhen = ThrowingDialog::when::initialising;

int RoadWithThrowingDialog(const ParsedCommandLine&) {
    ThrowingDialog dialog(g_throwWhen);
    dialog.DoModal();
    return 0;  // not reached: DoModal throws what the handler threw
}

class Driver : public ::testing::Test {
protected:
    void SetUp() override {
        // g_roads and the stored exit code are globals that outlive each test, so both start from
        // zero here.
        g_roads = RoadLog{};
        StoredExitCode() = 0;
        // A minimal setup file, so that /F= names a file that exists.
        velm::test::write_file(setup_, "[x]\r\n");
    }
    int Drive(std::vector<std::wstring> args) {
        const velm::test::argument_vector argv(std::move(args));
        return RunMain(argv.argc(), argv.argv(), kTestRoads);
    }
    std::string LogTail() {
        const auto bytes = velm::test::read_file(log_).value_or("");
        // The first 20 bytes are the timestamp and its space, so only the message text is
        // compared; a log of 20 bytes or fewer is returned whole.
        return bytes.size() > 20 ? bytes.substr(20) : bytes;
    }

    velm::test::fresh_run_state runState_;
    velm::test::scratch_folder folder_{L"driver"};
    std::wstring setup_ = folder_.file(L"setup.ini");
    std::wstring log_ = folder_.file(L"log.txt");
};

TEST_F(Driver, DispatchesToTheRoadTheCommandLineAsksFor) {
    g_roads.result = 7;
    EXPECT_EQ(Drive({L"/U", L"/S", L"/P=ABC"}), 7);  // the road's result passes unchanged
    EXPECT_EQ(g_roads.removalCalls, 1);
    EXPECT_EQ(g_roads.installCalls, 0);
    EXPECT_EQ(g_roads.lastParsed.productId, L"ABC");

    // Clears the state the removal run left behind so the install run starts fresh; g_roads is not
    // reset, which is why installCalls is expected to be exactly 1.
    velm::test::fresh_run_state::reset();
    g_roads.result = 0;
    EXPECT_EQ(Drive({L"/F=" + setup_, L"/V=21"}), 0);
    EXPECT_EQ(g_roads.installCalls, 1);
    EXPECT_EQ(g_roads.lastParsed.setupFilePath, setup_);
    EXPECT_EQ(g_roads.lastParsed.requestedVersion, 21);
}

TEST_F(Driver, HelpAndRefusedCommandLinesRunNoRoad) {
    // /? ends with 0 and /X is refused with 1, both before any road runs.
    EXPECT_EQ(Drive({L"/?"}), 0);
    EXPECT_EQ(Drive({L"/X"}), 1);
    EXPECT_EQ(GetRecordedMessage(kLastRecord)->code, 3);
    EXPECT_EQ(g_roads.installCalls + g_roads.removalCalls, 0);
}

TEST_F(Driver, AppStoresTheReportedResultAsExitCode) {
    g_roads.result = 0;
    // The first element takes the place of the program name; /S= sends the report to log_ instead
    // of a box.
    CVelmdllsApp app(kTestRoads, std::vector<std::wstring>{L"LEXINST.EXE", L"/S=" + log_, L"/F=" + setup_});
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(LogTail(), velm::narrow(L"正常に終了しました。\r\n", velm::cp_shift_jis));
    EXPECT_FALSE(GetRecordedMessage(kLastRecord).has_value());  // cleared at the end of the run
}

TEST_F(Driver, AnEscapingExceptionEndsTheRunAsAFailureWithTheGeneralMessage) {
    CVelmdllsApp app(Roads{ThrowingRoad, ThrowingRoad},
                     std::vector<std::wstring>{L"LEXINST.EXE", L"/S=" + log_, L"/F=" + setup_});
    // Run catches the road's throw, returns 1 and logs the general failure line.
    EXPECT_EQ(app.Run(), 1);
    EXPECT_EQ(LogTail(), velm::narrow(L"エラー：インストールに失敗しました。\r\n", velm::cp_shift_jis));
}

TEST_F(Driver, AnExceptionInADialogHandlerReachesTheCallerOfDoModal) {
    const std::pair<ThrowingDialog::when, const char*> cases[] = {
        {ThrowingDialog::when::initialising, "thrown while initialising"},
        {ThrowingDialog::when::on_command, "thrown from a command"},
    };
    for (const auto& [when, what] : cases) {
        ThrowingDialog dialog(when);
        try {
            dialog.DoModal();
            ADD_FAILURE() << "DoModal returned for: " << what;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), what);
        }
        // A null GetSafeHwnd shows the dialog window was destroyed while the exception left
        // DoModal.
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << what;  // the dialog is gone
    }
}

// Without the exception carried out of the dialog procedure the process would end here.
TEST_F(Driver, AnExceptionInADialogEndsTheRunAsAFailureWithTheGeneralMessage) {
    for (const auto when : {ThrowingDialog::when::initialising, ThrowingDialog::when::on_command}) {
        // The body runs twice but the fixture's SetUp only once, so the log, run settings and
        // stored exit code are reset by hand for each case.
        g_throwWhen = when;
        velm::test::write_file(log_, "");
        GetRunSettings() = RunSettings{};
        StoredExitCode() = 0;
        CVelmdllsApp app(Roads{RoadWithThrowingDialog, RoadWithThrowingDialog},
                         std::vector<std::wstring>{L"LEXINST.EXE", L"/S=" + log_, L"/F=" + setup_});
        EXPECT_EQ(app.Run(), 1);
        EXPECT_EQ(LogTail(), velm::narrow(L"エラー：インストールに失敗しました。\r\n", velm::cp_shift_jis));
    }
}

TEST_F(Driver, AnotherInstallerRunningRefusesTheStart) {
    // Holds the instance mutex before the app starts, so the app finds it already there.
    CVelmMutexW other;
    ASSERT_TRUE(other.Create(L"VELM_LOCALSETUPTOOL_MUTEX_NAME", false));
    EXPECT_TRUE(other.CreatedHere());
    CVelmdllsApp app(kTestRoads, std::vector<std::wstring>{L"LEXINST.EXE", L"/U"});
    int exitCode = -1;
    const auto boxes = run_answering_boxes([&] { exitCode = app.Run(); });
    // Refusing the start is not treated as a failure: exit code 0, no road run, one warning box.
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(g_roads.removalCalls, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, L"VELM辞書インストールツール");
    EXPECT_EQ(boxes[0].text,
              L"他の辞書インストールツール、またはVELM辞書・辞典の削除ツールが動作中のため実行できません。\n"
              L"終了した後に再度実行してください。");
    EXPECT_EQ(boxes[0].icon, velm::test::box_icon::warning);
}

TEST_F(Driver, TheInstanceMutexExistsOnlyWhileTheRunLasts) {
    // Static so that the captureless road lambda can reach it.
    static bool heldDuringRun = false;
    Roads roads{[](const ParsedCommandLine&) {
                    CVelmMutexW probe;
                    heldDuringRun = probe.Open(L"VELM_LOCALSETUPTOOL_MUTEX_NAME", false);
                    return 0;
                },
                TestRemoval};
    CVelmdllsApp app(roads, std::vector<std::wstring>{L"LEXINST.EXE", L"/S", L"/F=" + setup_});
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(heldDuringRun);
    CVelmMutexW probe;
    // Open fails after Run returns, so the app released its mutex and no handle keeps it alive.
    EXPECT_FALSE(probe.Open(L"VELM_LOCALSETUPTOOL_MUTEX_NAME", false));
}

TEST(VelmMutex, CreateReportsWhetherItMadeTheMutex) {
    CVelmMutexW first;
    CVelmMutexW second;
    ASSERT_TRUE(first.Create(L"velmtest_mutex_created", false));
    EXPECT_TRUE(first.CreatedHere());
    // Create on an existing name still succeeds but reports that it did not make the mutex.
    ASSERT_TRUE(second.Create(L"velmtest_mutex_created", false));
    EXPECT_FALSE(second.CreatedHere());
    second.Close();
    EXPECT_FALSE(second.IsOpen());
    first.Close();
    // With both handles closed the named mutex no longer exists, so Open fails.
    EXPECT_FALSE(second.Open(L"velmtest_mutex_created", false));
}

}  // namespace

