// Running out of memory while a list is copied must end the operation with failure, and
// leave each list either as it was or fully compacted.
#include "velm/profile/dictionary_storage.h"
#include "velm/profile/element_names.h"

#include "velm/test/failing_allocator.h"
#include "velm_registry_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace velm::profile;
using namespace profile_test;
using velm::test::read_string;
using velm::test::write_dword;
using velm::test::write_string;

// Runs RemoveFromProfiles and RemoveCommonRegistrations with an allocator that refuses every
// allocation after a budget, and raises the budget by one each try until a call reports success.
// Before each try the registry state is rebuilt, because a refused run may already have changed
// it. Every refusal point up to the first success is therefore hit once. Each run must return a
// value, not throw, and both loops require at least one refused run, which shows the budget really
// reached the operation.
const std::wstring profiles = v34 + L"\\Profile";
const std::wstring set1 = profiles + L"\\P\\DicSet1";
const std::wstring drt = L"Software\\Orvane\\VELM\\DRT\\1.0";

// Reads the value of each name from SystemDictionaryNames in profile P's DicSet1, in order, with
// "-" for a missing value, so a shift in the list shows up as a changed vector.
std::vector<std::wstring> set_texts() {
    std::vector<std::wstring> texts;
    for (const std::wstring& name : SystemDictionaryNames()) {
        texts.push_back(read_string(HKEY_CURRENT_USER, set1, name).value_or(L"-"));
    }
    return texts;
}

class AllocationFailure : public VelmRegistry {};

TEST_F(AllocationFailure, EveryOperationAnswersAndListsStayWhole) {
    // The DRT item has the same path as File0 written below, so a fully successful run also
    // shrinks the DRT list.
    const ProductItems product = {{3, L"gone.dic", item_kind::dic, 1},
                                  {6, L"C:\\gone.drt", item_kind::drt, 0}};
    bool succeeded = false;
    int failures = 0;
    // Budget 0 refuses the very first allocation.
    for (long budget = 0; budget < 2000 && !succeeded; ++budget) {
        velm::test::delete_key_tree(HKEY_CURRENT_USER, velm_key);
        write_dword(HKEY_CURRENT_USER, profiles, L"Number", 1);
        write_string(HKEY_CURRENT_USER, profiles, L"File0", L"P");
        write_string(HKEY_CURRENT_USER, set1, L"システム辞書１", L"t,3,a.dic");
        write_string(HKEY_CURRENT_USER, set1, L"システム辞書２", L"t,3,gone.dic");
        write_string(HKEY_CURRENT_USER, set1, L"システム辞書３", L"t,3,c.dic");
        write_dword(HKEY_CURRENT_USER, drt, L"Count", 2);
        for (int i = 0; i < 2; ++i) {
            const std::wstring n = std::to_wstring(i);
            write_string(HKEY_CURRENT_USER, drt, L"File" + n, i == 0 ? L"C:\\gone.drt" : L"C:\\k.drt");
            write_string(HKEY_CURRENT_USER, drt, L"Title" + n, L"t");
            write_dword(HKEY_CURRENT_USER, drt, L"Type" + n, 1);
        }
        const std::vector<std::wstring> untouched = set_texts();
        // Index 1 (gone.dic) is erased and "-" is put at index 2, so [a, gone, c, -, ...] becomes
        // [a, c, -, -, ...]: later entries move up one and the length stays the same.
        std::vector<std::wstring> compacted = untouched;
        compacted.erase(compacted.begin() + 1);
        compacted.insert(compacted.begin() + 2, L"-");

        bool ok = false;
        // Armed only around the call under test, so the setup writes above and the reads below are
        // never refused.
        velm::test::refuse_allocation_after(budget);
        try {
            ok = RemoveFromProfiles(HKEY_CURRENT_USER, product);
        } catch (...) {
            velm::test::allow_allocations();
            ADD_FAILURE() << "an exception escaped with " << budget << " allocations";
            continue;
        }
        velm::test::allow_allocations();
        const std::vector<std::wstring> after = set_texts();
        // A half-copied list, such as one with c.dic twice or with c.dic lost, matches neither
        // expectation.
        EXPECT_TRUE(after == untouched || after == compacted) << "budget " << budget;
        succeeded = ok;
        failures += ok ? 0 : 1;
    }
    // No success means the budget never covered the whole operation, and no failure means no
    // refusal ever reached it.
    EXPECT_TRUE(succeeded);
    EXPECT_GT(failures, 0);
    // This is the state after the last, successful run: only C:\k.drt is left of the two DRT
    // entries.
    EXPECT_EQ(velm::test::read_dword(HKEY_CURRENT_USER, drt, L"Count"), 1u);
}

TEST_F(AllocationFailure, RegistrationsAnswerToo) {
    const ProductItems product = {{3, L"gone.dic", item_kind::dic, 1}};
    const std::wstring registration = L"Software\\Orvane\\VELM\\DIC\\1.0\\r";
    bool succeeded = false;
    int failures = 0;
    for (long budget = 0; budget < 500 && !succeeded; ++budget) {
        // Rewritten on each try, because a success, or a failure after the deletion, removes the
        // key.
        write_string(HKEY_LOCAL_MACHINE, registration, L"File", L"3,gone.dic");
        write_string(HKEY_LOCAL_MACHINE, registration, L"Time", L"20240101000000");
        bool ok = false;
        velm::test::refuse_allocation_after(budget);
        try {
            ok = RemoveCommonRegistrations(product);
        } catch (...) {
            velm::test::allow_allocations();
            ADD_FAILURE() << "an exception escaped with " << budget << " allocations";
            continue;
        }
        velm::test::allow_allocations();
        // A failure may come after the deletion (what was done stays done); success
        // without it may not.
        if (ok) {
            EXPECT_FALSE(velm::test::key_exists(HKEY_LOCAL_MACHINE, registration)) << budget;
        }
        succeeded = ok;
        failures += ok ? 0 : 1;
    }
    EXPECT_TRUE(succeeded);
    EXPECT_GT(failures, 0);
}

}  // namespace
