// Setting files that try to make the parser reach beyond the document.
#include "mirsel_test_support.h"

#include "velm/text.h"

namespace mirsel_test {
namespace {

class hostile_document_test : public update_registry_test {};

// Each document would register "dic01" if its declarations were honoured; refused, it is
// a malformed document.
TEST_F(hostile_document_test, documents_with_a_dtd_fail_as_malformed) {
    // A full version-34 description that would register dic01. Each case below reaches it only
    // through DOCTYPE machinery, so a parser that honoured any of it would write the target.
    const std::string targets = info_xml("34", target_xml("dic01", "", true));
    velm::test::write_file(folder.file(L"part.xml"), targets);
    // This DTD gives the root a default caption. In the third case the root has none of its own,
    // so honouring the DTD is the only way that document could become valid.
    velm::test::write_file(folder.file(L"defaults.dtd"),
                           "<!ATTLIST mirsel caption CDATA \"from the DTD\">");
    const std::string part_url = velm::narrow(L"file:///" + folder.file(L"part.xml"));
    const std::string dtd_url = velm::narrow(L"file:///" + folder.file(L"defaults.dtd"));
    const std::string body = "<mirsel caption=\"A\">";
    struct hostile {
        const char* label;
        std::string content;
    } cases[] = {
        {"internal entity",
         "<!DOCTYPE mirsel [<!ENTITY t '" + targets + "'>]>" + body + "&t;</mirsel>"},
        {"external entity",
         "<!DOCTYPE mirsel [<!ENTITY t SYSTEM \"" + part_url + "\">]>" + body + "&t;</mirsel>"},
        {"external DTD giving the caption",
         "<!DOCTYPE mirsel SYSTEM \"" + dtd_url + "\"><mirsel>" + targets + "</mirsel>"},
        {"entity expansion",
         "<?xml version=\"1.0\"?>\n<!-- c --><!DOCTYPE mirsel [<!ENTITY a 'xxxxxxxxxx'>"
         "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'><!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>"
         "<!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>]>"
         "<mirsel caption=\"&d;\">" + targets + "</mirsel>"},
        {"parameter entity",
         "<!DOCTYPE mirsel [<!ENTITY % p SYSTEM \"" + dtd_url + "\"> %p;]><mirsel>" + targets +
             "</mirsel>"},
    };
    // The entity-expansion case nests four tenfold entities (10, 100, 1000, then 10000 characters)
    // in the caption. Like the others, it must be refused outright, not expanded.
    for (const hostile& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case gives code 1 with the XML text, whatever else the document contains.
        expect_failure(register_content(c.content, 34), 1, text_xml);
        // Refusal happens before any write: not even the update service key is created.
        EXPECT_FALSE(velm::test::key_exists(HKEY_LOCAL_MACHINE, update_key));
    }
}

TEST_F(hostile_document_test, xml_declaration_comments_and_instructions_before_the_root_are_fine) {
    // A byte-order mark, a declaration ended by CRLF, a comment that holds the characters
    // "<!DOCTYPE", and a processing instruction may all come before the root. Only a real DOCTYPE
    // declaration is refused.
    const std::string content =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- <!DOCTYPE in a comment -->"
        "<?app data?>\n<mirsel caption=\"A\">" + info_xml("34", target_xml("dic01", "", true)) +
        "</mirsel>";
    EXPECT_EQ(association_of(register_content(content, 34)), L"%41:34:false:dic01::true");
}

}  // namespace
}  // namespace mirsel_test
