/*
 * Checks how a dictionary-set view merges common registrations, which are keys under the DIC
 * family in the machine hive with File, Time, a DicSet bit mask and an optional Priority, into a
 * profile's stored set. The merged set is read through PFGetPrivateProfileString, through
 * CPFDicSetMng, and through CProfDicSetMng's cache. A registration joins set 2 only if bit 2 is
 * set, its Time is valid and its file is not already listed or marked unused. The set's own
 * entries keep their relative order. The number of elements and the families searched depend on
 * the requested version.
 */
#include "velm/profile/dic_set_view.h"
#include "velm/profile/pf_profile_string.h"

#include "velm_registry_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace velm::profile;
using namespace profile_test;
using velm::test::write_dword;
using velm::test::write_string;

// The hive name is part of the path, which is given where the profile API takes its profile
// argument.
constexpr wchar_t user_profile[] =
    L"HKEY_CURRENT_USER\\Software\\Orvane\\VELM\\34.0\\Profile\\Default";
const std::wstring set2 = v34 + L"\\Profile\\Default\\DicSet2";
const std::wstring dic_family = L"Software\\Orvane\\VELM\\DIC\\1.0\\";

// With an empty priority, no Priority value is written at all.
void registration(const std::wstring& name, const std::wstring& file, const wchar_t* time,
                  std::uint32_t sets, std::optional<std::uint32_t> priority) {
    write_string(HKEY_LOCAL_MACHINE, dic_family + name, L"File", file);
    write_string(HKEY_LOCAL_MACHINE, dic_family + name, L"Time", time);
    write_dword(HKEY_LOCAL_MACHINE, dic_family + name, L"DicSet", sets);
    if (priority) {
        write_dword(HKEY_LOCAL_MACHINE, dic_family + name, L"Priority", *priority);
    }
}

// "-" is the default, so it marks an absent element.
std::wstring element(const wchar_t* name, int version) {
    wchar_t buffer[64] = {};
    PFGetPrivateProfileString(L"辞書セット２", name, L"-", buffer, 64, user_profile, version, nullptr);
    return buffer;
}

class DicSetView : public VelmRegistry {};

TEST_F(DicSetView, RegistrationsMergeAroundTheSetsOwnEntries) {
    write_string(HKEY_CURRENT_USER, set2, L"システム辞書１", L"own,3,own1.dic");
    write_string(HKEY_CURRENT_USER, set2, L"システム辞書３", L"own,3,own2.dic");
    write_string(HKEY_CURRENT_USER, set2, L"不使用辞書１", L"UNUSED.DIC");
    registration(L"a", L"4,late.dic", L"20240101120000", 2, std::nullopt);
    registration(L"b", L"4,second.dic", L"2024010112000011", 2 | 4, 20);
    registration(L"c", L"4,first.dic", L"20240101120000", 2, 5);
    // d is in set 1 only, e names a file already in the unused list, f has a 12-digit Time, g
    // repeats c's file in another case and h repeats own1.dic at the same location, so none of
    // these five appears below.
    registration(L"d", L"4,otherset.dic", L"20240101120000", 1, 1);
    registration(L"e", L"4,unused.dic", L"20240101120000", 2, 1);
    registration(L"f", L"4,badtime.dic", L"202401011200", 2, 1);
    registration(L"g", L"4,FIRST.DIC", L"20240101120000", 2, 2);
    registration(L"h", L"3,OWN1.DIC", L"20240101120000", 2, 1);
    // Priorities 0 and 1001 lie outside 1..1000, so i and j rank with a, which has no priority.
    registration(L"i", L"4,zero.dic", L"20240101120000", 2, 0);
    registration(L"j", L"4,over.dic", L"20240101120000", 2, 1001);

    // Priorities 1..1000 lowest first, then the set's own entries with the gap closed,
    // then the others in registration order.
    EXPECT_EQ(element(L"システム辞書１", 34), L",4,first.dic");
    EXPECT_EQ(element(L"システム辞書２", 34), L",4,second.dic");
    EXPECT_EQ(element(L"システム辞書３", 34), L"own,3,own1.dic");
    EXPECT_EQ(element(L"システム辞書４", 34), L"own,3,own2.dic");
    EXPECT_EQ(element(L"システム辞書５", 34), L",4,late.dic");
    EXPECT_EQ(element(L"システム辞書６", 34), L",4,zero.dic");
    EXPECT_EQ(element(L"システム辞書７", 34), L",4,over.dic");
    EXPECT_EQ(element(L"システム辞書８", 34), L"-");
    // Before version 22 the set is read as stored.
    EXPECT_EQ(element(L"システム辞書１", 21), L"own,3,own1.dic");
    EXPECT_EQ(element(L"システム辞書２", 21), L"-");
}

TEST_F(DicSetView, RegistrationsTakeOnlyFreeElements) {
    // There are 10 element names at version 27, and 20 at version 28, at -1 and at 0.
    const std::vector<std::wstring> names = ViewElementNames(1, 27);
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(ViewElementNames(1, 28).size(), 20u);
    EXPECT_EQ(ViewElementNames(1, -1).size(), 20u);
    EXPECT_EQ(ViewElementNames(1, 0).size(), 20u);
    // Nine own entries leave one free element out of ten, so only a (priority 1) gets in, at the
    // front, and the own entries shift to indices 1..9 while b is left out.
    for (std::size_t i = 0; i < 9; ++i) {
        write_string(HKEY_CURRENT_USER, set2, names[i], L"own,3,o" + std::to_wstring(i) + L".dic");
    }
    registration(L"a", L"4,one.dic", L"20240101120000", 2, 1);
    registration(L"b", L"4,two.dic", L"20240101120000", 2, 2);
    // The result is dereferenced directly, so a view row for this section must exist.
    CPFDicSetMng view(*FindDicSetViewRow(L"辞書セット２"), 27);
    view.Load(user_profile, true);
    ASSERT_EQ(view.elements().size(), 10u);
    EXPECT_EQ(view.elements()[0].text(), L",4,one.dic");
    EXPECT_TRUE(view.elements()[0].registered());
    EXPECT_EQ(view.elements()[9].text(), L"own,3,o8.dic");
    EXPECT_FALSE(view.elements()[9].registered());
}

TEST_F(DicSetView, CachedViewsAreSharedAndForgottenAfterAWrite) {
    write_string(HKEY_CURRENT_USER, set2, L"システム辞書１", L"own,3,a.dic");
    CProfDicSetCache cache;
    const auto first = CProfDicSetMng::Open(user_profile, L"辞書セット２", 34, true, &cache);
    ASSERT_NE(first, nullptr);
    // The same profile, section and version return the cached object itself.
    EXPECT_EQ(CProfDicSetMng::Open(user_profile, L"辞書セット２", 34, true, &cache), first);
    // This section gives no view, so Open returns nullptr.
    EXPECT_EQ(CProfDicSetMng::Open(user_profile, L"辞書・学習", 34, true, &cache), nullptr);
    CProfDicSetMng::Forget(user_profile, L"辞書セット２", 34, &cache);
    // After Forget, Open builds a new object.
    EXPECT_NE(CProfDicSetMng::Open(user_profile, L"辞書セット２", 34, true, &cache), first);
    // The families searched depend on both view and version: view 2 at version 25 gives DAR 2.0
    // then DAR 1.0, and at -1 only DAR 3.0.
    EXPECT_EQ(ViewRegistrationFamilies(2, 25), (std::vector<std::wstring>{L"DAR\\2.0", L"DAR\\1.0"}));
    EXPECT_EQ(ViewRegistrationFamilies(2, -1), std::vector<std::wstring>{L"DAR\\3.0"});
    EXPECT_EQ(ViewRegistrationFamilies(5, 34), std::vector<std::wstring>{L"LEX\\3.0"});
}

}  // namespace
