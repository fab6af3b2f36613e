// Labelling is settled once per process from the registry, so each case runs in a process
// of its own (the CTest entries pick one case each).
#include "shared/shared_object_state.h"
#include "velm/test/registry_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr wchar_t velm34[] = L"Software\\Orvane\\VELM\\34.0";

struct labelling_case {
    std::optional<std::uint32_t> user;
    std::optional<std::uint32_t> machine;
};

bool labelling_with(const labelling_case& c) {
    velm::test::registry_sandbox sandbox(
        {{HKEY_CURRENT_USER, velm34}, {HKEY_LOCAL_MACHINE, velm34}});
    if (c.user) {
        velm::test::write_dword(HKEY_CURRENT_USER, velm34, L"LILObjectMode", *c.user);
    }
    if (c.machine) {
        velm::test::write_dword(HKEY_LOCAL_MACHINE, velm34, L"LILObjectMode", *c.machine);
    }
    const bool first = velm_file_proxy::detail::low_integrity_labelling_enabled();
    // Kept for the process: a changed setting is not seen again.
    velm::test::write_dword(HKEY_CURRENT_USER, velm34, L"LILObjectMode", first ? 0 : 1);
    EXPECT_EQ(velm_file_proxy::detail::low_integrity_labelling_enabled(), first);
    return first;
}

TEST(LabellingProcess, UserZeroOverridesMachineOne) {
    EXPECT_FALSE(labelling_with({0u, 1u}));
}

TEST(LabellingProcess, MachineValueCountsWhenTheUserHasNone) {
    EXPECT_TRUE(labelling_with({std::nullopt, 1u}));
}

}  // namespace
