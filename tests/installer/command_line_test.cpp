#include "command_line.h"
#include "message_list.h"
#include "program_folder.h"

#include "fresh_run_state.h"

#include "velm/test/argument_vector.h"
#include "velm/test/process_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using velm::test::bin_folder;

// Runs the parser on an argument list (the program name is added in front).
struct Parse {
    int result;
    RunSettings settings;
    ParsedCommandLine parsed;
    std::optional<MessageRecord> message;
};

Parse ParseArgs(const std::vector<std::wstring>& args) {
    const velm::test::fresh_run_state runState;
    const velm::test::argument_vector argv(args);
    // Value-initialised so that fields the parser leaves alone compare as defaults.
    Parse p{};
    p.result = ParseCommandLine(argv.argc(), argv.argv(), p.settings, p.parsed);
    // Only the last recorded message is kept; it stays empty when nothing was recorded.
    p.message = GetRecordedMessage(kLastRecord);
    return p;
}

// The program folder (the test executable's) holds SETUP.INI and a few setup files below
// "cl\" while these tests run.
class CommandLine : public ::testing::Test {
protected:
    // cl\a.b has a dot inside its name and cl\.hidden has one at its start, so the cases can show
    // that only a leading dot is refused.
    static void SetUpTestSuite() {
        CreateDirectoryW((bin_folder() + L"cl").c_str(), nullptr);
        CreateDirectoryW((bin_folder() + L"cl\\a.b").c_str(), nullptr);
        CreateDirectoryW((bin_folder() + L"cl\\.hidden").c_str(), nullptr);
        velm::test::write_file(bin_folder() + L"cl\\a.b\\setup.ini", "[x]\r\n");
        velm::test::write_file(bin_folder() + L"cl\\.hidden\\setup.ini", "[x]\r\n");
        velm::test::write_file(bin_folder() + L"cl\\one.ini", "1");
        velm::test::write_file(bin_folder() + L"SETUP.INI", "[x]\r\n");
    }
    static void TearDownTestSuite() {
        // Runs once after the suite and removes the tree and SETUP.INI, including a SETUP.INI that
        // a test deleted and wrote back.
        velm::test::remove_tree(bin_folder() + L"cl");
        DeleteFileW((bin_folder() + L"SETUP.INI").c_str());
    }
};

TEST_F(CommandLine, MalformedArgumentsGiveMessage3WithTheArgument) {
    // Each case is rejected for its last argument, which is reported as the message detail. In
    // {"/S", "/UU"} the well-formed /S passes and "/UU" is named. "/? /X" is one argument
    // containing a space, not help followed by /X.
    const std::vector<std::vector<std::wstring>> cases = {
        {L"/X"}, {L"/A1"}, {L"/U="}, {L"/F"}, {L"setup.ini"}, {L"/? /X"}, {L"/?", L"/X"},
        {L"/S:log"}, {L"/V"}, {L"/P="}, {L"/Hx"}, {L"/"}, {L""}, {L"/S", L"/UU"}};
    for (const auto& args : cases) {
        const auto p = ParseArgs(args);
        SCOPED_TRACE(args.back());
        EXPECT_EQ(p.result, kParseFailed);
        ASSERT_TRUE(p.message.has_value());
        EXPECT_EQ(p.message->code, 3);
        EXPECT_EQ(p.message->detail.value_or(L""), args.back());
    }
}

TEST_F(CommandLine, HelpWinsOnceEveryArgumentIsWellFormed) {
    // Help is returned even when /F names a missing file, so help wins before the file is checked,
    // and help never turns on silent mode.
    for (const auto& args : std::vector<std::vector<std::wstring>>{
             {L"/?"}, {L"/h"}, {L"/H"}, {L"/V=17", L"/?"}, {L"/F=missing.ini", L"/h"}}) {
        const auto p = ParseArgs(args);
        EXPECT_EQ(p.result, kParseHelp) << args.front();
        EXPECT_FALSE(p.message.has_value());
        EXPECT_FALSE(p.settings.silentMode);
    }
}

TEST_F(CommandLine, VersionValues) {
    // Leading blanks and a sign are skipped and trailing letters are ignored. 18 is the lowest
    // number accepted, while 17 fails with 5. 256 becomes VERSION_NEWEST, 512 with /S becomes
    // VERSION_ASK, and a number too large for an int is clamped to 2147483647. Without /V, /S
    // gives VERSION_NEWEST and /A gives VERSION_ASK.
    const struct {
        std::vector<std::wstring> args;
        int result;
        int version;  // when the parse proceeds
        int message;  // when it fails
    } cases[] = {
        {{L"/V=n"}, kParseProceed, VERSION_NEWEST, -1},
        {{L"/v=N"}, kParseProceed, VERSION_NEWEST, -1},
        {{L"/V=18"}, kParseProceed, 18, -1},
        {{L"/V= +34"}, kParseProceed, 34, -1},
        {{L"/V=34abc"}, kParseProceed, 34, -1},
        {{L"/V=256"}, kParseProceed, VERSION_NEWEST, -1},
        {{L"/V=512", L"/S"}, kParseProceed, VERSION_ASK, -1},
        {{L"/V=99999999999"}, kParseProceed, 2147483647, -1},
        {{L"/V=17"}, kParseFailed, 0, 5},
        {{L"/V=abc"}, kParseFailed, 0, 5},
        {{L"/V="}, kParseFailed, 0, 5},
        {{L"/V=-20"}, kParseFailed, 0, 5},
        {{L"/V=NN"}, kParseFailed, 0, 5},
        {{L"/V=20", L"/V=17"}, kParseProceed, 20, -1},  // only the first counts
        {{L"/S"}, kParseProceed, VERSION_NEWEST, -1},
        {{L"/A"}, kParseProceed, VERSION_ASK, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const auto p = ParseArgs(c.args);
        EXPECT_EQ(p.result, c.result);
        if (c.result == kParseProceed) {
            EXPECT_EQ(p.parsed.requestedVersion, c.version);
            // No case gives /F, so each one that proceeds uses the default SETUP.INI in the
            // program folder.
            EXPECT_EQ(p.parsed.setupFilePath, bin_folder() + L"SETUP.INI");
        } else {
            ASSERT_TRUE(p.message.has_value());
            EXPECT_EQ(p.message->code, c.message);
        }
    }
}

TEST_F(CommandLine, NoArgumentsAsksForTheVersionAndNeedsSetupIni) {
    auto p = ParseArgs({});
    EXPECT_EQ(p.result, kParseProceed);
    EXPECT_EQ(p.parsed.requestedVersion, VERSION_ASK);
    EXPECT_EQ(p.parsed.setupFilePath, bin_folder() + L"SETUP.INI");
    EXPECT_FALSE(p.settings.silentMode);

    // With SETUP.INI gone, every install run fails with 4 whatever its switches.
    DeleteFileW((bin_folder() + L"SETUP.INI").c_str());
    for (const auto& args : std::vector<std::vector<std::wstring>>{{}, {L"/S"}, {L"/A"}}) {
        p = ParseArgs(args);
        EXPECT_EQ(p.result, kParseFailed);
        EXPECT_EQ(p.message->code, 4);
    }
    p = ParseArgs({L"/U"});  // removal needs no setup description
    EXPECT_EQ(p.result, kParseProceed);
    EXPECT_TRUE(p.settings.removalRequested);
    // Writes the file back for the tests that follow, since the fixture creates it only once per
    // suite.
    velm::test::write_file(bin_folder() + L"SETUP.INI", "[x]\r\n");
}

TEST_F(CommandLine, SetupFileSwitch) {
    // Relative paths resolve against the program folder and are normalised, so x\.. drops out. The
    // first /F decides: a missing first file fails even when a second exists. An over-long first
    // value, though, is passed over and the next /F is used. An explicit /F is checked even with
    // /U.
    const struct {
        std::vector<std::wstring> args;
        int result;
        std::wstring path;  // relative to the program folder, when the parse proceeds
    } cases[] = {
        {{L"/F=cl\\one.ini"}, kParseProceed, L"cl\\one.ini"},
        {{L"/f=cl\\a.b\\setup.ini"}, kParseProceed, L"cl\\a.b\\setup.ini"},
        {{L"/F=.\\cl\\x\\..\\one.ini"}, kParseProceed, L"cl\\one.ini"},
        {{L"/F=cl\\.hidden\\setup.ini"}, kParseFailed, L""},
        {{L"/F=cl\\missing.ini"}, kParseFailed, L""},
        {{L"/F="}, kParseFailed, L""},
        {{L"/F=cl"}, kParseFailed, L""},  // a folder is not a setup description
        {{L"/F=cl\\missing.ini", L"/F=cl\\one.ini"}, kParseFailed, L""},
        {{L"/F=cl\\one.ini", L"/F=cl\\missing.ini"}, kParseProceed, L"cl\\one.ini"},
        {{L"/U", L"/F=missing.ini"}, kParseFailed, L""},
        {{L"/F=" + std::wstring(260, L'a'), L"/F=cl\\one.ini"}, kParseProceed, L"cl\\one.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front().substr(0, 40));
        const auto p = ParseArgs(c.args);
        EXPECT_EQ(p.result, c.result);
        if (c.result == kParseProceed) {
            EXPECT_EQ(p.parsed.setupFilePath, bin_folder() + c.path);
        } else {
            EXPECT_EQ(p.message->code, 4);
        }
    }
    // An absolute path is taken as written.
    const auto p = ParseArgs({L"/F=" + bin_folder() + L"cl\\one.ini"});
    EXPECT_EQ(p.parsed.setupFilePath, bin_folder() + L"cl\\one.ini");
}

TEST_F(CommandLine, SilentSwitchAndLogPath) {
    // The log path resolves against the program folder, as /F does.
    auto p = ParseArgs({L"/S=log.txt"});
    EXPECT_TRUE(p.settings.silentMode);
    EXPECT_EQ(p.settings.logFilePath, bin_folder() + L"log.txt");
    p = ParseArgs({L"/S=..\\log.txt"});
    const std::wstring parent = bin_folder().substr(0, bin_folder().rfind(L'\\', bin_folder().size() - 2) + 1);
    EXPECT_EQ(p.settings.logFilePath, parent + L"log.txt");
    p = ParseArgs({L"/S=.log"});  // cannot be resolved: kept as written
    EXPECT_EQ(p.settings.logFilePath, L".log");
    p = ParseArgs({L"/s=", L"/S=second.txt"});  // only the first /S counts
    EXPECT_TRUE(p.settings.silentMode);
    EXPECT_EQ(p.settings.logFilePath, L"");
    // An over-long log path is dropped to empty, but the switch still turns silent mode on.
    p = ParseArgs({L"/S=" + std::wstring(260, L'x')});
    EXPECT_TRUE(p.settings.silentMode);
    EXPECT_EQ(p.settings.logFilePath, L"");
}

TEST_F(CommandLine, ProductIdAndFlags) {
    // A value loses its quotes only when it both starts and ends with one and has at least two
    // characters. So "" gives an empty id, a lone quote stays, and A"B" and "AB keep theirs.
    const struct {
        std::wstring arg;
        std::wstring id;
    } cases[] = {
        {L"/P=\"ABC\"", L"ABC"}, {L"/P=\"", L"\""}, {L"/P=\"\"", L""}, {L"/p=A\"B\"", L"A\"B\""},
        {L"/P=\"AB", L"\"AB"},
    };
    for (const auto& c : cases) {
        const auto p = ParseArgs({L"/U", L"/S", c.arg});
        EXPECT_EQ(p.result, kParseProceed) << c.arg;
        EXPECT_EQ(p.parsed.productId, c.id) << c.arg;
    }
    auto p = ParseArgs({L"/U", L"/P=A", L"/P=B", L"/a"});
    EXPECT_EQ(p.parsed.productId, L"B");  // the last one wins
    EXPECT_TRUE(p.settings.adminMode);
    EXPECT_TRUE(p.settings.removalRequested);
    // An over-long product id does not fail the parse; the later /P=Y stands.
    p = ParseArgs({L"/U", L"/P=" + std::wstring(260, L'x'), L"/P=Y"});
    EXPECT_EQ(p.result, kParseProceed);
    EXPECT_EQ(p.parsed.productId, L"Y");
}

TEST(ResolveRelativeTo, Table) {
    // The folder is 16 characters long. Adding 243 characters makes a 259-character path that
    // resolves, and adding 244 makes 260, which fails.
    const std::wstring folder = L"C:\\velmtest\\pkg\\";
    // Climbing above the drive root fails, but climbing after a descent is fine. A component
    // starting or ending with a dot is refused, though .hidden followed by .. passes. Doubled
    // backslashes collapse, and absolute and UNC paths come back as written.
    const struct {
        std::wstring in;
        bool ok;
        std::wstring out;
    } cases[] = {
        {L"x.ini", true, L"C:\\velmtest\\pkg\\x.ini"},
        {L"a\\b\\", true, L"C:\\velmtest\\pkg\\a\\b\\"},
        {L"a\\\\b", true, L"C:\\velmtest\\pkg\\a\\b"},
        {L"..\\x.ini", true, L"C:\\velmtest\\x.ini"},
        {L"..\\..\\x.ini", true, L"C:\\x.ini"},
        {L"..\\..\\..\\x.ini", false, L""},
        {L"a\\..\\..\\x.ini", true, L"C:\\velmtest\\x.ini"},
        {L".\\x.ini", true, L"C:\\velmtest\\pkg\\x.ini"},
        {L".hidden\\x.ini", false, L""},
        {L"dir.\\x.ini", false, L""},
        {L"a.b\\x.ini", true, L"C:\\velmtest\\pkg\\a.b\\x.ini"},
        {L".hidden\\..\\x.ini", true, L"C:\\velmtest\\pkg\\x.ini"},
        {L"C:\\abs\\x.ini", true, L"C:\\abs\\x.ini"},
        {L"\\\\server\\share\\x.ini", true, L"\\\\server\\share\\x.ini"},
        {std::wstring(260, L'a'), false, L""},
        {std::wstring(259 - folder.size(), L'a'), true, folder + std::wstring(259 - folder.size(), L'a')},
        {std::wstring(260 - folder.size(), L'a'), false, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.substr(0, 40));
        std::wstring path = c.in;
        EXPECT_EQ(ResolveRelativeTo(folder, path), c.ok);
        EXPECT_EQ(path, c.ok ? c.out : c.in);  // failure leaves the path unchanged
    }
}

TEST(ResolveRelativeTo, WithoutAFolderOnlyAbsolutePathsResolve) {
    std::wstring path = L"x.ini";  // would otherwise name a file below the current directory
    // With an empty folder there is nothing to resolve a relative path against, so it fails and
    // stays as it was.
    EXPECT_FALSE(ResolveRelativeTo(L"", path));
    EXPECT_EQ(path, L"x.ini");
    path = L"C:\\abs\\x.ini";
    EXPECT_TRUE(ResolveRelativeTo(L"", path));
    EXPECT_EQ(path, L"C:\\abs\\x.ini");
}

TEST(ResolveRelativeTo, NetworkFolderClimbsToItsShareRoot) {
    std::wstring path = L"..\\x.ini";
    EXPECT_TRUE(ResolveRelativeTo(L"\\\\srv\\share\\pkg\\", path));
    EXPECT_EQ(path, L"\\\\srv\\share\\x.ini");
    path = L"..\\..\\x.ini";
    EXPECT_FALSE(ResolveRelativeTo(L"\\\\srv\\share\\pkg\\", path));
}

}  // namespace
