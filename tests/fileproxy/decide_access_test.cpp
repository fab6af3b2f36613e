/*
 * Tests how the file proxy chooses an access mode and what its entry points do with the result.
 * decide_access is checked as the unrestricted test process sees it. The entry points are checked
 * for their code-page-932 error on modes they do not serve, and for failing without a broker. The
 * pure decide_access_from and sharing_from are checked over combinations of policy, path and
 * process kind.
 */
#include "velm/file_proxy.h"
#include "velm/file_proxy/access_policy.h"
#include "velm/test/process_fixture.h"
#include "velm/text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace velm_file_proxy;

TEST(DecideAccess, UnrestrictedProcessGoesDirectAndKeepsOtherModes) {
    struct row {
        std::int32_t requested;
        std::int32_t decided;
    };
    // For an unrestricted process, 0 and 1 become 2, and every other value, negative or maximal,
    // passes through unchanged.
    const row rows[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {4, 4}, {-1, -1}, {0x7FFFFFFF, 0x7FFFFFFF}};
    for (const row& r : rows) {
        const auto mode = static_cast<access_mode>(r.requested);
        EXPECT_EQ(decide_access(mode, L"C:\\users\\x\\dic.dic"), r.decided) << r.requested;
        // Leaving out the path gives the same decision.
        EXPECT_EQ(decide_access(mode, std::nullopt), r.decided) << r.requested;
    }
}

// A decided mode that an entry point does not serve is a programming error, named in
// code page 932 as the rest of the family reports it.
TEST(DecideAccess, UnservedModesRaiseTheLogicError) {
    velm::test::scratch_folder folder(L"fp");
    const std::wstring path = folder.file(L"a.dic");
    velm::test::write_file(path, "abc");
    const std::string expected = velm::narrow(L"ここには来ないはず。", velm::cp_shift_jis);
    // Pinning the exact bytes ties the expected text to the conversion itself rather than to this
    // source file's encoding.
    ASSERT_EQ(expected, "\x82\xB1\x82\xB1\x82\xC9\x82\xCD\x97\x88\x82\xC8\x82\xA2\x82\xCD\x82\xB8\x81\x42");
    // 4 passes decide_access unchanged, as the table above shows, yet no entry point serves it; -1
    // and 99 likewise.
    for (const std::int32_t bad : {4, -1, 99}) {
        const auto mode = static_cast<access_mode>(bad);
        try {
            (void)open_input_stream(path, mode);
            ADD_FAILURE() << "input, mode " << bad;
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
        try {
            (void)open_output_stream(path, mode, false);
            ADD_FAILURE() << "output, mode " << bad;
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
        try {
            remove_file(path, mode);
            ADD_FAILURE() << "remove, mode " << bad;
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
    // The entry points raise before touching the file.
    EXPECT_EQ(velm::test::read_file(path), "abc");  // nothing was touched
}

// Without a broker, the broker route answers as an unreachable broker: the streams give
// none and deletion raises its failure, and the file is left alone.
TEST(DecideAccess, ExplicitBrokerModeWithoutABrokerFailsCleanly) {
    velm::test::scratch_folder folder(L"fp");
    const std::wstring path = folder.file(L"a.dic");
    velm::test::write_file(path, "abc");
    // Both stream openers give no stream, whether or not create is asked for.
    EXPECT_EQ(open_input_stream(path, broker), nullptr);
    EXPECT_EQ(open_output_stream(path, broker, true), nullptr);
    try {
        remove_file(path, broker);
        ADD_FAILURE() << "remove through a missing broker succeeded";
    } catch (const std::ios_base::failure& e) {
        EXPECT_EQ(std::string(e.what()),
                  velm::narrow(L"ファイルを削除できません。", velm::cp_shift_jis));
    }
    EXPECT_EQ(velm::test::read_file(path), "abc");
}

}  // namespace

namespace {

using velm_file_proxy::access_policy;
using velm_file_proxy::decide_access_from;
using velm_file_proxy::sharing_from;

TEST(DecideAccess, SharingNeedsARestrictedProcessOutsideAnAppContainer) {
    struct row {
        const wchar_t* setting;
        bool restricted;
        bool app_container;
        bool sharing;
    };
    // Only the exact setting "しない" turns sharing off; an empty text or one with a trailing space
    // leaves it on. An unrestricted process or one in an app container never shares.
    const row rows[] = {
        {L"する", true, false, true},   {L"しない", true, false, false},
        {L"する", false, false, false}, {L"する", true, true, false},
        {L"", true, false, true},       {L"しない ", true, false, true},
    };
    for (const row& r : rows) {
        EXPECT_EQ(sharing_from(r.setting, r.restricted, r.app_container), r.sharing)
            << velm::narrow(r.setting, velm::cp_utf8) << r.restricted << r.app_container;
    }
}

TEST(DecideAccess, RestrictedProcessUsesTheBrokerInsideTheServedFolder) {
    // The served folder is lower case while the path under test is not, so the match ignores case.
    const access_policy sharing{true, {L"c:\\users\\u\\appdata\\roaming"}};
    const access_policy not_sharing{false, {}};
    const std::wstring inside = L"C:\\Users\\U\\AppData\\Roaming\\Orvane\\VELM\\DIC\\a.dic";
    const std::wstring outside = L"C:\\Program Files\\Orvane\\a.dic";
    struct row {
        std::int32_t mode;
        const access_policy* policy;
        std::optional<std::wstring_view> path;
        std::int32_t decided;
    };
    // While sharing, mode 0 inside the folder becomes 3 and mode 1 stays 1. Outside the folder, or
    // without sharing, both become 2. No path counts as inside. Modes 2, 3 and 9 pass through
    // unchanged.
    const row rows[] = {
        {0, &sharing, inside, 3},        {1, &sharing, inside, 1},
        {0, &sharing, outside, 2},       {1, &sharing, outside, 2},
        {0, &sharing, std::nullopt, 3},  {1, &sharing, std::nullopt, 1},
        {0, &not_sharing, inside, 2},    {1, &not_sharing, inside, 2},
        {2, &sharing, inside, 2},        {3, &not_sharing, outside, 3},
        {9, &sharing, inside, 9},
    };
    for (const row& r : rows) {
        EXPECT_EQ(decide_access_from(static_cast<access_mode>(r.mode), r.path, *r.policy),
                  r.decided)
            << r.mode << ' ' << r.policy->sharing << ' ' << (r.path ? "path" : "none");
    }
}

}  // namespace
