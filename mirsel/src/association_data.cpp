/*
 * Builds and reads the one-line association text that names a registration. make_association_text
 * joins a percent-encoded caption to association_tail's colon-separated fields.
 * make_association_data splits such a text back into a record, and association_text_names checks
 * that this round trip keeps the fields that identify the keys.
 */
#include "association_data.h"

#include "velm/text.h"

#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

namespace xml_access_library {
namespace {

constexpr wchar_t field_separator = L':';
constexpr std::size_t field_count = 6;

std::wstring flag_text(bool flag) { return flag ? L"true" : L"false"; }

// Empty fields are kept: "a::b" gives three fields with an empty middle one, and an empty text
// gives one empty field. The views point into the caller's text.
std::vector<std::wstring_view> split_fields(std::wstring_view text) {
    std::vector<std::wstring_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(field_separator, start);
        fields.push_back(text.substr(start, end == std::wstring_view::npos ? end : end - start));
        if (end == std::wstring_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

// A surrogate pair is one character.
std::size_t character_length(std::wstring_view text, std::size_t at) {
    // Only a high surrogate directly followed by a low one counts as two units; a lone surrogate
    // is one.
    const bool pair = at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF &&
                      text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
    return pair ? 2 : 1;
}

// Two characters read as one hexadecimal number with the C library's own tolerance (white
// space, a sign); none unless the conversion takes both characters.
bool read_hex_pair(char first, char second, long& value) {
    const char pair[3] = {first, second, '\0'};
    char* end = nullptr;
    value = std::strtol(pair, &end, 16);
    // " 5" reads 5 and passes because strtol skips the space; "5z" stops after one character and
    // fails.
    return end == pair + 2;
}

}  // namespace

std::int32_t read_decimal(std::string_view text) {
    const std::string terminated(text);
    // strtoll already saturates at the 64-bit ends; the clamps below then hold "3000000000", for
    // example, at 2147483647.
    const long long value = std::strtoll(terminated.c_str(), nullptr, 10);
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

std::string percent_encode(std::string_view bytes) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Letters and digits are encoded too. Only these three bytes pass unchanged, a space
        // becomes '+', and any other byte, such as 0x41, becomes "%41".
        if (c == '.' || c == '_' || c == '-') {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        }
    }
    return out;
}

std::string percent_decode(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
            ++i;
        } else if (c == '%' && text.size() - i >= 3) {
            long value = -1;
            // The range check rejects a sign that the hex read accepts: "%-1" reads -1 and is
            // copied back as its three characters.
            if (read_hex_pair(text[i + 1], text[i + 2], value) && value >= 0 && value <= 255) {
                out += static_cast<char>(value);
            } else {
                out.append(text.substr(i, 3));
            }
            i += 3;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string encode_caption(std::wstring_view caption, std::size_t limit) {
    // With limit 5, "AB" encodes to "%41%42", six characters. The loop below keeps "%41" and
    // stops, because adding "%42" would make six.
    std::string whole = percent_encode(velm::narrow(caption, velm::cp_ansi));
    if (whole.size() <= limit) {
        return whole;
    }
    // Character by character: a double-byte character is two encoded bytes, and a cut
    // between them would leave half a character at the end.
    std::string kept;
    for (std::size_t at = 0; at < caption.size();) {
        const std::size_t length = character_length(caption, at);
        const std::string one =
            percent_encode(velm::narrow(caption.substr(at, length), velm::cp_ansi));
        if (kept.size() + one.size() > limit) {
            break;
        }
        kept += one;
        at += length;
    }
    return kept;
}

std::wstring make_association_text(const association_data& record) {
    // npos as the limit keeps the whole caption. The encoded bytes are ASCII, so widening them one
    // by one keeps their values.
    const std::string caption = encode_caption(record.caption, std::string::npos);
    return std::wstring(caption.begin(), caption.end()) + association_tail(record);
}

std::wstring association_tail(const association_data& record) {
    std::wstring text(1, field_separator);
    text += std::to_wstring(record.velm_version);
    text += field_separator;
    text += flag_text(record.greater);
    text += field_separator;
    text += record.name;
    text += field_separator;
    text += record.module_id;
    text += field_separator;
    text += flag_text(record.create_and_delete);
    return text;
}

association_data make_association_data(std::wstring_view text) {
    const std::vector<std::wstring_view> fields = split_fields(text);
    // More than six fields do not throw. A name holding ':' therefore shifts the later fields
    // instead of failing.
    if (fields.size() < field_count) {
        throw std::runtime_error("ravisk_setup_utility::make_association_data() : fault.");
    }
    association_data record;
    // The caption was encoded from ANSI bytes; other characters a hand-made text may hold
    // go through the same code page so that they come back as they were.
    record.caption = velm::widen(percent_decode(velm::narrow(fields[0], velm::cp_ansi)),
                                 velm::cp_ansi);
    record.velm_version = read_decimal(velm::narrow(fields[1], velm::cp_utf8));
    record.greater = fields[2] == L"true";
    record.name = std::wstring(fields[3]);
    record.module_id = std::wstring(fields[4]);
    record.create_and_delete = fields[5] == L"true";
    return record;
}

bool association_text_names(const association_data& record, std::wstring_view text) {
    try {
        const association_data back = make_association_data(text);
        // Caption, version and greater are not compared, so a text with a shortened caption still
        // names the record. A text with too few fields answers false.
        return back.name == record.name && back.module_id == record.module_id &&
               back.create_and_delete == record.create_and_delete;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace xml_access_library
