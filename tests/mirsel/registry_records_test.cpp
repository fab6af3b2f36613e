// The update records a registration writes and what removing its association text deletes.
#include "mirsel_test_support.h"

#include "velm/text.h"

#include <cwchar>
#include <regex>

namespace mirsel_test {
namespace {

using velm::test::key_exists;
using velm::test::read_string;
using velm::test::subkey_names;
using velm::test::value_names;
const HKEY hklm = HKEY_LOCAL_MACHINE;

class registry_records_test : public update_registry_test {
protected:
    // Builds and registers a one-target version-34 document. The caption is "A" unless another is
    // given.
    ravisk_result_w register_target(std::string_view name, std::string_view module_id, bool cad,
                                    std::string_view caption = "A") {
        return register_content(setting_xml(caption, info_xml("34", target_xml(name, module_id, cad))), 34);
    }
    // A target that another product set up, with something of its own in it.
    void set_up_target(const std::wstring& name) {
        // Writing the Owner value also creates the target key, and that alone makes the target
        // count as set up. Removal tests check that Owner survives.
        velm::test::write_string(hklm, target_key(name), L"Owner", L"other product");
    }
};

TEST_F(registry_records_test, create_and_delete_without_module_owns_the_whole_target) {
    // No module id plus create_and_delete leaves an empty ID key under the target, and the
    // registration owns the whole target.
    const ravisk_result_w r = register_target("dic01", "", true);
    ASSERT_EQ(r.succeeded, 1);
    EXPECT_TRUE(key_exists(hklm, target_key(L"dic01") + L"\\ID"));
    EXPECT_TRUE(subkey_names(hklm, target_key(L"dic01") + L"\\ID").empty());
    EXPECT_TRUE(value_names(hklm, target_key(L"dic01") + L"\\ID").empty());

    // Removal deletes the whole dic01 key but leaves the list key that holds it.
    mirsel.remove(association_of(r));
    EXPECT_FALSE(key_exists(hklm, target_key(L"dic01")));
    EXPECT_TRUE(key_exists(hklm, info_key));
}

TEST_F(registry_records_test, module_key_holds_caption_and_time_stamp) {
    SYSTEMTIME before;
    // Times are read before and after the call, so the test still passes when a minute boundary
    // falls during the registration.
    GetLocalTime(&before);
    const ravisk_result_w r = register_target("dic01", "mod01", true, "辞書 A");
    SYSTEMTIME after;
    GetLocalTime(&after);
    ASSERT_EQ(r.succeeded, 1);
    const std::wstring module_key = target_key(L"dic01") + L"\\ID\\mod01";
    EXPECT_EQ(read_string(hklm, module_key, L"CaptionName"), L"辞書 A");

    const std::wstring stamp = read_string(hklm, module_key, L"TimeStamp").value_or(L"");
    // The stamp is year.month.day hour:minute with no leading zeros. Hour and minute may be a
    // single 0.
    EXPECT_TRUE(std::regex_match(velm::narrow(stamp),
                                 std::regex(R"([1-9]\d*\.[1-9]\d?\.[1-9]\d? (0|[1-9]\d?):(0|[1-9]\d?))")))
        << velm::narrow(stamp);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    // swscanf returns 5 only if all five fields were read.
    ASSERT_EQ(std::swscanf(stamp.c_str(), L"%d.%d.%d %d:%d", &y, &mo, &d, &h, &mi), 5);
    auto same = [&](const SYSTEMTIME& t) {
        return y == t.wYear && mo == t.wMonth && d == t.wDay && h == t.wHour && mi == t.wMinute;
    };
    EXPECT_TRUE(same(before) || same(after)) << velm::narrow(stamp);
}

TEST_F(registry_records_test, module_without_create_and_delete_needs_a_set_up_target) {
    // Without a set-up target, a module registration with no create_and_delete fails with code 3
    // and creates nothing.
    expect_failure(register_target("dic01", "mod01", false), 3, text_not_set_up);
    EXPECT_FALSE(key_exists(hklm, target_key(L"dic01")));

    set_up_target(L"dic01");
    const ravisk_result_w r = register_target("dic01", "mod01", false);
    ASSERT_EQ(r.succeeded, 1);
    EXPECT_EQ(association_of(r), L"%41:34:false:dic01:mod01:false");
    EXPECT_EQ(read_string(hklm, target_key(L"dic01") + L"\\ID\\mod01", L"CaptionName"), L"A");

    // Removal takes only the registration's own module key.
    mirsel.remove(association_of(r));
    EXPECT_FALSE(key_exists(hklm, target_key(L"dic01") + L"\\ID\\mod01"));
    EXPECT_EQ(read_string(hklm, target_key(L"dic01"), L"Owner"), L"other product");
}

// The service may spell its list key in its own letter case: the registration finds the
// target through it, and so must the removal of the module key it wrote there.
TEST_F(registry_records_test, module_removal_follows_the_list_key_in_any_letter_case) {
    // Under this list key, spelled in lower case, the registration still finds dic01 and writes
    // its module key there.
    const std::wstring list = update_key + L"\\updateinfokey";
    velm::test::write_string(hklm, list + L"\\dic01", L"Owner", L"other product");
    const ravisk_result_w r = register_target("dic01", "mod01", false);
    ASSERT_EQ(r.succeeded, 1);
    EXPECT_EQ(subkey_names(hklm, list + L"\\dic01\\ID"), std::vector<std::wstring>{L"mod01"});

    mirsel.remove(association_of(r));
    EXPECT_TRUE(subkey_names(hklm, list + L"\\dic01\\ID").empty());
    EXPECT_EQ(read_string(hklm, list + L"\\dic01", L"Owner"), L"other product");
}

// A registration that owns its whole target is removed only from the exactly spelled list
// key, so under a list key spelled otherwise it is not written at all.
TEST_F(registry_records_test, owned_target_needs_the_list_key_spelled_exactly) {
    const std::wstring list = update_key + L"\\updateinfokey";
    // The list key exists only in the lower-case spelling. An owned target is refused with code 3
    // both with and without a module, and nothing is created under the list key.
    create_key(hklm, list);
    expect_failure(register_target("dic02", "", true), 3, text_not_set_up);
    expect_failure(register_target("dic02", "mod02", true), 3, text_not_set_up);
    EXPECT_TRUE(subkey_names(hklm, list).empty());
}

TEST_F(registry_records_test, removing_twice_changes_nothing_more) {
    set_up_target(L"keep");
    const ravisk_result_w r = register_target("dic01", "mod01", true);
    ASSERT_EQ(r.succeeded, 1);
    mirsel.remove(association_of(r));
    // The keep target, set up by another product, must survive both removals.
    const auto after_first = tree_snapshot(hklm, update_key);
    EXPECT_FALSE(key_exists(hklm, target_key(L"dic01")));
    mirsel.remove(association_of(r));
    // The second removal finds nothing of its own left and changes nothing.
    EXPECT_EQ(tree_snapshot(hklm, update_key), after_first);
}

TEST_F(registry_records_test, target_names_match_with_exact_letter_case) {
    // The registry itself ignores letter case, but the library compares target names exactly. So
    // "Dic01" does not count as set up for "dic01".
    set_up_target(L"Dic01");
    expect_failure(register_target("dic01", "mod01", false), 3, text_not_set_up);
    EXPECT_EQ(subkey_names(hklm, info_key), std::vector<std::wstring>{L"Dic01"});
    EXPECT_FALSE(key_exists(hklm, target_key(L"Dic01") + L"\\ID"));

    create_key(hklm, target_key(L"Dic01") + L"\\ID\\mod01");
    const auto before = tree_snapshot(hklm, update_key);
    // None of these texts matches the existing keys' letter case exactly, so removal must leave
    // the tree as it was.
    for (const wchar_t* text : {L"%41:34:false:dic01::true", L"%41:34:false:dic01:mod01:false",
                                L"%41:34:false:Dic01:MOD01:false", L"%41:34:false:DIC01::true"}) {
        SCOPED_TRACE(text);
        mirsel.remove(text);
        EXPECT_EQ(tree_snapshot(hklm, update_key), before);
    }
}

TEST_F(registry_records_test, texts_that_name_no_registration_touch_nothing) {
    set_up_target(L"dic01");
    create_key(hklm, target_key(L"dic01") + L"\\ID\\mod01");
    create_key(hklm, target_key(L"dic02") + L"\\ID");
    const auto before = tree_snapshot(hklm, update_key);
    // These texts fail to match, or try to reach other keys: wrong fields, wrong flags, an empty
    // name, the module id "ID", a backslash in the name, and "..". None may change anything.
    for (const wchar_t* text : {L"abc", L"", L"a:b:c:d:e", L"%41:34:false:::true", L"%41:34:false:dic01::false",
                                L"%41:34:false:dic02:ID:false", L"%41:34:false:dic01\\ID::true",
                                L"%41:34:false:..::true"}) {
        SCOPED_TRACE(text);
        mirsel.remove(text);
        EXPECT_EQ(tree_snapshot(hklm, update_key), before);
    }
    // A null text with a positive length must also leave the tree untouched.
    mirsel.remove_w(nullptr, 5);
    EXPECT_EQ(tree_snapshot(hklm, update_key), before);
}

TEST_F(registry_records_test, removal_takes_the_text_within_the_given_length) {
    const ravisk_result_w r = register_target("dic01", "", true);
    ASSERT_EQ(r.succeeded, 1);
    const std::wstring text = association_of(r);
    // Cut before its end, the text says "tru": not the registration's flag.
    mirsel.remove_w(text.c_str(), static_cast<int>(text.size() - 1));
    EXPECT_TRUE(key_exists(hklm, target_key(L"dic01")));
    // A longer length ends at the first NUL.
    const std::wstring padded = text + std::wstring(1, L'\0') + L"garbage";
    // Here the length reaches past the NUL. Reading stops at the NUL, so the full text is seen and
    // dic01 is removed.
    mirsel.remove_w(padded.c_str(), static_cast<int>(padded.size()));
    EXPECT_FALSE(key_exists(hklm, target_key(L"dic01")));
}

}  // namespace
}  // namespace mirsel_test
