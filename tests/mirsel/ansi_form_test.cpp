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
