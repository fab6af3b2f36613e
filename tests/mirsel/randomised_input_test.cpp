// A bounded, seeded run over mutated setting files and association texts. Every call must
// come back with a well-formed result, and the registry may change only where the
// registration says, and back again when its own text is removed.
#include "mirsel_test_support.h"

#include "velm/test/mutation.h"
#include "velm/text.h"

#include <random>

namespace mirsel_test {
namespace {

using velm::test::key_exists;
const HKEY hklm = HKEY_LOCAL_MACHINE;
const std::wstring orvane_key = L"SOFTWARE\\Orvane";

class randomised_input_test : public update_registry_test {
protected:
    void SetUp() override {
        // What others own: a sibling of the update service and a set-up target. No mutation
        // below can spell "Sentinel_Q9" (no upper-case letters are ever inserted).
        velm::test::write_string(hklm, orvane_key + L"\\MirselSentinel", L"Keep", L"1");
        velm::test::write_string(hklm, target_key(L"Sentinel_Q9") + L"\\ID\\keep", L"CaptionName", L"x");
        create_key(hklm, target_key(L"shared01") + L"\\ID");
        baseline_ = tree_snapshot(hklm, orvane_key);
        software_ = velm::test::subkey_names(hklm, L"SOFTWARE");
    }
    void TearDown() override { velm::test::delete_key_tree(hklm, orvane_key + L"\\MirselSentinel"); }

    void expect_registry_as_before() {
        EXPECT_EQ(tree_snapshot(hklm, orvane_key), baseline_);
        EXPECT_EQ(velm::test::subkey_names(hklm, L"SOFTWARE"), software_);
    }

    std::mt19937 random_{20240611};
    std::vector<std::wstring> baseline_;
    std::vector<std::wstring> software_;

    size_t below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
};

void expect_well_formed(const ravisk_result_w& r) {
    ASSERT_TRUE(r.succeeded == 0 || r.succeeded == 1);
    ASSERT_GE(r.association_length, 0);
    ASSERT_LE(r.association_length, 256);
    if (r.succeeded == 1) {
        EXPECT_GT(r.association_length, 0);
        EXPECT_EQ(r.message_length, 0);
        return;
    }
    const std::wstring* texts[] = {&text_empty, &text_xml, &text_no_description, &text_not_set_up,
                                   &text_unknown};
    ASSERT_GE(r.error_code, 0);
    ASSERT_LE(r.error_code, 4);
    EXPECT_EQ(r.association_length, 0);
    EXPECT_EQ(message_of(r), *texts[r.error_code]);
}

TEST_F(randomised_input_test, mutated_setting_files) {
    const std::string bases[] = {
        setting_xml("辞書 A", info_xml("34", target_xml("dic01", "mod01", true) +
                                                  target_xml("shared01", "m2", false))),
        setting_xml("x", info_xml("30", target_xml("shared01", "m3", false) +
                                            "<group>" + target_xml("dic02", "", true) + "</group>",
                                  "true")),
    };
    const int32_t versions[] = {29, 30, 34, 35, -1, 0x7FFFFFFF};
    int written = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string content =
            velm::test::mutate_markup(bases[below(std::size(bases))], random_, below(4));
        const ravisk_result_w r = register_content(content, versions[below(std::size(versions))]);
        SCOPED_TRACE("case " + std::to_string(i));
        expect_well_formed(r);
        if (r.succeeded == 1) {
            ++written;
            mirsel.remove(association_of(r));  // its own text takes back all it wrote
        }
        expect_registry_as_before();
        if (HasFailure()) {
            break;
        }
    }
    RecordProperty("registrations_written", written);
    // The run is meant to reach the writing path too, not only the parser's refusals.
    EXPECT_GT(written, 10);
}

TEST_F(randomised_input_test, mutated_association_texts) {
    const std::string bases[] = {"%41+%42:34:false:dic01::true", "%78:34:true:sentinel_q9:keep:false",
                                 "x:1:false:shared01::true", "abc", "::::::"};
    const char alphabet[] = "%+:.-_0123456789abcdefxyz \\/";
    for (int i = 0; i < 400; ++i) {
        std::string text = bases[below(std::size(bases))];
        for (size_t n = 1 + below(5); n > 0; --n) {
            const size_t at = below(text.size() + 1);
            if (below(2) == 0 && at < text.size()) {
                text[at] = alphabet[below(sizeof alphabet - 1)];
            } else {
                text.insert(at, 1, alphabet[below(sizeof alphabet - 1)]);
            }
        }
        SCOPED_TRACE(text);
        if (text.find("shared01:") != std::string::npos) {
            continue;  // would rightly remove the set-up target when flagged as owned
        }
        if (below(2) == 0) {
            mirsel.remove(velm::widen(text));
        } else {
            mirsel.remove_ansi(text);
        }
        expect_registry_as_before();
        if (HasFailure()) {
            break;
        }
    }
}

}  // namespace
}  // namespace mirsel_test
