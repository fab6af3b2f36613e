// The caller's view of an open dictionary header: one class per header family, each
// answering the same questions by its own rules. Getters are empty when a value they
// need cannot be read; setters answer with an access_result.
#pragma once

#include "velm/common_file_header/inner_cached_accessor.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velm::common_file_header {

// A creation date as the header keeps it; year is the two-digit year.
struct made_date {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    bool operator==(const made_date&) const = default;
};

using opt_bool = std::optional<bool>;

class common_accessor_interface {
public:
    common_accessor_interface() = default;
    common_accessor_interface(const common_accessor_interface&) = delete;
    common_accessor_interface& operator=(const common_accessor_interface&) = delete;
    virtual ~common_accessor_interface() = default;

    // compare_type_code of the header's type code.
    virtual std::optional<std::int32_t> get_type_code_relation() = 0;
    virtual opt_u8 get_byte_20() = 0;
    virtual std::optional<made_date> get_made_date() = 0;
    virtual opt_text get_title() = 0;
    // The title in code page 932. Throws std::bad_cast when a present title has no such
    // form (an empty title included).
    virtual std::optional<std::string> get_title_sjis() = 0;
    virtual opt_text get_short_text() = 0;
    virtual opt_text get_long_text() = 0;
    // The capability queries. Their meaning belongs to the callers; each class answers
    // them by its own rules, named after their place in the interface.
    virtual opt_bool capability_8() = 0;
    virtual opt_bool capability_9() = 0;
    virtual opt_bool capability_10() = 0;
    virtual opt_bool capability_11() = 0;
    virtual opt_bool capability_12() = 0;
    virtual opt_bool capability_13() = 0;
    virtual opt_bool capability_14() = 0;
    virtual opt_bool capability_15() = 0;
    virtual opt_bool capability_16() = 0;
    virtual opt_bool capability_17() = 0;
    virtual opt_bool get_word_858_set() = 0;
    // DIC: 1 when word_776 is not 0, else 0; DAR: word_776 itself; legacy DAR: always 0.
    virtual opt_u16 get_word_776_info() = 0;
    virtual access_result set_title(const std::wstring& title) = 0;
    // From code page 932; code 1 when the bytes give no text (empty bytes included).
    virtual access_result set_title_sjis(const std::string& title) = 0;
    virtual access_result set_short_text(const std::wstring& text) = 0;
    virtual access_result set_long_text(const std::wstring& text) = 0;
    virtual access_result set_word_858() = 0;
    // The per-kind accessor underneath; it stays owned here.
    virtual inner_accessor_interface& get_inner_accessor() = 0;
    virtual void force() = 0;
};

class common_accessor_base : public common_accessor_interface {
public:
    common_accessor_base(std::unique_ptr<inner_accessor::inner_cached_accessor> inner,
                         std::wstring path)
        : inner_(std::move(inner)), path_(std::move(path)) {}

    std::optional<std::int32_t> get_type_code_relation() override;
    opt_u8 get_byte_20() override;
    std::optional<made_date> get_made_date() override;
    opt_text get_title() override;
    std::optional<std::string> get_title_sjis() override;
    opt_text get_short_text() override;
    opt_text get_long_text() override;
    opt_bool get_word_858_set() override;
    access_result set_title(const std::wstring& title) override;
    access_result set_title_sjis(const std::string& title) override;
    access_result set_short_text(const std::wstring& text) override;
    access_result set_long_text(const std::wstring& text) override;
    access_result set_word_858() override;
    inner_accessor_interface& get_inner_accessor() override;
    void force() override {}

    // 0 when the code is this class's expected code, 2 when greater, 1 when smaller.
    virtual std::int32_t compare_type_code(std::uint8_t code) = 0;

protected:
    inner_accessor::inner_cached_accessor& inner() { return *inner_; }
    const std::wstring& path() const { return path_; }

private:
    std::unique_ptr<inner_accessor::inner_cached_accessor> inner_;
    std::wstring path_;
};

namespace common_accessor {

class dic_access : public common_accessor_base {
public:
    using common_accessor_base::common_accessor_base;
    opt_bool capability_8() override;
    opt_bool capability_9() override;
    opt_bool capability_10() override { return std::nullopt; }
    opt_bool capability_11() override { return std::nullopt; }
    opt_bool capability_12() override { return std::nullopt; }
    opt_bool capability_13() override { return std::nullopt; }
    opt_bool capability_14() override { return std::nullopt; }
    opt_bool capability_15() override { return std::nullopt; }
    opt_bool capability_16() override { return std::nullopt; }
    opt_bool capability_17() override { return std::nullopt; }
    opt_u16 get_word_776_info() override;
    std::int32_t compare_type_code(std::uint8_t code) override;
};

class dar_access : public common_accessor_base {
public:
    using common_accessor_base::common_accessor_base;
    opt_bool capability_8() override { return false; }
    opt_bool capability_9() override { return true; }
    opt_bool capability_10() override { return false; }
    opt_bool capability_11() override;
    opt_bool capability_12() override { return false; }
    opt_bool capability_13() override { return capability_11(); }
    opt_bool capability_14() override;
    opt_bool capability_15() override;
    opt_bool capability_16() override;
    opt_bool capability_17() override;
    opt_u16 get_word_776_info() override { return get_word_776(); }
    void force() override { forced_ = true; }
    std::int32_t compare_type_code(std::uint8_t code) override;
    virtual opt_u16 get_feature_bits();
    virtual opt_u16 get_word_776();

private:
    opt_bool feature_clear(unsigned bit);
    bool forced_ = false;
};

class legacy_dar_access : public common_accessor_base {
public:
    using common_accessor_base::common_accessor_base;
    opt_bool capability_8() override;
    opt_bool capability_9() override;
    opt_bool capability_10() override;
    opt_bool capability_11() override;
    opt_bool capability_12() override { return false; }
    opt_bool capability_13() override { return capability_11(); }
    opt_bool capability_14() override { return false; }
    opt_bool capability_15() override { return false; }
    opt_bool capability_16() override { return false; }
    opt_bool capability_17() override { return false; }
    opt_u16 get_word_776_info() override { return 0; }
    void force() override { forced_ = true; }
    std::int32_t compare_type_code(std::uint8_t code) override;
    virtual opt_u16 get_sub_kind();

private:
    bool forced_ = false;
};

// Whether text is one of the entries of a list closed by an empty entry. Throws
// std::logic_error when the closing entry is missing: a fault of the list itself.
bool listed_before_sentinel(std::span<const wchar_t* const> list, const std::wstring& text);

}  // namespace common_accessor

// Opens the file (read-only unless writable), recognises its kind among kind_mask with
// every check of check_mask, and gives the caller's accessor; none on any failure. The
// file stays open as long as the accessor lives.
std::unique_ptr<common_accessor_base> open_header(const std::wstring& path, bool writable,
                                                  std::uint32_t kind_mask,
                                                  std::uint32_t check_mask);

// The same over a file accessor that is already open.
std::unique_ptr<common_accessor_base> make_common_accessor(std::shared_ptr<file_accessor> file,
                                                           const std::wstring& path,
                                                           std::uint32_t kind_mask,
                                                           std::uint32_t check_mask);

}  // namespace velm::common_file_header
