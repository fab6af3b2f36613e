// LEXCHECK.EXE over small packages made here, and what LEXINST.EXE /S /V=<ver> really does
// with each of them: the checker's verdict per version must be the installer's outcome.
#include "checker_run.h"
#include "road_package.h"

#include "velm/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using checker_test::json;
using checker_test::parse_json;
using checker_test::run_checker;
using road_test::road_package;

// The correct case expects the checker to show this setting as %41+%42:21:true:dic01::true and to
// judge that it fits; the JSON test expects an entry for version 22 as well.
const char kGoodUpdateSetting[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<product caption=\"A B\"><ravisk_info velm_version=\"21\" greater=\"true\">"
    "<target><name>dic01</name><create_and_delete>true</create_and_delete></target>"
    "</ravisk_info></product>\r\n";

// The target name comes through an internal DTD entity; the case expects the plain text to say
// MIRSEL.DLL cannot read this setting.
const char kUpdateSettingWithDtd[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!DOCTYPE product [<!ENTITY n \"dic01\">]>\r\n"
    "<product caption=\"A B\"><ravisk_info velm_version=\"21\">"
    "<target><name>&n;</name><create_and_delete>true</create_and_delete></target>"
    "</ravisk_info></product>\r\n";

// setup holds the setup description lines, files adds the package's files, and shows lists
// fragments the plain text output must contain.
struct package_case {
    const char* name;
    std::vector<std::string> setup;
    std::function<void(road_package&)> files;
    int exitCode;
    std::map<int, std::wstring> verdicts;  // version -> "accepted" / "refused"
    std::vector<std::wstring> shows;       // what the plain text must say
};

// Built once and shared by three tests; JsonAnswerReadsBack uses only the first case.
const std::vector<package_case>& Cases() {
    // An open range such as <Version=20-> reaches each installed version from 20 up, so with 18 to
    // 22 installed it is judged for 20, 21 and 22; a closed <Version=21> is judged for 21 alone.
    static const std::vector<package_case> cases = {
        {"correct",
         {"<Version=20->", "SetDic=MAIN.DIC", "SetAbbDic=ABB.DAR", "</Version>"},
         [](road_package& p) {
             // Format code 160 and title Main, as the expected "format code 160  \"Main\"" line
             // shows.
             p.dic(L"MAIN.DIC", 160, L"Main");
             // DAR type 16, one of the types the host answer lists.
             p.dar(L"ABB.DAR", 16, L"Abb");
             // With the setting beside its library, the checker also reports the online-update
             // associations.
             p.file(L"MIRSEL.XML", kGoodUpdateSetting);
             p.file(L"MIRSEL.DLL", "stands in for the library");
         },
         0,
         {{20, L"accepted"}, {21, L"accepted"}, {22, L"accepted"}},
         {L"Section <Version=20->  VELM 20, 21, 22", L"format code 160  \"Main\"",
          L"DAR type 16  \"Abb\"", L"%41+%42:21:true:dic01::true  (fits)",
          L"  VELM 22  would install", L"Result  0"}},
        {"missing dictionary",
         {"<Version=21>", "SetDic=MAIN.DIC", "SetAcsDic=GONE.DSY", "</Version>"},
         [](road_package& p) { p.dic(L"MAIN.DIC", 160); },
         1,
         {{21, L"refused"}},
         {L"Section <Version=21>", L"SetAcsDic GONE.DSY      missing",
          L"VELM 21  refused: ファイルが見つかりません。 (GONE.DSY)"}},
        {"wrong format for one version",
         {"<Version=19->", "SetDic=COMMON.DIC", "</Version>"},
         [](road_package& p) { p.dic(L"COMMON.DIC", 160); },
         1,
         {{19, L"refused"}, {20, L"accepted"}, {21, L"accepted"}, {22, L"accepted"}},
         {L"VELM 19  refused: お使いのVELMにはインストールできません。; SetDic=COMMON.DIC: "
          L"format code 160 is not taken by VELM 19",
          L"  VELM 20  would install"}},
        {"invalid DRT value",
         {"<Version=21>", "SetDic=MAIN.DIC", "SetDrtDic=BAD.DRT", "</Version>"},
         [](road_package& p) {
             // The checker must call this DRT value invalid and refuse VELM 21 for it.
             p.dic(L"MAIN.DIC", 160);
             p.drt(L"BAD.DRT", 2, L"Bad");
         },
         1,
         {{21, L"refused"}},
         {L"DRT value 256 (invalid)  \"Bad\"", L"VELM 21  refused: 辞書が不正です。 (BAD.DRT)"}},
        {"two syntax errors",
         {"! a package with two faults", "UpdateOnly=TRUE", "<Version=21>", "SetDic=MAIN.DIC",
          "DicSetNo=10", "</Version>"},
         [](road_package& p) { p.dic(L"MAIN.DIC", 160); },
         1,
         {{21, L"refused"}},
         {L"  line 2: UpdateOnly=TRUE\n  line 5: DicSetNo=10\n",
          L"VELM 21  refused: 設定ファイルの記述が不正です。 (line 2: UpdateOnly=TRUE)"}},
        {"version 21 without ProductName",
         {"UseUninstaller=true", "ProductID=PKG-1", "<Version=21->", "SetDic=MAIN.DIC",
          "</Version>"},
         [](road_package& p) { p.dic(L"MAIN.DIC", 160); },
         1,
         {{21, L"refused"}, {22, L"refused"}},
         {L"ProductName     (none)", L"VELM 22  refused: 辞書製品名が指定されていません。"}},
        {"update setting with a DTD",
         {"<Version=21>", "SetDic=MAIN.DIC", "</Version>"},
         [](road_package& p) {
             // The plain text must show VELM 21 refused because MIRSEL.DLL cannot read this
             // setting, and the run must end with 1.
             p.dic(L"MAIN.DIC", 160);
             p.file(L"MIRSEL.XML", kUpdateSettingWithDtd);
             p.file(L"MIRSEL.DLL", "stands in for the library");
         },
         1,
         {{21, L"accepted"}},
         {L"VELM 21  refused: MIRSEL.DLL cannot read the setting file", L"Result  1"}},
    };
    return cases;
}

// Every case has installed VELM 18 to 22, a host library for each, and a VELM 22 that
// takes common-format dictionaries and DAR types 15 and 16.
void Prepare(road_package& p, const package_case& c) {
    p.installed(L"18,19,20,21,22");
    for (int v = 18; v <= 22; ++v) {
        p.host_library(v);
    }
    p.host_answer(L"DicCodes", L"160");
    p.host_answer(L"DarTypes", L"15,16");
    p.host_answer(L"AdminAuth", 1);
    p.setup(c.setup);
    c.files(p);
}

// The folder as a command-line argument: quoted, and without the trailing backslash that
// would escape the closing quote.
std::wstring Argument(const road_package& p) {
    const std::wstring& path = p.folder().path();
    return L"\"" + path.substr(0, path.size() - 1) + L"\"";
}

// Versions arrive as JSON numbers and are cast to int; a repeated version keeps the last verdict.
std::map<int, std::wstring> Verdicts(const json& report) {
    std::map<int, std::wstring> verdicts;
    for (size_t i = 0; i < report[L"versions"].size(); ++i) {
        const json& v = report[L"versions"][i];
        verdicts[static_cast<int>(v[L"version"].number())] = v[L"verdict"].text();
    }
    return verdicts;
}

// Plain-text run per case: the exit code must match and every fragment must appear somewhere in
// the output.
TEST(PackageCheck, ReportsEachPackageWithExitCodeAndReasons) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        road_package p;
        Prepare(p, c);
        const auto out = run_checker(Argument(p));
        EXPECT_EQ(out.exitCode, static_cast<DWORD>(c.exitCode)) << velm::narrow(out.text, 65001);
        for (const auto& fragment : c.shows) {
            EXPECT_NE(out.text.find(fragment), std::wstring::npos)
                << velm::narrow(fragment, 65001) << "\n--- in ---\n"
                << velm::narrow(out.text, 65001);
        }
    }
}

// Each version's verdict is checked against a real silent install of the same package for that
// version: accepted exactly when the installer exits with 0.
TEST(PackageCheck, VerdictPerVersionIsWhatTheInstallerDoes) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        road_package p;
        Prepare(p, c);
        const auto out = run_checker(L"/JSON " + Argument(p));
        const auto verdicts = Verdicts(parse_json(out.text));
        // An ASSERT here returns from the whole test, so later cases go unchecked once one fails.
        ASSERT_FALSE(verdicts.empty());
        for (const auto& [version, verdict] : verdicts) {
            // An undecided verdict has no installer outcome to match, so it fails the test.
            ASSERT_NE(verdict, L"undecided") << version;
            const auto run = p.run(L"/S=log.txt /V=" + std::to_wstring(version));
            ASSERT_TRUE(run.exitCode.has_value()) << version;
            EXPECT_EQ(*run.exitCode == 0, verdict == L"accepted")
                << "VELM " << version << ": installer exit " << *run.exitCode << ", log "
                << velm::narrow(run.log, 65001);
        }
    }
}

TEST(PackageCheck, JsonAnswerReadsBack) {
    const auto& c = Cases().front();
    road_package p;
    Prepare(p, c);
    // Lower-case /json must be taken as /JSON.
    const auto out = run_checker(L"/json " + Argument(p));
    ASSERT_EQ(out.exitCode, 0u);
    const json report = parse_json(out.text);
    EXPECT_EQ(report[L"exit_code"].number(), 0);
    EXPECT_EQ(report[L"errors"].size(), 0u);
    // Dictionaries follow the order of their setup lines: MAIN.DIC first, then ABB.DAR, whose
    // format_code carries its DAR type 16.
    const json& section = report[L"sections"][0];
    EXPECT_EQ(section[L"opener"].text(), L"<Version=20->");
    const json& main = section[L"dictionaries"][0];
    EXPECT_EQ(main[L"name"].text(), L"MAIN.DIC");
    EXPECT_EQ(main[L"format_code"].number(), 160);
    EXPECT_EQ(main[L"title"].text(), L"Main");
    // MAIN.DIC has no DRT value, so the member is present but null.
    EXPECT_TRUE(main[L"drt_value"].is_null());
    EXPECT_EQ(section[L"dictionaries"][1][L"format_code"].number(), 16);
    // Index 1 of the update versions must be VELM 22, whose association text carries 22 where the
    // plain text for 21 carries 21.
    const json& update = report[L"online_update"][L"versions"][1];
    EXPECT_EQ(update[L"version"].number(), 22);
    EXPECT_EQ(update[L"associations"][0][L"text"].text(), L"%41+%42:22:true:dic01::true");
    EXPECT_TRUE(update[L"associations"][0][L"fits"].boolean());
    EXPECT_EQ(Verdicts(report),
              (std::map<int, std::wstring>{{20, L"accepted"}, {21, L"accepted"}, {22, L"accepted"}}));
}

// A folder with no setup description gives 2, apart from the 1 of a refused package.
TEST(PackageCheck, FolderWithoutSetupDescriptionExitsWithTwo) {
    road_package p;
    const auto out = run_checker(Argument(p));
    EXPECT_EQ(out.exitCode, 2u);
    EXPECT_NE(out.text.find(L"No setup description"), std::wstring::npos);
}

// Only VELM 21 has a host library, so VELM 30 cannot be judged here; it is left to the installed
// VELM, does not count as a refusal, and the exit code stays 0.
TEST(PackageCheck, NewerVersionWithoutItsLibraryIsLeftToTheInstalledVelm) {
    road_package p;
    p.installed(L"21,30");
    p.host_library(21);
    p.setup({"<Version=21->", "SetDic=MAIN.DIC", "</Version>"});
    p.dic(L"MAIN.DIC", 160);
    const auto out = run_checker(Argument(p));
    EXPECT_EQ(out.exitCode, 0u) << velm::narrow(out.text, 65001);
    EXPECT_NE(out.text.find(L"VELM 30  decided by the installed VELM: "
                            L"VELM30DL.DLLが見つかりません。"),
              std::wstring::npos)
        << velm::narrow(out.text, 65001);
    EXPECT_NE(out.text.find(L"VELM 21  would install"), std::wstring::npos);
}

}  // namespace
