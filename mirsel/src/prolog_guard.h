// A check on the raw bytes of a setting file before the XML parser sees them.
#pragma once

#include <string_view>

namespace xml_access_library {

// True when everything before the root element is white space, an XML declaration,
// processing instructions and comments, optionally after a UTF-8 byte-order mark.
//
// A setting file comes from outside. The parser is told to refuse document type
// declarations, but some parsers accept the setting and still read them, and a DTD is
// what lets a document pull in other files or expand entities without bound. No valid
// setting file needs one, so a document type declaration (or anything else the parser
// would have to interpret before the root) is refused here already.
bool prolog_is_plain(std::string_view content);

}  // namespace xml_access_library
