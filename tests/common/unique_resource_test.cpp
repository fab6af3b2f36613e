/*
 * Checks the owning Win32 handle wrappers. Moving leaves the source empty and `reset` closes the
 * handle. `release` hands the raw handle back without closing it. Each wrapper kind tests against
 * its own empty value: INVALID_HANDLE_VALUE for files and null for registry keys.
 */
#include "velm/unique_resource.h"

#include <gtest/gtest.h>

namespace {

TEST(UniqueResource, ClosesOnResetAndMovesOwnership) {
    velm::unique_handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    HANDLE raw = event.get();
    velm::unique_handle moved(std::move(event));
    EXPECT_FALSE(event);
    EXPECT_EQ(moved.get(), raw);
    moved.reset();
    EXPECT_FALSE(moved);
    DWORD flags = 0;
    // GetHandleInformation fails on a closed handle, which shows that `reset` really called the
    // close function.
    EXPECT_FALSE(GetHandleInformation(raw, &flags));  // the handle was really closed
}

TEST(UniqueResource, EachKindHasItsOwnEmpty) {
    velm::unique_file file;
    EXPECT_EQ(file.get(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(file);
    velm::unique_key key;
    EXPECT_EQ(key.get(), nullptr);
    // `put()` gives RegOpenKeyExW an out-pointer, so the opened key lands inside the wrapper.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.put()), ERROR_SUCCESS);
    EXPECT_TRUE(key);
}

TEST(UniqueResource, ReleaseGivesUpOwnership) {
    velm::unique_handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE raw = event.release();
    EXPECT_FALSE(event);
    DWORD flags = 0;
    EXPECT_TRUE(GetHandleInformation(raw, &flags));
    // After `release` the wrapper no longer owns the handle, so the test must close it itself.
    CloseHandle(raw);
}

}  // namespace
