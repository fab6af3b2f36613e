// Whether the user may install with administrator authority: the library's answer from
// version 21 on; for older versions, the registered folders and the DRT registrations.
#include "host_library.h"

#include "message_list.h"

#include "host_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using drive_test::Calls;

const std::wstring kDrtKey = L"Software\\Orvane\\VELM\\DRT\\1.0";

// The rows expect the answer alone to decide: AdminAuth 1 or 5 allows and 0 refuses, whatever the
// DRT flag. The flag is only passed on, e.g. row {5, false, true} allows and records
// "CheckAuthToUseAdminMode 0".
TEST(AdminAuthority, Version21AsksTheLibraryWithTheDrtFlag) {
    const struct {
        DWORD answer;
        bool hasDrt;
        bool allowed;
    } rows[] = {{1, true, true}, {1, false, true}, {0, true, false}, {5, false, true}};
    for (const auto& row : rows) {
        // A fresh environment per row, so each row starts without the previous row's answer,
        // folder and record.
        drive_test::host_environment host;
        host.place_library(21, drive_test::kAnsiLibrary);
        host.answer(L"AdminAuth", row.answer);
        HostLibraryList list;
        EXPECT_EQ(list.CheckAdminAuthority(21, row.hasDrt), row.allowed) << row.answer;
        // Unloading before reading the record is needed, since the expected record ends with the
        // unload line.
        list.UnloadAll();
        EXPECT_EQ(host.calls(21), (Calls{"VELM21DL.DLL load",
                                         "CheckAuthToUseAdminMode " + std::to_string(row.hasDrt ? 1 : 0),
                                         "VELM21DL.DLL unload"}));
    }
}

// Nothing is placed, so version 34 has no registered folder; the check refuses and records message
// 20, the code the load-failure tests give a missing library.
TEST(AdminAuthority, ALibraryThatDoesNotLoadRefuses) {
    drive_test::host_environment host;
    ClearMessages();
    HostLibraryList list;
    EXPECT_FALSE(list.CheckAdminAuthority(34, false));
    ASSERT_TRUE(GetRecordedMessage(kLastRecord));
    EXPECT_EQ(GetRecordedMessage(kLastRecord)->code, 20);
    ClearMessages();
}

// How a registered folder is set up for a case.
enum class folder_state {
    none,         // not registered
    existing,     // a writable folder
    missing,      // registered, not there, but can be made
    uncreatable,  // registered below a file: it can never be made
};

// One case of the early-version table: the text printed on failure, the version asked, how each
// named folder is set up, the DRT flag passed and the expected answer.
struct EarlyRow {
    const char* what;
    int version;
    std::map<std::wstring, folder_state> folders;
    bool hasDrt;
    bool allowed;
};

// The rows show the rules: version 20 needs Velm20 existing and VelmDIC existing or makeable; with
// the DRT flag, a registered VelmDRT must exist or be makeable, and only an unregistered one falls
// back to Velm. Version 19 and 18 need their own folder; the one version-17 row is refused.
TEST(AdminAuthority, Version20AndOlderJudgeByTheRegisteredFolders) {
    using enum folder_state;
    // with() takes the map by value, so v20 itself never changes and each row differs from it by
    // one or two entries.
    const std::map<std::wstring, folder_state> v20 = {{L"VelmDIC", existing}, {L"Velm20", existing}};
    auto with = [](std::map<std::wstring, folder_state> folders, std::wstring name, folder_state state) {
        folders[name] = state;
        return folders;
    };
    // In "DRT folder cannot be made" Velm is also ready, which shows an unmakeable VelmDRT refuses
    // rather than falling back.
    const EarlyRow rows[] = {
        {"20, both folders writable", 20, v20, false, true},
        {"20, dictionary folder made on demand", 20, with(v20, L"VelmDIC", missing), false, true},
        {"20, dictionary folder cannot be made", 20, with(v20, L"VelmDIC", uncreatable), false, false},
        {"20, dictionary folder not registered", 20, with(v20, L"VelmDIC", none), false, false},
        {"20, program folder missing", 20, with(v20, L"Velm20", missing), false, false},
        {"20, program folder not registered", 20, with(v20, L"Velm20", none), false, false},
        {"20, DRT folder writable", 20, with(v20, L"VelmDRT", existing), true, true},
        {"20, DRT folder made on demand", 20, with(v20, L"VelmDRT", missing), true, true},
        {"20, DRT folder cannot be made", 20,
         with(with(v20, L"VelmDRT", uncreatable), L"Velm", existing), true, false},
        {"20, no DRT folder: VELM's folder instead", 20, with(v20, L"Velm", existing), true, true},
        {"20, no DRT folder, VELM's folder cannot be made", 20, with(v20, L"Velm", uncreatable), true,
         false},
        {"20, no DRT folder and none of VELM", 20, v20, true, false},
        {"19, program folder writable", 19, {{L"Velm19", existing}}, false, true},
        {"19, program folder missing", 19, {{L"Velm19", missing}}, false, false},
        {"19, another version's folder", 19, {{L"Velm18", existing}}, false, false},
        {"18, with DRT", 18, {{L"Velm18", existing}, {L"VelmDRT", existing}}, true, true},
        {"18, folder not writable, DRT ready", 18, {{L"Velm18", uncreatable}, {L"VelmDRT", existing}},
         true, false},
        {"17", 17, {{L"Velm17", existing}, {L"VelmDRT", existing}}, false, false},
    };
    for (const EarlyRow& row : rows) {
        drive_test::host_environment host;
        velm::test::scoped_key drtKey(HKEY_LOCAL_MACHINE, kDrtKey);
        velm::test::scratch_folder scratch(L"admin");
        // A plain file, so any path below it can never become a folder; uncreatable rows register
        // such a path.
        velm::test::write_file(scratch.file(L"blocker"), "a file, not a folder");
        for (const auto& [name, state] : row.folders) {
            const std::wstring path = scratch.file(name);
            switch (state) {
            case none:
                // Inside the switch, continue moves to the next folder, so a none entry registers
                // nothing.
                continue;
            case existing:
                CreateDirectoryW(path.c_str(), nullptr);
                host.register_folder(name, path);
                break;
            case missing:
                // Registered but not created: VelmDIC and VelmDRT pass this way, Velm20 and Velm19
                // do not.
                host.register_folder(name, path);
                break;
            case uncreatable:
                // E.g. VelmDIC is registered as "<scratch>\blocker\VelmDIC".
                host.register_folder(name, scratch.file(L"blocker\\") + name);
                break;
            }
        }
        HostLibraryList list;
        // No library is placed, so rows expecting true show that versions up to 20 are decided
        // without loading one.
        EXPECT_EQ(list.CheckAdminAuthority(row.version, row.hasDrt), row.allowed) << row.what;
        // The DRT registrations are only touched once the folders have passed.
        EXPECT_EQ(velm::test::key_exists(HKEY_LOCAL_MACHINE, kDrtKey), row.hasDrt && row.allowed) << row.what;
    }
}

}  // namespace
