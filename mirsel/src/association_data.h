// One online-update registration, and the single line of text that names it between
// registration, the caller who keeps it and the later removal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xml_access_library {

struct association_data {
    std::wstring caption;            // the product's display name
    std::int32_t velm_version = 0;   // the registering caller's version, not the file's
    bool greater = false;
    std::wstring name;               // the update target, 1 to 20 characters
    bool create_and_delete = false;  // the registration owns the whole target key
    std::wstring module_id;          // 0 to 16 characters

    bool operator==(const association_data&) const = default;
};

// caption:version:greater:name:module_id:create_and_delete, with the caption
// percent-encoded in the ANSI code page so that the text is pure ASCII there.
std::wstring make_association_text(const association_data& record);

// The caption as the text carries it: percent-encoded, at most limit characters long. A
// caption that does not fit is cut after its last whole character that does, so what is
// kept still decodes to the caption's beginning.
std::string encode_caption(std::wstring_view caption, std::size_t limit);

// Everything after the caption, from the separator that ends it.
std::wstring association_tail(const association_data& record);

// The record an association text names. Throws std::runtime_error when the text has fewer
// than six fields.
association_data make_association_data(std::wstring_view text);

// Whether the text leads removal back to exactly the keys the record writes. A name or
// module id holding the field separator would not.
bool association_text_names(const association_data& record, std::wstring_view text);

// Decimal reading as the setting file and the association text use it: leading white space
// and a sign are accepted, reading stops at the first non-digit, no digits read as 0, and
// values beyond the 32-bit range are held at its ends.
std::int32_t read_decimal(std::string_view text);

// The caption's two codings, exposed for their own tests.
std::string percent_encode(std::string_view bytes);
std::string percent_decode(std::string_view text);

}  // namespace xml_access_library
