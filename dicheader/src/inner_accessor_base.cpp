/*
 * Reads and writes each field of the 1024-byte common header for one dictionary kind, chosen by
 * the Table template argument. Table supplies the kind number, the values that initialise_header
 * writes and the tests the checks use. Each field goes through get_field or set_field with an
 * attacher for its encoding and a proxy for its storage: plain bytes, the keyed area for the words
 * of DIC-family kinds, or the scrambled area for the two UTF-16 texts. initialise_header writes a
 * fresh header field by field, rewrite_header puts the current bytes back unchanged, and check
 * runs one named test through check_value.
 */
#include "velm/common_file_header/inner_accessor.h"

#include "velm/common_file_header/attachers.h"
#include "velm/common_file_header/field_access.h"
#include "velm/common_file_header/proxies.h"
#include "velm/common_file_header/tables.h"

namespace velm::common_file_header::inner_accessor {
namespace {

using plain = data_access_proxy;
using keyed = velmdic_password_protected_area_access_proxy;
using scrambled = velmdic_string_scramble_proxy;

// Field offsets and sizes of the common header.
constexpr std::uint32_t file_id_at = 0, type_tag_at = 8, tag_size = 8;
// Fields lie in offset order: type code at 19, byte 20, the made date at 21..23, then byte 31 and
// the area key at 32..39.
constexpr std::uint32_t type_code_at = 19, byte_20_at = 20, made_at = 21, made_size = 3;
constexpr std::uint32_t byte_31_at = 31, area_key_at = 32, area_key_size = 8;
constexpr std::uint32_t unique_id_at = 60, unique_id_size = 4;
// Title 64..127, short text 128..255 and long text 256..767 follow each other without gaps.
constexpr std::uint32_t title_at = 64, title_size = 64;
constexpr std::uint32_t short_text_at = 128, short_text_size = 128;
constexpr std::uint32_t long_text_at = 256, long_text_size = 512;
// These words lie beyond the texts, from 776 up to word 858 at 858..859, all inside header_size.
constexpr std::uint32_t word_776_at = 776, user_flag_at = 812, sub_kind_at = 814;
constexpr std::uint32_t type_version_at = 816, feature_bits_at = 818;
constexpr std::uint32_t bytes_820_at = 820, bytes_820_size = 4, word_858_at = 858;
// rewrite_header reads and writes this many bytes from offset 0.
constexpr std::uint32_t header_size = 1024;

// A field that cannot be read gives io_error, and one that reads but fails the test gives
// unexpected_value, so callers can tell an unreadable file from a wrong value.
template <typename T, typename Accepts>
access_result check_value(const std::optional<T>& value, Accepts accepts) {
    if (!value) {
        return access_result::failure(access_result::io_error);
    }
    return accepts(*value) ? access_result::success()
                           : access_result::failure(access_result::unexpected_value);
}

}  // namespace

#define VELM_INNER template <typename Table>

VELM_INNER opt_u16 inner_accessor_base<Table>::get_word(std::uint32_t offset) {
    // DIC-family tables keep their 16-bit words in the keyed area, and other kinds store them
    // plain. set_word chooses the same way, so a word is read back the way it was written.
    if constexpr (Table::dic_family) {
        return get_field<unsigned_2byte_attacher, keyed>(*file_, offset, 2);
    } else {
        return get_field<unsigned_2byte_attacher, plain>(*file_, offset, 2);
    }
}

VELM_INNER access_result inner_accessor_base<Table>::set_word(std::uint32_t offset,
                                                              std::uint16_t value) {
    if constexpr (Table::dic_family) {
        return set_field<unsigned_2byte_attacher, keyed>(*file_, offset, 2, value);
    } else {
        return set_field<unsigned_2byte_attacher, plain>(*file_, offset, 2, value);
    }
}

// --- getters ---

VELM_INNER opt_text inner_accessor_base<Table>::get_file_id() {
    // Both tags are 8-byte Shift-JIS fields, read back up to the first NUL.
    return get_field<sjis_attacher, plain>(*file_, file_id_at, tag_size);
}
VELM_INNER opt_text inner_accessor_base<Table>::get_type_tag() {
    return get_field<sjis_attacher, plain>(*file_, type_tag_at, tag_size);
}
VELM_INNER opt_u8 inner_accessor_base<Table>::get_type_code() {
    return get_field<unsigned_1byte_attacher, plain>(*file_, type_code_at, 1);
}
VELM_INNER opt_u8 inner_accessor_base<Table>::get_byte_20() {
    return get_field<unsigned_1byte_attacher, plain>(*file_, byte_20_at, 1);
}
VELM_INNER opt_bytes inner_accessor_base<Table>::get_made_date() {
    // Three raw bytes, which common_accessor_base decodes as binary-coded decimal.
    return get_field<unsigned_binary_attacher, plain>(*file_, made_at, made_size);
}
VELM_INNER opt_u8 inner_accessor_base<Table>::get_byte_31() {
    return get_field<unsigned_1byte_attacher, plain>(*file_, byte_31_at, 1);
}
VELM_INNER opt_bytes inner_accessor_base<Table>::get_area_key() {
    return get_field<unsigned_binary_attacher, plain>(*file_, area_key_at, area_key_size);
}
VELM_INNER opt_bytes inner_accessor_base<Table>::get_unique_id() {
    return get_field<unsigned_binary_attacher, plain>(*file_, unique_id_at, unique_id_size);
}
VELM_INNER opt_text inner_accessor_base<Table>::get_title() {
    return get_field<sjis_attacher, plain>(*file_, title_at, title_size);
}
VELM_INNER opt_text inner_accessor_base<Table>::get_short_text() {
    if constexpr (Table::without_short_text) {
        return std::wstring();  // these kinds have no short text, whatever the bytes hold
    } else {
        // Read through the scramble proxy as UTF-16, high byte first, ending at the first zero
        // unit.
        return get_field<utf16_attacher, scrambled>(*file_, short_text_at, short_text_size);
    }
}
VELM_INNER opt_text inner_accessor_base<Table>::get_long_text() {
    return get_field<utf16_attacher, scrambled>(*file_, long_text_at, long_text_size);
}
// These words go through get_word, so they follow the table's choice between keyed and plain
// storage.
VELM_INNER opt_u16 inner_accessor_base<Table>::get_user_flag() { return get_word(user_flag_at); }
VELM_INNER opt_u16 inner_accessor_base<Table>::get_sub_kind() { return get_word(sub_kind_at); }
VELM_INNER opt_u16 inner_accessor_base<Table>::get_type_version() {
    return get_word(type_version_at);
}
VELM_INNER opt_u16 inner_accessor_base<Table>::get_feature_bits() {
    return get_word(feature_bits_at);
}
VELM_INNER opt_u16 inner_accessor_base<Table>::get_word_858() { return get_word(word_858_at); }
VELM_INNER opt_bytes inner_accessor_base<Table>::get_bytes_820() {
    // Four raw bytes, read plain.
    return get_field<unsigned_binary_attacher, plain>(*file_, bytes_820_at, bytes_820_size);
}
VELM_INNER opt_u16 inner_accessor_base<Table>::get_word_776() {
    // Inside the protected area, but stored plain for every kind.
    return get_field<unsigned_2byte_attacher, plain>(*file_, word_776_at, 2);
}

// --- setters ---

VELM_INNER access_result inner_accessor_base<Table>::set_byte_20(std::uint8_t value) {
    return set_field<unsigned_1byte_attacher, plain>(*file_, byte_20_at, 1, value);
}
VELM_INNER access_result inner_accessor_base<Table>::set_title(const std::wstring& value) {
    // Stored as Shift-JIS in 64 bytes. sjis_attacher refuses a title that does not convert back
    // unchanged, and a title of more than 64 bytes does not fit the field.
    return set_field<sjis_attacher, plain>(*file_, title_at, title_size, value);
}
VELM_INNER access_result inner_accessor_base<Table>::set_short_text(const std::wstring& value) {
    if constexpr (Table::without_short_text) {
        // Succeeds without writing, so the bytes at 128..255 stay as they were.
        return access_result::success();
    } else {
        return set_field<utf16_attacher, scrambled>(*file_, short_text_at, short_text_size, value);
    }
}
VELM_INNER access_result inner_accessor_base<Table>::set_long_text(const std::wstring& value) {
    // utf16_attacher::from_value checks the surrogates and variation selectors before it fills its
    // buffer.
    return set_field<utf16_attacher, scrambled>(*file_, long_text_at, long_text_size, value);
}
VELM_INNER access_result inner_accessor_base<Table>::set_sub_kind(std::uint16_t value) {
    return set_word(sub_kind_at, value);
}
VELM_INNER access_result inner_accessor_base<Table>::set_feature_bits(std::uint16_t value) {
    return set_word(feature_bits_at, value);
}
VELM_INNER access_result inner_accessor_base<Table>::set_word_858(std::uint16_t value) {
    return set_word(word_858_at, value);
}
VELM_INNER access_result inner_accessor_base<Table>::set_bytes_820(
    const std::vector<std::uint8_t>& value) {
    // A shorter vector is padded with zeros up to the four bytes when written.
    return set_field<unsigned_binary_attacher, plain>(*file_, bytes_820_at, bytes_820_size, value);
}
VELM_INNER access_result inner_accessor_base<Table>::set_word_776(std::uint16_t value) {
    // Written plain for every kind, matching get_word_776.
    return set_field<unsigned_2byte_attacher, plain>(*file_, word_776_at, 2, value);
}

// --- whole header ---

VELM_INNER access_result inner_accessor_base<Table>::initialise_header() {
    data_accessor& f = *file_;
    // Either value may be absent; the matching field is then skipped and keeps its old bytes.
    const auto date = table::ov_common::file_maked_yymmdd().value();
    const auto unique_id = table::ov_common::common_header_unique_id().value();
    // In this order, stopping at the first write that fails. The area key is zeroed before
    // the words behind it are written, so they are stored plain. Title and texts stay.
    access_result result;
    // Runs a write only while nothing has failed, so result ends as the first failure or as the
    // result of the last write.
    const auto then = [&result](auto write) {
        if (!result.failed) {
            result = write();
        }
    };
    // The file id and type tag are written as Shift-JIS text padded with zeros to 8 bytes.
    then([&] { return set_field<sjis_attacher, plain>(f, file_id_at, tag_size, L"DIC"); });
    then([&] {
        return set_field<sjis_attacher, plain>(f, type_tag_at, tag_size,
                                               std::wstring(Table::tag_written));
    });
    then([&] { return set_field<unsigned_1byte_attacher, plain>(f, type_code_at, 1, Table::code_written); });
    then([&] { return set_byte_20(1); });
    if (date) {
        then([&] { return set_field<unsigned_binary_attacher, plain>(f, made_at, made_size, *date); });
    }
    then([&] { return set_field<unsigned_1byte_attacher, plain>(f, byte_31_at, 1, 1); });
    then([&] {
        return set_field<unsigned_binary_attacher, plain>(
            f, area_key_at, area_key_size, std::vector<std::uint8_t>(area_key_size, 0));
    });
    if (unique_id) {
        then([&] {
            return set_field<unsigned_binary_attacher, plain>(f, unique_id_at, unique_id_size,
                                                              *unique_id);
        });
    }
    then([&] { return set_word(user_flag_at, Table::user_flag); });
    // Tables without a sub kind leave that word untouched.
    if constexpr (Table::sub_kind_written.has_value()) {
        then([&] { return set_word(sub_kind_at, *Table::sub_kind_written); });
    }
    then([&] { return set_word(type_version_at, Table::version_written); });
    // Word 858 is cleared here; common_accessor_base::set_word_858 later sets it to 1.
    then([&] { return set_word_858(0); });
    then([&] { return set_bytes_820(std::vector<std::uint8_t>(bytes_820_size, 0)); });
    then([&] { return set_word_776(0); });
    return result;
}

VELM_INNER access_result inner_accessor_base<Table>::rewrite_header() {
    // The header is read and written back byte for byte. No field changes, but the call fails when
    // the file cannot be read or written.
    const opt_bytes header = get_field<unsigned_binary_attacher, plain>(*file_, 0, header_size);
    if (!header) {
        return access_result::failure(access_result::io_error);
    }
    return set_field<unsigned_binary_attacher, plain>(*file_, 0, header_size, *header);
}

VELM_INNER access_result inner_accessor_base<Table>::check(std::uint32_t check_bit) {
    switch (check_bit) {
    // Zero asks for no check and always succeeds. Any value other than the listed constants gives
    // other_error.
    case 0: return access_result::success();
    case check_bit_file_id: return check_file_id();
    case check_bit_type_tag: return check_type_tag();
    case check_bit_type_code: return check_type_code();
    case check_bit_unique_id: return check_unique_id();
    case check_bit_user_flag: return check_user_flag();
    case check_bit_sub_kind: return check_sub_kind();
    case check_bit_type_version: return check_type_version();
    default: return access_result::failure(access_result::other_error);
    }
}

// The table's kind number; dic_access::compare_type_code uses it to pick the expected type code.
VELM_INNER std::int32_t inner_accessor_base<Table>::kind() { return Table::kind; }

// A query with a plain answer: opening the test stream can run out of memory, and that
// means "not writable" rather than an exception in the caller's capability check.
VELM_INNER bool inner_accessor_base<Table>::is_writable() {
    try {
        bool can_read = false;
        bool can_write = false;
        // Only can_write decides the answer; can_read is filled in but not used.
        return file_->query_access(can_read, can_write) && can_write;
    } catch (...) {
        return false;
    }
}

// --- checks ---

VELM_INNER access_result inner_accessor_base<Table>::check_file_id() {
    // Exact match after the cut at the first NUL, so any other content fails.
    return check_value(get_file_id(), [](const std::wstring& v) { return v == L"DIC"; });
}
VELM_INNER access_result inner_accessor_base<Table>::check_type_tag() {
    return check_value(get_type_tag(), [](const std::wstring& v) { return Table::tag_accepted(v); });
}
VELM_INNER access_result inner_accessor_base<Table>::check_type_code() {
    return check_value(get_type_code(), [](std::uint8_t v) { return Table::code_accepted(v); });
}
VELM_INNER access_result inner_accessor_base<Table>::check_unique_id() {
    // When no expected id is available, every header fails this check.
    const auto expected = table::ov_common::common_header_unique_id().value();
    return check_value(get_unique_id(),
                       [&](const std::vector<std::uint8_t>& v) { return expected && v == *expected; });
}
VELM_INNER access_result inner_accessor_base<Table>::check_user_flag() {
    // Must equal the value that initialise_header writes for this table.
    return check_value(get_user_flag(), [](std::uint16_t v) { return v == Table::user_flag; });
}
VELM_INNER access_result inner_accessor_base<Table>::check_sub_kind() {
    return check_value(get_sub_kind(), [](std::uint16_t v) { return Table::sub_kind_accepted(v); });
}
VELM_INNER access_result inner_accessor_base<Table>::check_type_version() {
    return check_value(get_type_version(),
                       [](std::uint16_t v) { return Table::version_accepted(v); });
}

#undef VELM_INNER

// The template is built only for these six tables, so a new kind needs its own line here.
template class inner_accessor_base<table::user_dic>;
template class inner_accessor_base<table::system_common_dic>;
template class inner_accessor_base<table::system_version_dic>;
template class inner_accessor_base<table::system_common_dar>;
template class inner_accessor_base<table::legacy_user_dar>;
template class inner_accessor_base<table::legacy_system_dar>;

}  // namespace velm::common_file_header::inner_accessor
