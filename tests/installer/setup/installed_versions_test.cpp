#include "installed_versions.h"

#include "message_list.h"

#include "fresh_run_state.h"
#include "standin_fixture.h"
#include "velm/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Libraries are unloaded in the reverse of their load order.
const Calls kLoad = {"velmlib load", "vmdelib load", "VMDELIB_notifyInterfaceVersion 1"};
const Calls kEnd = {"VMDELIB_notifyTermination", "vmdelib unload", "velmlib unload"};

Calls Join(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

class InstalledVersions : public ::testing::Test {
protected:
    // Neither library stays loaded after a query, whatever its outcome.
    static void ExpectBothFreed() {
        // A null handle means the module is no longer loaded in this process.
        EXPECT_EQ(GetModuleHandleW(L"vmdelib.dll"), nullptr);
        EXPECT_EQ(GetModuleHandleW(L"velmlib.dll"), nullptr);
    }
    // Empty when no message was recorded, so EXPECT_FALSE(LastCode()) checks that none was.
    static std::optional<int> LastCode() {
        const auto last = GetRecordedMessage(kLastRecord);
        return last ? std::optional<int>(last->code) : std::nullopt;
    }

    velm::test::fresh_run_state runState_;
    setup_test::standin_answers standins_;
};

TEST_F(InstalledVersions, ListsTheVersionsInTheLibrarysOrderThroughTheFixedCalls) {
    standins_.installed(L"21,20,22");
    standins_.display_name(22, L"VELM 2022 日本語版");
    std::vector<VMDELIB_VERSION_ENTRY> versions;
    ASSERT_TRUE(GetInstalledVersions(versions));
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(versions[0].version, 21);
    EXPECT_EQ(versions[1].version, 20);
    EXPECT_EQ(versions[2].version, 22);
    // A version without a display_name answer gets a default name from its number; set names come
    // back as Shift JIS bytes.
    EXPECT_STREQ(versions[0].displayName, "VELM 21");
    EXPECT_EQ(std::string(versions[2].displayName), velm::narrow(L"VELM 2022 日本語版", velm::cp_shift_jis));
    EXPECT_EQ(standins_.calls(), Join({kLoad,
                                       {"VMDELIB_getAvailableVelmVersionList null 0",
                                        "VMDELIB_getAvailableVelmVersionList array 3"},
                                       kEnd}));
    EXPECT_FALSE(LastCode());
    ExpectBothFreed();
}

TEST_F(InstalledVersions, NoInstalledVersionIsAnEmptyList) {
    // Two entries to start with show that the call clears the vector rather than appending.
    std::vector<VMDELIB_VERSION_ENTRY> versions(2);
    ASSERT_TRUE(GetInstalledVersions(versions));
    EXPECT_TRUE(versions.empty());
    EXPECT_EQ(standins_.calls(), Join({kLoad,
                                       {"VMDELIB_getAvailableVelmVersionList null 0",
                                        "VMDELIB_getAvailableVelmVersionList array 0"},
                                       kEnd}));
}

// A count no array can have is a resource failure; the library is not asked to fill.
TEST_F(InstalledVersions, ANegativeCountRecordsMessage1AndStillEndsTheSession) {
    standins_.installed(L"20,21");
    standins_.reported_count(-1);
    std::vector<VMDELIB_VERSION_ENTRY> versions;
    EXPECT_FALSE(GetInstalledVersions(versions));
    EXPECT_TRUE(versions.empty());
    EXPECT_EQ(LastCode(), 1);
    // The session still ends with the full termination calls even though no fill query is made.
    EXPECT_EQ(standins_.calls(), Join({kLoad, {"VMDELIB_getAvailableVelmVersionList null 0"}, kEnd}));
    ExpectBothFreed();
}

TEST_F(InstalledVersions, RefusalsRecordTheirMessageAndStillEndTheSession) {
    const struct {
        const wchar_t* refusal;
        std::optional<int> code;
        Calls queries;
    } cases[] = {
        {L"RefuseInterface", 0, {}},
        {L"RefuseCount", 0, {"VMDELIB_getAvailableVelmVersionList null 0"}},
        // a failing fill query is reported by nothing but the result
        {L"FailFill", std::nullopt,
         {"VMDELIB_getAvailableVelmVersionList null 0", "VMDELIB_getAvailableVelmVersionList array 2"}},
    };
    for (const auto& c : cases) {
        setup_test::standin_answers standins;
        standins.installed(L"20,21");
        // Each case gets fresh answers and cleared messages, so no earlier case's code can be read
        // as this one's.
        standins.vmdelib_switch(c.refusal);
        ClearMessages();
        std::vector<VMDELIB_VERSION_ENTRY> versions;
        EXPECT_FALSE(GetInstalledVersions(versions));
        EXPECT_TRUE(versions.empty());
        EXPECT_EQ(LastCode(), c.code);
        EXPECT_EQ(standins.calls(), Join({kLoad, c.queries, kEnd}));
        ExpectBothFreed();
    }
}

}  // namespace
