// One loaded setting document: COM on the calling thread, the platform's DOM document and
// its root element, for as long as the object lives.
#pragma once

#include "velm/unique_resource.h"

#include <ole2.h>
#include <msxml2.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace xml_access_library {

class xml_access_utility {
public:
    // Beyond this a setting file is not a setting file; nothing that large is parsed.
    static constexpr std::size_t max_content_bytes = 10 * 1024 * 1024;

    // Loads the document from the content bytes. Throws std::runtime_error when the
    // content is too large or refused, COM or the document cannot be set up, or the
    // content is not a well-formed document.
    explicit xml_access_utility(std::string_view content);
    xml_access_utility(const xml_access_utility&) = delete;
    xml_access_utility& operator=(const xml_access_utility&) = delete;

    // The document element; throws std::runtime_error when the document has none.
    IXMLDOMElement* get_root_node() const;

    // What the parser said about a failed load; kept for a debugger, never reported.
    long error_line() const { return error_line_; }
    const std::wstring& error_reason() const { return error_reason_; }

private:
    void create_document();
    void load(std::string_view content);
    void collect_parse_error();

    // Declared first so that COM is uninitialised only after the document is released.
    velm::com_apartment apartment_;
    velm::com_ptr<IXMLDOMDocument> document_;
    velm::com_ptr<IXMLDOMElement> root_;
    long error_line_ = 0;
    std::wstring error_reason_;
};

}  // namespace xml_access_library
