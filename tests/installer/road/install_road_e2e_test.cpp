// The install road end to end: LEXINST.EXE started in a package folder beside the input
// method's stand-ins, one table row per situation, checked by exit code, the boxes shown
// or the log line written, and the calls the host libraries received.
#include "road_package.h"

#include "message_catalogue.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace road_test;

// Catalogue text for a code, or "?" when the catalogue has none, so a missing text shows as a
// mismatch.
std::wstring Box(message_code code) { return MessageText(code).value_or(L"?"); }
// The log after its time stamp.
std::wstring Log(message_code code, const std::wstring& detail = L"") {
    // The failure prefix, the message and CRLF, then the detail as a second line when one is
    // given. For example, Log(dictionary_invalid, "bad.drt") ends with "bad.drt\r\n".
    std::wstring entry = std::wstring(kLogFailurePrefix) + Box(code) + L"\r\n";
    return detail.empty() ? entry : entry + detail + L"\r\n";
}
const std::wstring kLogInstalled = std::wstring(kLogSuccess) + L"\r\n";

using Files = std::function<void(road_package&)>;

// The common-format dictionary most rows install.
const Files kCommonDic = [](road_package& p) { p.dic(L"c.dic", 160); };

// One section for version 21 and later that sets c.dic, shared by the rows that need nothing more.
const std::vector<std::string> kPlainPackage = {"<Version=21->", "SetDic=c.dic", "</Version>"};

// Appends the tail after the globals, so global settings always precede the version sections.
std::vector<std::string> With(std::vector<std::string> globals,
                              const std::vector<std::string>& tail) {
    globals.insert(globals.end(), tail.begin(), tail.end());
    return globals;
}

// Rows are written positionally, so field order is part of every row in Cases().
struct RoadCase {
    const char* what;
    std::vector<std::string> setup{};
    // The versions given to package.installed, separated by commas, such as "20,21".
    std::wstring installed{};
    std::vector<int> libraries{};
    Files files;
    std::wstring args{};
    DWORD exitCode;
    std::vector<std::wstring> boxes{};
    std::wstring log{};                 // expected log text; empty: no log expected
    std::vector<std::string> calls{};   // in this order, "{pkg}" standing for the package folder
    std::vector<std::string> absent{};  // no call starts with one of these
    // The button the agreement dialog is answered with.
    int agreementButton = IDOK;
    // Compared only when set. std::nullopt leaves whether the agreement appeared unchecked.
    std::optional<bool> agreementShown{};
    // The version rows the run reported, compared exactly.
    std::vector<std::wstring> versionRows{};
    std::function<void(road_package&)> answers{};
};

// Each wchar_t is cut to a char.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());  // package paths are ASCII
}

// Replaces every "{pkg}" with the package folder, so an expected line can name paths inside that
// folder.
std::string Expand(std::string line, const road_package& package) {
    const std::string pkg = Narrow(package.folder().path());
    for (size_t at; (at = line.find("{pkg}")) != std::string::npos;) {
        line.replace(at, 5, pkg);
    }
    return line;
}

const std::vector<RoadCase>& Cases() {
    // Built once and kept for every later call.
    static const std::vector<RoadCase> cases = {
        {"/V=20 with only a section for 21 and later",
         kPlainPackage,
         L"20,21",
         {21},
         kCommonDic,
         L"/S=log.txt /V=20",
         1,
         {},
         Log(message_code::not_installable),
         {},
         {"Clear"}},
        {"three acceptable versions, newest first; 22 takes the second section",
         {"<Version=20>", "SetDic=v20.dic", "</Version>", "<Version=21->", "SetDic=c.dic",
          "</Version>"},
         L"20,21,22",
         {20, 21, 22},
         [](road_package& p) {
             // With 20, 21 and 22 installed, the newest version, 22, falls in the "21-" section.
             // Only c.dic is set, and v20.dic must not appear.
             p.dic(L"v20.dic", 15);
             p.dic(L"c.dic", 160);
         },
         L"",
         0,
         {},
         L"",
         {"VELM22DL.DLL load", "Clear", "SetDic \"c.dic\" \"Dic\" -1", "Download"},
         {"SetDic \"v20.dic\""},
         IDOK,
         false,
         {L"VELM 22", L"VELM 21", L"VELM 20"},
         [](road_package& p) { p.host_answer(L"DicCodes", L"160"); }},
        {"two sections that both apply: the first wins",
         {"<Version=21>", "SetDic=a.dic", "</Version>", "<Version=21->", "SetDic=b.dic",
          "</Version>"},
         L"21",
         {21},
         [](road_package& p) {
             // Both sections match 21. The first one is used, so a.dic is set and b.dic never is.
             p.dic(L"a.dic", 160);
             p.dic(L"b.dic", 160);
         },
         L"/S=log.txt",
         0,
         {},
         kLogInstalled,
         {"SetDic \"a.dic\" \"Dic\" -1", "Download"},
         {"SetDic \"b.dic\""}},
        {"section folder, global set number, /A kept against UseAdminMode=false",
         With({"Folder=global", "DicSetNo=3", "UseAdminMode=false"},
              {"<Version=21->", "Folder=sect", "SetDic=c.dic", "</Version>"}),
         L"21",
         {21},
         [](road_package& p) { p.dic(L"sect\\c.dic", 160); },
         L"/S=log.txt /A",
         0,
         {},
         kLogInstalled,
         {"CheckAuthToUseAdminMode 0", "Clear", "SetDicSetNo 3",
          "SetLocalDistributorDir \"{pkg}sect\\\"", "SetDic \"c.dic\" \"Dic\" -1",
          "SetUseAdminMode 1", "Download"},
         {},
         IDOK,
         std::nullopt,
         {},
         [](road_package& p) { p.host_answer(L"AdminAuth", 1u); }},
        {"dictionary-set numbers after SetDic",
         {"<Version=21->", "SetDic=m3.dic,3", "SetDic=mx.dic,x", "SetDic=m0.dic,0",
          "SetDic=m00.dic,00", "</Version>"},
         L"21",
         {21},
         [](road_package& p) {
             // "3" passes 3 and "0" passes 0, while "x" and "00" both become -1, the value the
             // rows without a number get.
             for (const wchar_t* name : {L"m3.dic", L"mx.dic", L"m0.dic", L"m00.dic"}) {
                 p.dic(name, 160);
             }
         },
         L"/S=log.txt",
         0,
         {},
         kLogInstalled,
         {"SetDic \"m3.dic\" \"Dic\" 3", "SetDic \"mx.dic\" \"Dic\" -1",
          "SetDic \"m0.dic\" \"Dic\" 0", "SetDic \"m00.dic\" \"Dic\" -1"}},
        {"an electronic dictionary with 00 02 at 774",
         {"<Version=21->", "SetDic=c.dic", "SetDrtDic=bad.drt", "</Version>"},
         L"21",
         {21},
         [](road_package& p) {
             // The row label names the bytes the DRT carries at offset 774. The run fails, and the
             // log names bad.drt on its second line.
             p.dic(L"c.dic", 160);
             p.drt(L"bad.drt", 0x0002);
         },
         L"/S=log.txt",
         1,
         {},
         Log(message_code::dictionary_invalid, L"bad.drt"),
         {},
         {"Clear"}},
        {"a SetExmDic file without a title is left out",
         {"<Version=21->", "SetDic=c.dic", "SetExmDic=short.dic", "</Version>"},
         L"21",
         {21},
         [](road_package& p) {
             p.dic(L"c.dic", 160);
             // A 100-byte file with no title is skipped without any error, and the installation
             // still succeeds.
             p.file(L"short.dic", std::string(100, 'x'));
         },
         L"/S=log.txt",
         0,
         {},
         kLogInstalled,
         {"SetDic \"c.dic\" \"Dic\" -1", "Download"},
         {"SetExmDic"}},
        {"a missing dictionary in a section never looked at",
         {"<Version=20>", "SetDic=gone.dic", "</Version>", "<Version=21>", "SetDic=c.dic",
          "</Version>"},
         L"20,21",
         {21},
         kCommonDic,
         L"/S=log.txt /V=21",
         0,
         {},
         kLogInstalled,
         {"SetDic \"c.dic\" \"Dic\" -1", "Download"}},
        {"a missing dictionary in the section looked at",
         {"<Version=20>", "SetDic=gone.dic", "</Version>", "<Version=21>", "SetDic=c.dic",
          "</Version>"},
         L"20,21",
         {20, 21},
         kCommonDic,
         L"/S=log.txt /V=20",
         1,
         {},
         Log(message_code::dictionary_file_missing, L"gone.dic"),
         {},
         {"Clear"}},
        {"uninstall information without a product ID",
         With({"UseUninstaller=true", "ProductName=P"}, kPlainPackage),
         L"21",
         {21},
         kCommonDic,
         L"/S=log.txt",
         1,
         {},
         Log(message_code::product_id_missing),
         {},
         {"Clear"}},
        {"uninstall information without a product name",
         With({"UseUninstaller=true", "ProductID=ID"}, kPlainPackage),
         L"21",
         {21},
         kCommonDic,
         L"/S=log.txt",
         1,
         {},
         Log(message_code::product_name_missing),
         {},
         {"Clear"}},
        {"uninstall information with a dictionary of VELM 21's own format",
         With({"UseUninstaller=true", "ProductID=ID", "ProductName=P"}, kPlainPackage),
         L"21",
         {21},
         [](road_package& p) { p.dic(L"c.dic", 16); },
         L"/S=log.txt",
         1,
         {},
         Log(message_code::common_format_required),
         {},
         {"Clear"}},
        {"MIRSEL.XML next to the program without MIRSEL.DLL",
         kPlainPackage,
         L"21",
         {21},
         [](road_package& p) {
             // Under version 21, MIRSEL.XML without MIRSEL.DLL stops the run before Clear.
             p.dic(L"c.dic", 160);
             p.file(L"MIRSEL.XML", "<x/>");
         },
         L"/S=log.txt",
         1,
         {},
         Log(message_code::update_library_missing),
         {},
         {"Clear"}},
        {"VELM 20 never asks for the update library",
         {"<Version=20->", "SetDic=c.dic", "</Version>"},
         L"20",
         {20},
         [](road_package& p) {
             // The same files under VELM 20 install normally, and no SetRaviskSettingFile call is
             // made.
             p.dic(L"c.dic", 160);
             p.file(L"MIRSEL.XML", "<x/>");
         },
         L"/S=log.txt",
         0,
         {},
         kLogInstalled,
         {"SetDic \"c.dic\" \"Dic\" -1", "Download"},
         {"SetRaviskSettingFile"}},
        {"silent with an agreement: no dialog",
         With({"License=agree.txt"}, kPlainPackage),
         L"21",
         {21},
         [](road_package& p) {
             // A silent run installs without showing the agreement.
             p.dic(L"c.dic", 160);
             p.file(L"agree.txt", "terms\r\n");
         },
         L"/S=log.txt",
         0,
         {},
         kLogInstalled,
         {"Download"},
         {},
         IDOK,
         false},
        {"interactive with a missing agreement file",
         With({"License=none.txt"}, kPlainPackage),
         L"21",
         {21},
         kCommonDic,
         L"",
         1,
         {Box(message_code::agreement_missing)},
         L"",
         {},
         {"Clear"},
         IDOK,
         false},
        {"an agreement too large to show fails rather than counting as declined",
         With({"License=big.txt"}, kPlainPackage),
         L"21",
         {21},
         [](road_package& p) {
             p.dic(L"c.dic", 160);
             // 16 × 1024 × 1024 + 1 = 16777217 bytes, one byte over the limit. It is reported as a
             // missing agreement rather than as declined.
             p.file(L"big.txt", std::string(16 * 1024 * 1024 + 1, 'a'));
         },
         L"",
         1,
         {Box(message_code::agreement_missing)},
         L"",
         {},
         {"Clear"},
         IDOK,
         false},
        {"declining the agreement",
         With({"License=agree.txt"}, kPlainPackage),
         L"21",
         {21},
         [](road_package& p) {
             // Declining exits with 0 and shows the cancellation notice, and Clear is never
             // called.
             p.dic(L"c.dic", 160);
             p.file(L"agree.txt", "terms\r\n");
         },
         L"",
         0,
         {kCancellationNotice},
         L"",
         {},
         {"Clear"},
         IDCANCEL,
         true},
        {"the host library cancelled, interactive",
         kPlainPackage,
         L"21",
         {21},
         kCommonDic,
         L"",
         0,
         {kCancellationNotice},
         L"",
         {"Download"},
         {},
         IDOK,
         std::nullopt,
         {},
         [](road_package& p) { p.host_answer(L"Download", 2u); }},
        {"the host library cancelled, silent",
         kPlainPackage,
         L"21",
         {21},
         kCommonDic,
         L"/S=log.txt",
         0,
         {},
         kLogInstalled,
         {"Download"},
         {},
         IDOK,
         std::nullopt,
         {},
         [](road_package& p) { p.host_answer(L"Download", 2u); }},
        {"a manual that cannot be opened",
         With({"Manual=manual.zzq"}, kPlainPackage),
         L"21",
         {21},
         [](road_package& p) {
             // The manual fails only after Download, so the installation has already happened when
             // the run exits with 1.
             p.dic(L"c.dic", 160);
             p.file(L"manual.zzq", "manual");
         },
         L"",
         1,
         {Box(message_code::manual_not_shown)},
         L"",
         {"Download"}},
        {"UseUninstaller without /A checks authority before the agreement",
         With({"License=agree.txt", "UseUninstaller=true", "ProductID=ID", "ProductName=P"},
              kPlainPackage),
         L"21",
         {21},
         [](road_package& p) {
             // AdminAuth 0 fails the authority check before the agreement, so the agreement is
             // never shown and Clear is never reached.
             p.dic(L"c.dic", 160);
             p.file(L"agree.txt", "terms\r\n");
         },
         L"",
         1,
         {Box(message_code::admin_rights_needed)},
         L"",
         {"CheckAuthToUseAdminMode 0"},
         {"Clear"},
         IDOK,
         false,
         {},
         [](road_package& p) { p.host_answer(L"AdminAuth", 0u); }},
    };
    return cases;
}

TEST(InstallRoad, EndToEndTable) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.what);
        // Each row builds a fresh package, so no files or answers carry over between rows.
        road_package package;
        package.installed(c.installed);
        for (int version : c.libraries) {
            package.host_library(version);
        }
        package.setup(c.setup);
        c.files(package);
        if (c.answers) {
            c.answers(package);
        }
        // The arguments and the agreement button are the only inputs to the run itself.
        const road_run run = package.run(c.args, c.agreementButton);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.boxes, c.boxes);
        EXPECT_EQ(run.log, c.log);
        if (c.agreementShown) {
            EXPECT_EQ(run.agreementShown, *c.agreementShown);
        }
        EXPECT_EQ(run.versionRows, c.versionRows);
        const auto calls = package.calls();
        std::vector<std::string> expected;
        for (const auto& line : c.calls) {
            // The {pkg} placeholders are expanded with this row's package folder before the
            // comparison.
            expected.push_back(Expand(line, package));
        }
        // The expected lines must appear in the listed order. On failure, the message prints every
        // call received.
        EXPECT_TRUE(holds_in_order(calls, expected)) << ::testing::PrintToString(calls);
        for (const auto& prefix : c.absent) {
            // No call may begin with any listed prefix. Rows that stop before installing list
            // "Clear" here.
            EXPECT_EQ(calls_starting(calls, prefix), std::vector<std::string>{}) << prefix;
        }
    }
}

}  // namespace
