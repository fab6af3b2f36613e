// The per-kind header accessor: one getter or setter per header field, the header checks,
// and initialisation. Every getter is empty when its field cannot be read or converted;
// every setter and check answers with an access_result. Nothing is thrown.
#pragma once

#include "velm/common_file_header/access_result.h"
#include "velm/common_file_header/file_accessor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velm::common_file_header {

using opt_text = std::optional<std::wstring>;
using opt_u8 = std::optional<std::uint8_t>;
using opt_u16 = std::optional<std::uint16_t>;
using opt_bytes = std::optional<std::vector<std::uint8_t>>;

// Kind bits and check bits.
enum : std::uint32_t {
    kind_user_dic = 1,
    kind_system_common_dic = 2,
    kind_system_version_dic = 4,
    kind_system_common_dar = 8,
    kind_legacy_user_dar = 16,
    kind_legacy_system_dar = 32,
};
enum : std::uint32_t {
    check_bit_file_id = 1,
    check_bit_type_tag = 2,
    check_bit_type_code = 4,
    check_bit_unique_id = 8,
    check_bit_user_flag = 16,
    check_bit_sub_kind = 32,
    check_bit_type_version = 64,
};

class inner_accessor_interface {
public:
    inner_accessor_interface() = default;
    inner_accessor_interface(const inner_accessor_interface&) = delete;
    inner_accessor_interface& operator=(const inner_accessor_interface&) = delete;
    virtual ~inner_accessor_interface() = default;

    virtual opt_text get_file_id() = 0;
    virtual opt_text get_type_tag() = 0;
    virtual opt_u8 get_type_code() = 0;
    virtual opt_u8 get_byte_20() = 0;
    virtual opt_bytes get_made_date() = 0;
    virtual opt_u8 get_byte_31() = 0;
    virtual opt_bytes get_area_key() = 0;
    virtual opt_bytes get_unique_id() = 0;
    virtual opt_text get_title() = 0;
    virtual opt_text get_short_text() = 0;
    virtual opt_text get_long_text() = 0;
    virtual opt_u16 get_user_flag() = 0;
    virtual opt_u16 get_sub_kind() = 0;
    virtual opt_u16 get_type_version() = 0;
    virtual opt_u16 get_feature_bits() = 0;
    virtual opt_u16 get_word_858() = 0;
    virtual opt_bytes get_bytes_820() = 0;
    virtual opt_u16 get_word_776() = 0;

    virtual access_result set_byte_20(std::uint8_t value) = 0;
    virtual access_result set_title(const std::wstring& value) = 0;
    virtual access_result set_short_text(const std::wstring& value) = 0;
    virtual access_result set_long_text(const std::wstring& value) = 0;
    virtual access_result set_sub_kind(std::uint16_t value) = 0;
    virtual access_result set_feature_bits(std::uint16_t value) = 0;
    virtual access_result set_word_858(std::uint16_t value) = 0;
    virtual access_result set_bytes_820(const std::vector<std::uint8_t>& value) = 0;
    virtual access_result set_word_776(std::uint16_t value) = 0;

    // Writes a fresh header of this kind; title and texts stay as they are.
    virtual access_result initialise_header() = 0;
    // Reads the whole header and writes it back unchanged.
    virtual access_result rewrite_header() = 0;
    // Runs one check; bit 0 passes, a bit without a check fails with code 5.
    virtual access_result check(std::uint32_t check_bit) = 0;
    virtual std::int32_t kind() = 0;
    // Never throws: false when the file cannot be opened for writing.
    virtual bool is_writable() = 0;
};

namespace inner_accessor {

// One instance per header kind; Table is one of the types of tables.h. Several accessors
// may share one open file.
template <typename Table>
class inner_accessor_base : public inner_accessor_interface {
public:
    explicit inner_accessor_base(std::shared_ptr<file_accessor> file) : file_(std::move(file)) {}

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
    virtual access_result check_file_id();
    virtual access_result check_type_tag();
    virtual access_result check_type_code();
    virtual access_result check_unique_id();
    virtual access_result check_user_flag();
    virtual access_result check_sub_kind();
    virtual access_result check_type_version();

    // The 16-bit fields 812..859, through the area key for the DIC kinds.
    opt_u16 get_word(std::uint32_t offset);
    access_result set_word(std::uint32_t offset, std::uint16_t value);

    std::shared_ptr<file_accessor> file_;
};

}  // namespace inner_accessor

// The accessor of a kind bit over an open file; none for a bit that names no kind.
std::unique_ptr<inner_accessor_interface> make_kind_accessor(std::uint32_t kind_bit,
                                                             std::shared_ptr<file_accessor> file);

// Runs the checks of the mask in ascending bit order and stops at the first failure.
bool run_check_mask(inner_accessor_interface& accessor, std::uint32_t check_mask);

// The accessor of the lowest kind bit of kind_mask whose checks all pass; none otherwise.
std::unique_ptr<inner_accessor_interface> recognise_kind(const std::shared_ptr<file_accessor>& file,
                                                         std::uint32_t kind_mask,
                                                         std::uint32_t check_mask);

}  // namespace velm::common_file_header
