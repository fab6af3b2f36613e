#include "prolog_guard.h"

namespace xml_access_library {
namespace {

bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Skips past the terminator; false when the construct never ends.
bool skip_past(std::string_view content, std::size_t& at, std::string_view terminator) {
    const std::size_t end = content.find(terminator, at);
    if (end == std::string_view::npos) {
        return false;
    }
    at = end + terminator.size();
    return true;
}

}  // namespace

bool prolog_is_plain(std::string_view content) {
    std::size_t at = 0;
    if (content.starts_with("\xEF\xBB\xBF")) {
        at = 3;
    }
    for (;;) {
        while (at < content.size() && is_xml_space(content[at])) {
            ++at;
        }
        const std::string_view rest = content.substr(at);
        if (rest.starts_with("<?")) {
            if (!skip_past(content, at, "?>")) {
                return false;
            }
        } else if (rest.starts_with("<!--")) {
            at += 4;
            if (!skip_past(content, at, "-->")) {
                return false;
            }
        } else {
            // The root's start tag; "<!" here is a document type or some other declaration.
            return rest.size() >= 2 && rest[0] == '<' && rest[1] != '!';
        }
    }
}

}  // namespace xml_access_library
