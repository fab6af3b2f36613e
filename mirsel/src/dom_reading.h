// The few DOM reads the setting file needs. Each throws std::runtime_error when the
// document object model itself fails; absence is an empty optional.
#pragma once

#include "velm/unique_resource.h"

#include <ole2.h>
#include <msxml2.h>

#include <optional>
#include <string>
#include <vector>

namespace xml_access_library {

using element_ptr = velm::com_ptr<IXMLDOMElement>;

// The text of an attribute, or none when the element has no such attribute.
std::optional<std::wstring> attribute_text(IXMLDOMElement* element, const wchar_t* name);

// All elements of that name below the element, in document order.
std::vector<element_ptr> descendants_named(IXMLDOMElement* element, const wchar_t* name);

// The text content of the first child element of that name, or none.
std::optional<std::wstring> child_text(IXMLDOMElement* element, const wchar_t* name);

}  // namespace xml_access_library
