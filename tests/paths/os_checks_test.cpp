// The checks on the machine the tests run on: Windows 10 as the test prefix reports it,
// an ordinary desktop process.
#include "velm/paths/os_checks.h"

#include <gtest/gtest.h>

#include <windows.h>


namespace {

using namespace velm::paths;

// The test program's manifest declares Windows 10, as the installer's does; without it the
// version query (and, under Wine, the workstation information too) would report 6.2.
TEST(OsChecks, TrueVersionOfTheTestSystem) {
    OSVERSIONINFOW reported{};
    reported.dwOSVersionInfoSize = sizeof(reported);
    ASSERT_TRUE(GetVersionExW(&reported));
    EXPECT_EQ(os_version(), 0x0A00u) << "reported " << reported.dwMajorVersion << "."
                                     << reported.dwMinorVersion;
    EXPECT_GE(os_build_number(), 10240u);
}

TEST(OsChecks, AnOrdinaryDesktopProcessIsNotRestricted) {
    EXPECT_FALSE(is_app_container());
    EXPECT_FALSE(is_packaged_process());
    EXPECT_FALSE(is_restricted_process());
}

}  // namespace
