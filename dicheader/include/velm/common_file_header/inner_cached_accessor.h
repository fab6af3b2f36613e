// Remembers every header value once read, so a caller that asks for a field repeatedly
// touches the file once. A successful write updates the remembered value; a failed one
// forgets it, so the next read goes to the file.
#pragma once

#include "velm/common_file_header/inner_accessor.h"

#include <memory>
#include <optional>

namespace velm::common_file_header::inner_accessor {

class inner_cached_accessor : public inner_accessor_interface {
public:
    explicit inner_cached_accessor(std::unique_ptr<inner_accessor_interface> inner)
        : inner_(std::move(inner)) {}

    opt_text get_file_id() override;
    opt_text get_type_tag() override;
    opt_u8 get_type_code() override;
    opt_u8 get_byte_20() override;
    opt_bytes get_made_date() override;
    opt_u8 get_byte_31() override;
    opt_bytes get_area_key() override;
    opt_bytes get_unique_id() override;
    opt_text get_title() override;
    opt_text get_short_text() override;
    opt_text get_long_text() override;
    opt_u16 get_user_flag() override;
    opt_u16 get_sub_kind() override;
    opt_u16 get_type_version() override;
    opt_u16 get_feature_bits() override;
    opt_u16 get_word_858() override;
    opt_bytes get_bytes_820() override;
    opt_u16 get_word_776() override;

    access_result set_byte_20(std::uint8_t value) override;
    access_result set_title(const std::wstring& value) override;
    access_result set_short_text(const std::wstring& value) override;
    access_result set_long_text(const std::wstring& value) override;
    access_result set_sub_kind(std::uint16_t value) override;
    access_result set_feature_bits(std::uint16_t value) override;
    access_result set_word_858(std::uint16_t value) override;
    access_result set_bytes_820(const std::vector<std::uint8_t>& value) override;
    access_result set_word_776(std::uint16_t value) override;

    access_result initialise_header() override;
    access_result rewrite_header() override;
    access_result check(std::uint32_t check_bit) override;
    std::int32_t kind() override;
    bool is_writable() override;

private:
    // Each entry: not known (empty), or known with the getter's answer (itself optional).
    struct cache_record {
        std::optional<opt_text> file_id, type_tag, title, short_text, long_text;
        std::optional<opt_u8> type_code, byte_20, byte_31;
        std::optional<opt_bytes> made_date, area_key, unique_id, bytes_820;
        std::optional<opt_u16> user_flag, sub_kind, type_version, feature_bits, word_858, word_776;
    };

    std::unique_ptr<inner_accessor_interface> inner_;
    cache_record cache_;
};

}  // namespace velm::common_file_header::inner_accessor
