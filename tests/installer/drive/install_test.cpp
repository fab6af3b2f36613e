// The installation: the request handed to the library in its fixed order, as the
// stand-in recorded it, Download's results, and the unload that follows every outcome.
#include "host_library.h"

#include "message_list.h"
#include "run_settings.h"

#include "host_fixture.h"
#include "velm/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using drive_test::Calls;

// Texts as the library of the version receives them: code page 932 bytes up to 22,
// UTF-16 (recorded as UTF-8) from 23.
std::string Text(int version, const std::wstring& text) {
    std::string quoted(1, '"');  // appended: GCC 12 warns falsely on a concatenation chain
    // An empty text still gives a quoted pair, "\"\"", as the empty-request rows expect.
    quoted.append(velm::narrow(text, version < 23 ? velm::cp_shift_jis : velm::cp_utf8));
    quoted.push_back('"');
    return quoted;
}

// Only the three fields shared by all entry kinds are set; every other field keeps its default.
template <typename Entry>
Entry MakeEntry(const wchar_t* fileName, const wchar_t* title, int32_t kind) {
    Entry entry;
    entry.fileName = fileName;
    entry.title = title;
    entry.listKind = kind;
    return entry;
}

// Entries are added as convert, convert, exm, drt, acs, abb, but FullSequence sends SetDic twice,
// then Abb, Acs, Drt, Exm: the send order is fixed by kind, with insertion order kept within a
// kind. The ASSERT_TRUEs return from this helper only, so the caller runs on after a failed add.
void FillRequest(CPropertyListW& request) {
    request.updateOnly = true;
    request.forceUserDir = true;
    request.dicSetNo = 3;
    request.dicSetNoEx = 7;
    request.selectorMode = 1;
    request.useUninstaller = true;
    request.productID = L"ORV-辞書-0001";
    request.productName = L"専門用語辞書パック";
    request.folder = L"C:\\パッケージ\\DIC";
    request.raviskSettingFile = L"C:\\パッケージ\\MIRSEL.XML";
    auto convert = MakeEntry<CConvertDicDataW>(L"共通.dic", L"共通辞書", 0);
    convert.dicSetNumber = 2;
    auto second = MakeEntry<CConvertDicDataW>(L"second.dic", L"第二", 0);  // no set number: -1
    auto drt = MakeEntry<CElectronicDicDataW>(L"電子.drt", L"電子辞典", 4);
    // Sent as the last number of the SetDrtDic line.
    drt.drtValue = -1;
    const auto abb = MakeEntry<CDicDataW>(L"略語.dar", L"省入力", 2);
    const auto acs = MakeEntry<CDicDataW>(L"記号.dsy", L"記号辞書", 3);
    const auto exm = MakeEntry<CDicDataW>(L"例文.dic", L"例文辞書", 5);
    ASSERT_TRUE(request.dicList.AddConvertDic(&convert));
    ASSERT_TRUE(request.dicList.AddConvertDic(&second));
    ASSERT_TRUE(request.dicList.AddExmDic(&exm));
    ASSERT_TRUE(request.dicList.AddDrtDic(&drt));
    ASSERT_TRUE(request.dicList.AddAcsDic(&acs));
    ASSERT_TRUE(request.dicList.AddAbbDic(&abb));
}

// From 23 every call carrying text takes its W name and UTF-8 record, e.g. "SetDicW" for 34
// against "SetDic" with code page 932 bytes for 21. SetSilentSetup and SetUseAdminMode come from
// the run settings, not from the request.
Calls FullSequence(int version) {
    const std::string w = version < 23 ? "" : "W";
    const std::string library = "VELM" + std::to_string(version) + "DL.DLL";
    return {
        library + " load",
        "Clear",
        "SetDicSetNo 3",
        "SetUpdateOnly 1",
        "SetUseLocalDistributor 1",
        "SetLocalDistributorDir" + w + " " + Text(version, L"C:\\パッケージ\\DIC"),
        "SetUseNetDic 0",
        "SetForceUserDir 1",
        "SetDicSetNoEx 7",
        "SetDic" + w + " " + Text(version, L"共通.dic") + " " + Text(version, L"共通辞書") + " 2",
        "SetDic" + w + " " + Text(version, L"second.dic") + " " + Text(version, L"第二") + " -1",
        "SetAbbDic" + w + " " + Text(version, L"略語.dar") + " " + Text(version, L"省入力"),
        "SetAcsDic" + w + " " + Text(version, L"記号.dsy") + " " + Text(version, L"記号辞書"),
        "SetDrtDic" + w + " " + Text(version, L"電子.drt") + " " + Text(version, L"電子辞典") + " -1",
        "SetExmDic" + w + " " + Text(version, L"例文.dic") + " " + Text(version, L"例文辞書"),
        "SetSelectorMode 1",
        "SetSilentSetup" + w + " 1 " + Text(version, L"C:\\ログ\\結果.log"),
        "SetUseAdminMode 1",
        "SetUseUninstaller 1",
        "SetProductID" + w + " " + Text(version, L"ORV-辞書-0001"),
        "SetProductName" + w + " " + Text(version, L"専門用語辞書パック"),
        "SetRaviskSettingFile" + w + " " + Text(version, L"C:\\パッケージ\\MIRSEL.XML"),
        "Download",
        library + " unload",
    };
}

// Install reads the shared run settings and may set finalMessageSuppressed, so they are reset with
// the messages on both sides of each test.
class Installation : public ::testing::Test {
protected:
    void SetUp() override {
        ClearMessages();
        GetRunSettings() = RunSettings{};
    }
    void TearDown() override {
        ClearMessages();
        GetRunSettings() = RunSettings{};
    }

    drive_test::host_environment host_;
    HostLibraryList list_;
};

// One list installs through both generations; each install ends with its own unload, so the two
// records never mix.
TEST_F(Installation, EveryPartOfTheRequestInItsOrder) {
    host_.place_library(21, drive_test::kAnsiLibrary);
    host_.place_library(34, drive_test::kWideLibrary);
    RunSettings& settings = GetRunSettings();
    settings.silentMode = true;
    settings.logFilePath = L"C:\\ログ\\結果.log";
    settings.adminMode = true;
    CPropertyListW request;
    FillRequest(request);
    for (int version : {21, 34}) {
        // kInstalled needs the library's Download result; nothing sets that answer here, and the
        // results test shows 1 maps to kInstalled.
        EXPECT_EQ(list_.Install(version, request), HostLibraryList::kInstalled) << version;
        EXPECT_EQ(host_.calls(version), FullSequence(version)) << version;
    }
    EXPECT_FALSE(GetRecordedMessage(kLastRecord));
    EXPECT_FALSE(GetRunSettings().finalMessageSuppressed);
}

// What older libraries are not told, and what a request without entries still sends.
TEST_F(Installation, AnEmptyRequestStillSendsTheSettings) {
    // Row 18 gets no SetSelectorMode, 19 and later send the request's -1, and only from 22 come
    // the uninstaller and product calls; empty product ID and name record as null, an empty
    // settings file as "".
    const struct {
        int version;
        const wchar_t* library;
        Calls versionCalls;  // between SetForceUserDir and Download
    } rows[] = {
        {18, drive_test::kAnsiLibrary, {"SetSilentSetup 0 \"\"", "SetUseAdminMode 0"}},
        {19, drive_test::kAnsiLibrary, {"SetSelectorMode -1", "SetSilentSetup 0 \"\"", "SetUseAdminMode 0"}},
        // the library lacks SetSelectorMode: the call is skipped
        {19, drive_test::kAnsiWithoutSelectorMode, {"SetSilentSetup 0 \"\"", "SetUseAdminMode 0"}},
        {22, drive_test::kAnsiLibrary,
         {"SetSelectorMode -1", "SetSilentSetup 0 \"\"", "SetUseAdminMode 0", "SetUseUninstaller 0",
          "SetProductID null", "SetProductName null", "SetRaviskSettingFile \"\""}},
        {23, drive_test::kWideLibrary,
         {"SetSelectorMode -1", "SetSilentSetupW 0 \"\"", "SetUseAdminMode 0", "SetUseUninstaller 0",
          "SetProductIDW null", "SetProductNameW null", "SetRaviskSettingFileW \"\""}},
    };
    for (const auto& row : rows) {
        // The list is shared across rows; each install unloads, so every row, including the second
        // version 19, records a fresh load.
        drive_test::host_environment host;
        host.place_library(row.version, row.library);
        CPropertyListW request;
        request.folder = L"C:\\pkg";
        EXPECT_EQ(list_.Install(row.version, request), HostLibraryList::kInstalled) << row.version;
        const std::string library = "VELM" + std::to_string(row.version) + "DL.DLL";
        const std::string w = row.version < 23 ? "" : "W";
        // Unlike FullSequence, no SetDicSetNo or SetDicSetNoEx appears, and no dictionary calls
        // for an empty list.
        Calls expected = {library + " load", "Clear", "SetUpdateOnly 0", "SetUseLocalDistributor 1",
                          "SetLocalDistributorDir" + w + " \"C:\\pkg\"", "SetUseNetDic 0",
                          "SetForceUserDir 0"};
        expected.insert(expected.end(), row.versionCalls.begin(), row.versionCalls.end());
        expected.insert(expected.end(), {"Download", library + " unload"});
        EXPECT_EQ(host.calls(row.version), expected) << row.version;
    }
}

// Download 1 installs and 2 cancels; any other value (0, 3, 0xFFFFFFFF) fails and suppresses the
// final message. In every case the library is unloaded right after Download and no message is
// recorded.
TEST_F(Installation, DownloadResults) {
    const struct {
        DWORD download;
        int result;
        bool suppressed;
    } rows[] = {
        {1, HostLibraryList::kInstalled, false},
        {2, HostLibraryList::kCancelled, false},
        {0, HostLibraryList::kFailed, true},
        {3, HostLibraryList::kFailed, true},
        {0xFFFFFFFF, HostLibraryList::kFailed, true},
    };
    for (const auto& row : rows) {
        drive_test::host_environment host;
        host.place_library(21, drive_test::kAnsiLibrary);
        host.answer(L"Download", row.download);
        // Reset per row, since the fixture only resets in SetUp and TearDown and a failing row
        // sets it.
        GetRunSettings().finalMessageSuppressed = false;
        ClearMessages();
        CPropertyListW request;
        EXPECT_EQ(list_.Install(21, request), row.result) << row.download;
        EXPECT_EQ(GetRunSettings().finalMessageSuppressed, row.suppressed) << row.download;
        EXPECT_FALSE(GetRecordedMessage(kLastRecord)) << row.download;  // the library spoke for itself
        const Calls calls = host.calls(21);
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[calls.size() - 2], "Download");
        EXPECT_EQ(calls.back(), "VELM21DL.DLL unload");
        // A null module handle shows the DLL is really gone from the process, not just recorded as
        // unloaded.
        EXPECT_EQ(GetModuleHandleW(L"VELM21DL.DLL"), nullptr);
    }
}

TEST_F(Installation, ALibraryThatDoesNotLoadIsAFailureWithItsMessage) {
    CPropertyListW request;
    // Unlike a failed Download, a failed load records its message and leaves the final message
    // unsuppressed.
    EXPECT_EQ(list_.Install(21, request), HostLibraryList::kFailed);
    const auto last = GetRecordedMessage(kLastRecord);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->code, 20);
    EXPECT_FALSE(GetRunSettings().finalMessageSuppressed);
}

// A library loaded earlier for the acceptance rules is the one that installs, and the
// installation unloads it.
TEST_F(Installation, UsesTheLibraryAlreadyLoaded) {
    // The acceptance question loads 34 first; the install then goes straight from that question to
    // Clear with no second load line, and still ends by unloading.
    host_.place_library(34, drive_test::kWideLibrary);
    host_.answer_list(L"DicCodes", L"160");
    ASSERT_TRUE(list_.IsDicKindAccepted(34, 160));
    CPropertyListW request;
    request.folder = L"C:\\pkg";
    EXPECT_EQ(list_.Install(34, request), HostLibraryList::kInstalled);
    const Calls calls = host_.calls(34);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "VELM34DL.DLL load"), 1);
    EXPECT_EQ(calls.at(1), "IsDicVersionMatched 160");
    EXPECT_EQ(calls.at(2), "Clear");
    EXPECT_EQ(calls.back(), "VELM34DL.DLL unload");
}

}  // namespace
