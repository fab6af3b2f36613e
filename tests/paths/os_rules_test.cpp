/*
 * Tests the pure decision functions behind the OS checks, fed made-up inputs instead of the
 * machine's answers: choosing the version, parsing a build-number text, and deciding app
 * container, packaged and restricted. Each table row is one case, and its failure message prints
 * enough of the row to identify it.
 */
#include "velm/paths/os_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace velm::paths;

TEST(OsRules, VersionTrustsTheWorkstationOnlyAboveWindows7) {
    using ws = std::optional<major_minor>;
    struct row {
        major_minor reported;
        ws workstation;
        std::uint32_t version;
    };
    // The workstation answer replaces the reported version only when the reported one is above
    // 6.1, even when the workstation answer is lower. For example, reported 6.2 with workstation
    // 10.0 gives 0x0A00, but reported 6.1 with the same workstation keeps 0x0601.
    const row rows[] = {
        {{5, 1}, ws({10, 0}), 0x0501},      // XP: the version query is the answer
        {{6, 1}, ws({10, 0}), 0x0601},      // Windows 7: still the version query
        {{6, 2}, ws({10, 0}), 0x0A00},      // Windows 10 reported as 8 to an unaware program
        {{6, 2}, ws({6, 3}), 0x0603},       // Windows 8.1 reported as 8
        {{6, 2}, std::nullopt, 0x0602},     // no workstation information
        {{10, 0}, ws({10, 0}), 0x0A00},
        {{6, 3}, ws({6, 2}), 0x0602},       // the workstation answer wins either way
    };
    for (const row& r : rows) {
        EXPECT_EQ(os_version_from(r.reported, r.workstation), r.version)
            << r.reported.major << "." << r.reported.minor;
    }
}

TEST(OsRules, BuildNumberText) {
    using t = std::optional<std::wstring>;
    struct row {
        t text;
        std::uint32_t build;
    };
    // Only the leading decimal digits are read, so 14393.0 gives 14393. Empty, missing,
    // non-numeric or signed text gives 0. So does anything above 4294967295, the largest uint32,
    // rather than wrapping.
    const row rows[] = {
        {t(L"19045"), 19045},    {t(L"7601"), 7601},        {t(L"14393.0"), 14393},
        {t(L""), 0},             {std::nullopt, 0},         {t(L"abc"), 0},
        {t(L"-5"), 0},           {t(L"4294967295"), 4294967295u},
        {t(L"4294967296"), 0},   {t(L"99999999999999999999"), 0},
    };
    for (const row& r : rows) {
        EXPECT_EQ(build_number_from_text(r.text), r.build) << r.text.value_or(L"(none)").size();
    }
}

// The container flag counts only from 0x0602 upward; at 0x0601 and below it is ignored.
TEST(OsRules, AppContainerOnlyAboveWindows7) {
    EXPECT_FALSE(app_container_from(0x0601, true));
    EXPECT_FALSE(app_container_from(0x0600, true));
    EXPECT_TRUE(app_container_from(0x0602, true));
    EXPECT_TRUE(app_container_from(0x0A00, true));
    EXPECT_FALSE(app_container_from(0x0A00, false));
}

TEST(OsRules, PackagedProcess) {
    using name = std::optional<std::wstring>;
    const name app = L"Orvane.VELM_34.0.0.0_x86__abcdefghijklm";
    struct row {
        std::uint32_t version;
        std::uint32_t build;
        bool container;
        name package;
        bool packaged;
    };
    // Packaged needs version 0x0A00 (0x0603 is not enough), build 14393 or later, no app container
    // and a package name. A name that is, or begins with, windows.immersivecontrolpanel does not
    // count, and that match is case-sensitive.
    const row rows[] = {
        {0x0A00, 14393, false, app, true},
        {0x0A00, 19045, false, app, true},
        {0x0A00, 14392, false, app, false},   // before the first build that counts
        {0x0603, 14393, false, app, false},   // Windows 8.1
        {0x0A00, 19045, true, app, false},    // app containers are told apart elsewhere
        {0x0A00, 19045, false, std::nullopt, false},
        {0x0A00, 19045, false, name(L"windows.immersivecontrolpanel_10.0.2.1000_neutral_neutral_cw5n1h2txyewy"), false},
        {0x0A00, 19045, false, name(L"windows.immersivecontrolpanel"), false},
        {0x0A00, 19045, false, name(L"windows.immersivecontrolpane"), true},
        {0x0A00, 19045, false, name(L"Windows.ImmersiveControlPanel_10.0"), true},  // case counts
        {0x0A00, 19045, false, name(L"xwindows.immersivecontrolpanel"), true},
    };
    for (const row& r : rows) {
        EXPECT_EQ(packaged_from(r.version, r.build, r.container, r.package), r.packaged)
            << std::hex << r.version << std::dec << " " << r.build << " " << r.container << " "
            << (r.package ? r.package->size() : 0);
        // The two halves on their own must agree with packaged_from, so a change to one side shows
        // up here.
        EXPECT_EQ(package_query_applies(r.version, r.build, r.container) && r.package &&
                      package_name_counts(*r.package),
                  r.packaged);
    }
}

TEST(OsRules, RestrictedWhenProtectedOrPackaged) {
    // Restricted is the plain OR of the two flags.
    EXPECT_FALSE(restricted_from(false, false));
    EXPECT_TRUE(restricted_from(true, false));
    EXPECT_TRUE(restricted_from(false, true));
    EXPECT_TRUE(restricted_from(true, true));
}

}  // namespace
