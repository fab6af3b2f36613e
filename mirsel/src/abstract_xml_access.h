// Base of the setting-file readers: owns the loaded document and, once parsed, the
// association records it yields.
#pragma once

#include "association_data.h"
#include "xml_access_utility.h"

#include <memory>
#include <vector>

namespace xml_access_library {

class abstract_xml_access {
public:
    abstract_xml_access() = default;
    abstract_xml_access(const abstract_xml_access&) = delete;
    abstract_xml_access& operator=(const abstract_xml_access&) = delete;
    virtual ~abstract_xml_access() = default;

    // True with the records filled in, false when the document cannot be read.
    virtual bool parse() = 0;

    const std::vector<association_data>& records() const { return records_; }

protected:
    std::unique_ptr<xml_access_utility> document_;
    std::vector<association_data> records_;
};

}  // namespace xml_access_library
