/*
 * Presents the header fields as higher-level values on top of the inner accessor held in inner_.
 * Most getters and setters pass straight through. A few decode their field: the made date from
 * binary-coded decimal, the type code into a relation chosen by the derived class's
 * compare_type_code, and word 858 into a flag.
 */
#include "velm/common_file_header/common_accessor.h"

#include "velm/text.h"

#include <typeinfo>

namespace velm::common_file_header {
namespace {

// Each byte holds two decimal digits, so 0x25 gives 2*10+5 = 25.
std::int32_t from_bcd(std::uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); }

}  // namespace

std::optional<std::int32_t> common_accessor_base::get_type_code_relation() {
    const opt_u8 code = inner_->get_type_code();
    if (!code) {
        return std::nullopt;
    }
    return compare_type_code(*code);
}

opt_u8 common_accessor_base::get_byte_20() { return inner_->get_byte_20(); }

std::optional<made_date> common_accessor_base::get_made_date() {
    const opt_bytes bytes = inner_->get_made_date();
    // Anything but exactly three bytes gives no date.
    if (!bytes || bytes->size() != 3) {
        return std::nullopt;
    }
    return made_date{from_bcd((*bytes)[0]), from_bcd((*bytes)[1]), from_bcd((*bytes)[2])};
}

opt_text common_accessor_base::get_title() { return inner_->get_title(); }

std::optional<std::string> common_accessor_base::get_title_sjis() {
    const opt_text title = get_title();
    if (!title) {
        return std::nullopt;
    }
    std::string bytes = narrow(*title, cp_shift_jis);
    if (bytes.empty()) {
        throw std::bad_cast();
    }
    return bytes;
}

opt_text common_accessor_base::get_short_text() { return inner_->get_short_text(); }
opt_text common_accessor_base::get_long_text() { return inner_->get_long_text(); }

opt_bool common_accessor_base::get_word_858_set() {
    const opt_u16 word = inner_->get_word_858();
    // Any non-zero word counts as set.
    return word ? opt_bool(*word != 0) : std::nullopt;
}

access_result common_accessor_base::set_title(const std::wstring& title) {
    return inner_->set_title(title);
}

access_result common_accessor_base::set_title_sjis(const std::string& title) {
    // A conversion that yields nothing is reported as bad_encoding, whereas get_title_sjis throws
    // bad_cast in the matching case.
    const std::wstring text = widen(title, cp_shift_jis);
    if (text.empty()) {
        return access_result::failure(access_result::bad_encoding);
    }
    return set_title(text);
}

access_result common_accessor_base::set_short_text(const std::wstring& text) {
    return inner_->set_short_text(text);
}
access_result common_accessor_base::set_long_text(const std::wstring& text) {
    return inner_->set_long_text(text);
}
// Always writes 1, so get_word_858_set then answers true.
access_result common_accessor_base::set_word_858() { return inner_->set_word_858(1); }

inner_accessor_interface& common_accessor_base::get_inner_accessor() { return *inner_; }

}  // namespace velm::common_file_header
