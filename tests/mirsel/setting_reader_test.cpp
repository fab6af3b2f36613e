// The setting-file reader on document content: what a document yields for a version.
#include "prolog_guard.h"
#include "ravisk_setup.h"
#include "update_registry.h"
#include "xml_access_utility.h"

#include "mirsel_test_support.h"

namespace xml_access_library {
namespace {

using mirsel_test::info_xml;
using mirsel_test::setting_xml;
using mirsel_test::target_xml;

// Builds one "name/module_id" string per record and adds "/cd" when create_and_delete is set, so a
// single vector comparison checks order, values and flag together; an empty module_id shows as
// "dic02//cd".
std::vector<std::wstring> names_of(const ravisk_setup& setup) {
    std::vector<std::wstring> names;
    for (const association_data& r : setup.records()) {
        names.push_back(r.name + L"/" + r.module_id + (r.create_and_delete ? L"/cd" : L""));
    }
    return names;
}

// prolog_is_plain accepts content only when nothing but leading bytes, an XML declaration,
// comments, processing instructions and whitespace stand before the root element. A DOCTYPE in
// either case, CDATA, an unclosed comment or instruction, content without an element, or text that
// does not start with markup is refused. A DOCTYPE written inside a comment does not count.
TEST(prolog_guard, only_declarations_comments_and_instructions_precede_the_root) {
    struct prolog {
        const char* content;
        bool plain;
    } cases[] = {
        {"<r/>", true},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- x --> <?p d?>\t<r/>", true},
        {"<!-- <!DOCTYPE r> --><r/>", true},
        {"<!DOCTYPE r><r/>", false},
        {"<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", false},
        {"<!-- c --><!doctype r><r/>", false},
        {"<![CDATA[x]]><r/>", false},
        {"<!-- never closed <r/>", false},
        {"<?never closed <r/>", false},
        {"+ADw-r/+AD4-", false},
        {"", false},
        {"   ", false},
        {"<", false},
    };
    for (const prolog& c : cases) {
        // Streaming the content into the message names the case that failed.
        EXPECT_EQ(prolog_is_plain(c.content), c.plain) << c.content;
    }
}

// Names are compared case-sensitively, so the second "dic01" (m2) is dropped while "Dic01" is
// kept. A target nested inside a/b, or an info inside an outer element, is still found.
TEST(setting_reader, duplicate_names_keep_the_first_in_document_order) {
    const std::string content = setting_xml(
        "A", "<outer>" +
                 info_xml("34", "<a><b>" + target_xml("dic01", "m1", false) + "</b></a>" +
                                    target_xml("dic02", "", true) + target_xml("dic01", "m2", true) +
                                    target_xml("Dic01", "m3", false)) +
                 "</outer>");
    // The second argument is the version whose ravisk_info is read, and it matches the info's
    // "34".
    ravisk_setup setup(content, 34);
    ASSERT_TRUE(setup.parse());
    EXPECT_EQ(names_of(setup),
              (std::vector<std::wstring>{L"dic01/m1", L"dic02//cd", L"Dic01/m3"}));
    // Every record carries the setting's caption and the version it was read for, and greater
    // stays false here.
    for (const association_data& r : setup.records()) {
        EXPECT_EQ(r.caption, L"A");
        EXPECT_EQ(r.velm_version, 34);
        EXPECT_FALSE(r.greater);
    }
}

// Values are taken verbatim. " sp " keeps its spaces. The comment inside module_id is skipped, so
// its text pieces join to "m1". " true" with a leading space is not true, so that record gets no
// "/cd". When name repeats, the first element wins, giving "x".
TEST(setting_reader, child_values_are_their_exact_text) {
    const std::string content = setting_xml(
        "A", info_xml("34", "<target><name> sp </name><module_id>m<!-- c -->1</module_id>"
                            "<create_and_delete> true</create_and_delete></target>"
                            "<target><name>x</name><name>second</name>"
                            "<create_and_delete>true</create_and_delete></target>"));
    ravisk_setup setup(content, 34);
    ASSERT_TRUE(setup.parse());
    EXPECT_EQ(names_of(setup), (std::vector<std::wstring>{L" sp /m1", L"x//cd"}));
}

// " +34", "34abc" and "034" all read as 34, so a leading space, a plus sign, trailing letters and
// leading zeros each still match, and each document gives its one target.
TEST(setting_reader, version_attribute_is_read_as_a_leading_decimal) {
    for (const char* version : {" +34", "34abc", "034"}) {
        ravisk_setup setup(setting_xml("A", info_xml(version, target_xml("d", "", true))), 34);
        ASSERT_TRUE(setup.parse());
        EXPECT_EQ(setup.records().size(), 1u) << version;
    }
    // An info without a version attribute is read as version 0, so it matches a setup asked for 0.
    ravisk_setup none(setting_xml("A", "<ravisk_info>" + target_xml("d", "", true) + "</ravisk_info>"), 0);
    ASSERT_TRUE(none.parse());
    EXPECT_EQ(none.records().size(), 1u);  // no attribute reads as 0
}

// The same caption, once in a document declared as Shift_JIS and once in UTF-8, must come out as
// the same wide text, so the encoding declaration is honoured.
TEST(setting_reader, shift_jis_and_utf8_documents_give_the_same_caption) {
    const std::string body = info_xml("34", target_xml("dic01", "", true));
    const std::string sjis = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r caption=\"\x8E\xAB\x8F\x91\">" +
                             body + "</r>";
    for (const std::string& content : {sjis, setting_xml("辞書", body)}) {
        if (content == sjis && mirsel_test::running_on_wine()) {
            continue;  // Wine's parser knows no Shift_JIS; Windows' parser does
        }
        ravisk_setup setup(content, 34);
        ASSERT_TRUE(setup.parse());
        ASSERT_EQ(setup.records().size(), 1u);
        EXPECT_EQ(setup.records()[0].caption, L"辞書");
    }
}

// max_content_bytes is an inclusive limit. Content of exactly that size loads and has a root,
// while one byte more makes the constructor throw std::runtime_error.
TEST(setting_reader, the_loader_refuses_oversized_content_before_parsing) {
    // A valid document one byte past the limit: only the size can refuse it.
    EXPECT_THROW(xml_access_utility(
                     mirsel_test::padded_setting("", xml_access_utility::max_content_bytes + 1)),
                 std::runtime_error);
    xml_access_utility loaded(mirsel_test::padded_setting("", xml_access_utility::max_content_bytes));
    EXPECT_NE(loaded.get_root_node(), nullptr);
}

// format_time_stamp writes year.month.day hour:minute without zero padding and drops seconds and
// milliseconds. SYSTEMTIME fields run year, month, weekday, day, hour, minute, second,
// milliseconds, so {2024,3,4,7,9,5,...} gives "2024.3.7 9:5" and the weekday 4 is not used.
TEST(time_stamp, written_without_leading_zeros) {
    struct stamp {
        SYSTEMTIME time;
        const wchar_t* text;
    } cases[] = {
        {{2024, 3, 4, 7, 9, 5, 0, 0}, L"2024.3.7 9:5"},
        {{2024, 12, 2, 31, 23, 59, 59, 999}, L"2024.12.31 23:59"},
        {{2025, 1, 3, 1, 0, 0, 0, 0}, L"2025.1.1 0:0"},
    };
    for (const stamp& c : cases) {
        EXPECT_EQ(format_time_stamp(c.time), c.text);
    }
}

}  // namespace
}  // namespace xml_access_library
