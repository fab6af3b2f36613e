// The ANSI entry points: the same work, with texts in the ANSI code page (932 here).
#include "mirsel_test_support.h"

#include "velm/text.h"

namespace mirsel_test {
namespace {

using velm::test::key_exists;

class ansi_form_test : public update_registry_test {};

std::string association_of(const ravisk_result_a& r) {
    return std::string(r.association, static_cast<size_t>(std::clamp(r.association_length, 0, 256)));
}
std::string message_of(const ravisk_result_a& r) {
    return std::string(r.message, static_cast<size_t>(std::clamp(r.message_length, 0, 256)));
}

TEST_F(ansi_form_test, registers_through_a_code_page_path_and_returns_ascii_text) {
    const std::wstring path = folder.file(L"設定ファイル.xml");
    velm::test::write_file(
        path, setting_xml("辞書 A", info_xml("34", target_xml("dic01", "", true))));
    const std::string ansi_path = velm::narrow(path, velm::cp_shift_jis);
    ASSERT_NE(ansi_path.size(), path.size());  // the path really has double-byte characters

    const ravisk_result_a r = mirsel.add_ansi(ansi_path, 34);
    EXPECT_EQ(r.succeeded, 1);
    EXPECT_EQ(association_of(r), "%8E%AB%8F%91+%41:34:false:dic01::true");
    EXPECT_EQ(r.association_length, 37);
    EXPECT_EQ(r.message_length, 0);
    EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, target_key(L"dic01")));

    mirsel.remove_ansi(association_of(r));
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, target_key(L"dic01")));
}

// The ANSI caller keeps the text in its code page: a record whose text would come back
// changed (a character the code page lacks) could never be removed with it, so the next
// record is registered instead.
TEST_F(ansi_form_test, only_a_text_that_survives_the_code_page_is_registered) {
    const std::wstring path = folder.file(L"MIRSEL.XML");
    struct unkeepable {
        const char* label;
        std::string caption;
        std::wstring first;  // the name of the target the ANSI caller could not keep
    } cases[] = {
        {"character outside the code page", "A", L"dic\u00E9"},
    };
    for (const unkeepable& c : cases) {
        SCOPED_TRACE(c.label);
        velm::test::write_file(
            path, setting_xml(c.caption, info_xml("34", target_xml(velm::narrow(c.first, velm::cp_utf8), "", true) +
                                                            target_xml("dic02", "", true))));
        const ravisk_result_a r = mirsel.add_ansi(velm::narrow(path, velm::cp_shift_jis), 34);
        EXPECT_EQ(r.succeeded, 1);
        const std::string ansi = association_of(r);
        EXPECT_TRUE(ansi.ends_with(":34:false:dic02::true")) << ansi;
        EXPECT_EQ(velm::test::subkey_names(HKEY_LOCAL_MACHINE, info_key),
                  std::vector<std::wstring>{L"dic02"});
        mirsel.remove_ansi(ansi);
        EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, target_key(L"dic02")));

        // A wide caller keeps the text whole, and gets the first target.
        const ravisk_result_w w = mirsel.add(path, 34);
        const std::wstring wide = mirsel_test::association_of(w);
        EXPECT_TRUE(wide.ends_with(L":34:false:" + c.first + L"::true"));
        mirsel.remove(wide);
        EXPECT_TRUE(velm::test::subkey_names(HKEY_LOCAL_MACHINE, info_key).empty());
    }
}

// The record holds 256 bytes: a double-byte name leaves less room for the caption than in
// the wide form, and only the caption gives way.
TEST_F(ansi_form_test, the_caption_is_shortened_to_fit_in_bytes) {
    const std::wstring path = folder.file(L"MIRSEL.XML");
    const std::wstring name(20, L'字');
    const std::string target = target_xml(velm::narrow(name, velm::cp_utf8), "", true);
    velm::test::write_file(path, setting_xml(std::string(73, 'c'), info_xml("34", target)));
    // 10 + 40 + 6 bytes after the caption leave 200 for it: 66 encoded characters.
    std::string caption;
    for (int i = 0; i < 66; ++i) {
        caption += "%63";
    }
    const std::string tail = ":34:false:" + velm::narrow(name, velm::cp_shift_jis) + "::true";
    const ravisk_result_a r = mirsel.add_ansi(velm::narrow(path, velm::cp_shift_jis), 34);
    EXPECT_EQ(r.succeeded, 1);
    EXPECT_EQ(association_of(r), caption + tail);
    EXPECT_EQ(r.association_length, 254);
    mirsel.remove_ansi(association_of(r));
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, target_key(name)));

    // The wide form has the room for all of it.
    const ravisk_result_w w = mirsel.add(path, 34);
    EXPECT_EQ(mirsel_test::association_of(w).size(), 73u * 3 + 36);
}

TEST_F(ansi_form_test, failure_texts_are_shift_jis_with_byte_lengths) {
    velm::test::write_file(folder.file(L"BAD.XML"), "<broken");
    const std::string path = velm::narrow(folder.file(L"BAD.XML"), velm::cp_shift_jis);
    const ravisk_result_a r = mirsel.add_ansi(path, 34);
    EXPECT_EQ(r.succeeded, 0);
    EXPECT_EQ(r.error_code, 1);
    EXPECT_EQ(r.association_length, 0);
    // 設定ファイルのXML解析に失敗.
    const std::string expected =
        "\x90\xDD\x92\xE8\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xCC" "XML"
        "\x89\xF0\x90\xCD\x82\xC9\x8E\xB8\x94\x73.";
    EXPECT_EQ(message_of(r), expected);
    EXPECT_EQ(r.message_length, 28);

    const ravisk_result_a missing = mirsel.add_ansi(path + "x", 34);
    EXPECT_EQ(missing.error_code, 4);
    EXPECT_EQ(message_of(missing), velm::narrow(text_unknown, velm::cp_shift_jis));
    EXPECT_EQ(missing.message_length, 19);
}

TEST_F(ansi_form_test, path_ends_at_nul_within_the_given_length) {
    const std::wstring path = folder.file(L"MIRSEL.XML");
    velm::test::write_file(path, setting_xml("A", info_xml("34", target_xml("dic01", "", true))));
    const std::string ansi = velm::narrow(path, velm::cp_shift_jis);
    const std::string padded = ansi + std::string(1, '\0') + "junk";
    EXPECT_EQ(mirsel.add_a(padded.c_str(), static_cast<int>(padded.size()), 34).succeeded, 1);
    // A length short of the path names another file.
    EXPECT_EQ(mirsel.add_a(ansi.c_str(), static_cast<int>(ansi.size() - 1), 34).error_code, 4);
    EXPECT_EQ(mirsel.add_a(nullptr, 10, 34).error_code, 4);
    EXPECT_EQ(mirsel.add_w(nullptr, 10, 34).error_code, 4);
}

}  // namespace
}  // namespace mirsel_test
