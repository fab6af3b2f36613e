// Reader of the update setting file: picks the description for one VELM version and turns
// its targets into association records.
#pragma once

#include "abstract_xml_access.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace xml_access_library {

class ravisk_setup : public abstract_xml_access {
public:
    ravisk_setup(std::string_view content, std::int32_t velm_version);

    // False when the content is not a well-formed document or its root has no caption.
    // A document with no description for the version parses to an empty list.
    bool parse() override;

private:
    void parse_document();
    void add_targets(IXMLDOMElement* description, const std::wstring& caption, bool greater);

    std::string content_;
    std::int32_t velm_version_;
};

}  // namespace xml_access_library
