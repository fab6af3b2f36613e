/*
 * Checks, through table rows with no registry or environment, the pure rules behind the
 * application-data search: the strategy order for each mode, how the FolderMode values and the
 * platform family give the mode, when the app-container mode applies, and the text tests on an
 * expansion and on paths inside the system directory.
 */
#include "velm/paths/app_data.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace velm::paths;

// Modes 1, 2 and 3 put their own strategy first and keep the rest of 4, 1, 3 in order, so mode 3
// gives 3, 4, 1. Every other mode, including 4, 5, 6 and -1, gets 4, 1, 3.
TEST(AppDataRules, StrategyOrderPerMode) {
    struct row {
        int mode;
        std::vector<int> order;
    };
    const row rows[] = {
        {0, {4, 1, 3}}, {1, {1, 4, 3}}, {2, {2, 4, 1, 3}}, {3, {3, 4, 1}},
        {4, {4, 1, 3}}, {5, {4, 1, 3}}, {6, {4, 1, 3}},    {-1, {4, 1, 3}},
    };
    for (const row& r : rows) {
        EXPECT_EQ(strategy_order(r.mode), r.order) << "mode " << r.mode;
    }
}

// A user value from 0 to 5 wins. A user value of 6 or more gives the family default instead of the
// machine's value. The default is 0 on NT and 1 otherwise.
TEST(AppDataRules, ConfiguredModeFromTheFolderModeValues) {
    using opt = std::optional<std::uint32_t>;
    struct row {
        opt user;
        opt machine;
        bool nt;
        int mode;
    };
    const row rows[] = {
        {2, 3, true, 2},                        // the user's value wins
        {std::nullopt, 3, true, 3},             // else the machine's
        {7, 3, true, 0},                        // a user value that does not count hides the machine's
        {6, std::nullopt, true, 0},             // 6 and above do not count
        {5, std::nullopt, true, 5},
        {0, 2, true, 0},
        {0xFFFFFFFF, std::nullopt, true, 0},
        {std::nullopt, std::nullopt, true, 0},  // NT family default
        {std::nullopt, std::nullopt, false, 1}, // the older family's default
        {9, std::nullopt, false, 1},
    };
    for (const row& r : rows) {
        EXPECT_EQ(configured_folder_mode(r.user, r.machine, r.nt), r.mode)
            << r.user.value_or(99) << "/" << r.machine.value_or(99);
    }
}

// Applies only inside an app container whose desktop-folder value is absent or 0.
TEST(AppDataRules, AppContainerModeUnlessTheMachineAsksForTheDesktopFolder) {
    EXPECT_TRUE(app_container_mode_applies(true, std::nullopt));
    EXPECT_TRUE(app_container_mode_applies(true, 0u));
    EXPECT_FALSE(app_container_mode_applies(true, 1u));
    EXPECT_FALSE(app_container_mode_applies(true, 2u));
    EXPECT_FALSE(app_container_mode_applies(false, std::nullopt));
    EXPECT_FALSE(app_container_mode_applies(false, 0u));
}

// An expansion is refused when empty or still equal to the variable text in any case. lies_inside
// is a case-blind prefix test, so a shorter path or another drive is outside.
TEST(AppDataRules, ExpansionAndSystemDirectoryTests) {
    EXPECT_TRUE(expansion_accepted(L"C:\\users\\u\\AppData\\Roaming", L"%APPDATA%"));
    EXPECT_FALSE(expansion_accepted(L"", L"%APPDATA%"));
    EXPECT_FALSE(expansion_accepted(L"%APPDATA%", L"%APPDATA%"));
    EXPECT_FALSE(expansion_accepted(L"%appdata%", L"%APPDATA%"));

    EXPECT_TRUE(lies_inside(L"C:\\Windows\\System32\\config\\systemprofile", L"c:\\windows\\system32"));
    EXPECT_TRUE(lies_inside(L"C:\\WINDOWS\\SYSTEM32", L"C:\\windows\\system32"));
    // A plain prefix comparison over the directory's length, as the rule has it.
    EXPECT_TRUE(lies_inside(L"C:\\windows\\system32x\\data", L"C:\\windows\\system32"));
    EXPECT_FALSE(lies_inside(L"C:\\windows\\system3", L"C:\\windows\\system32"));
    EXPECT_FALSE(lies_inside(L"D:\\windows\\system32\\x", L"C:\\windows\\system32"));
    EXPECT_FALSE(lies_inside(L"C:\\users\\u\\AppData\\Roaming", L"C:\\windows\\system32"));
}

}  // namespace
