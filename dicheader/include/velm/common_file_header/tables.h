// The six kinds of dictionary header: what each one expects in its identifying fields and
// what a fresh header of the kind holds. A kind is named by one bit so that callers can
// accept several at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace velm::common_file_header::table {

namespace ov_common {

// Values computed when a header is initialised.
class file_maked_yymmdd {
public:
    virtual ~file_maked_yymmdd() = default;
    // Today's date in UTC as three BCD bytes: year mod 100, month, day.
    virtual std::optional<std::vector<std::uint8_t>> value() const;
};

class common_header_unique_id {
public:
    virtual ~common_header_unique_id() = default;
    // The identifier every header carries at offset 60.
    virtual std::optional<std::vector<std::uint8_t>> value() const;
};

}  // namespace ov_common

// Shared by every kind; a kind overrides what differs.
struct base_kind {
    static constexpr bool dic_family = false;       // 16-bit fields 812..859 behind the area key
    static constexpr bool without_short_text = false;
    static constexpr std::optional<std::uint16_t> sub_kind_written = std::nullopt;
};

struct user_dic : base_kind {
    static constexpr std::int32_t kind = 1;
    static constexpr bool dic_family = true;
    static constexpr bool without_short_text = true;
    static constexpr std::wstring_view tag_written = L"VELM34";
    static bool tag_accepted(std::wstring_view t) { return t == L"VELM34"; }
    static constexpr std::uint8_t code_written = 0x1D;
    static bool code_accepted(std::uint8_t c) { return c == 0x1D; }
    static constexpr std::uint16_t user_flag = 1;
    static bool sub_kind_accepted(std::uint16_t s) { return s == 0x00FF; }
    static constexpr std::uint16_t version_written = 34;
    static bool version_accepted(std::uint16_t v) { return v == 34; }
};

struct system_common_dic : base_kind {
    static constexpr std::int32_t kind = 2;
    static constexpr bool dic_family = true;
    static constexpr std::wstring_view tag_written = L"VELM";
    static bool tag_accepted(std::wstring_view t) { return t == L"VELM"; }
    static constexpr std::uint8_t code_written = 0xA0;
    static bool code_accepted(std::uint8_t c) { return c == 0xA0; }
    static constexpr std::uint16_t user_flag = 0;
    static bool sub_kind_accepted(std::uint16_t s) {
        return (s & 0xF0) != 0xD0 && (s & 0xF0) != 0xE0;
    }
    static constexpr std::uint16_t version_written = 0xA000;
    static bool version_accepted(std::uint16_t v) { return v == 0xA000; }
};

struct system_version_dic : base_kind {
    static constexpr std::int32_t kind = 4;
    static constexpr bool dic_family = true;
    static constexpr std::wstring_view tag_written = L"VELM34";
    static bool tag_accepted(std::wstring_view t) { return t == L"VELM34"; }
    static constexpr std::uint8_t code_written = 0x1D;
    static bool code_accepted(std::uint8_t c) { return c == 0x1D; }
    static constexpr std::uint16_t user_flag = 0;
    static bool sub_kind_accepted(std::uint16_t s) { return (s & 0xF0) != 0xD0; }
    static constexpr std::uint16_t version_written = 34;
    static bool version_accepted(std::uint16_t v) { return v == 34; }
};

struct system_common_dar : base_kind {
    static constexpr std::int32_t kind = 8;
    static constexpr std::wstring_view tag_written = L"DAR3";
    static bool tag_accepted(std::wstring_view t) { return t == L"DAR3"; }
    static constexpr std::uint8_t code_written = 0x0C;
    static bool code_accepted(std::uint8_t c) { return c == 0x0C; }
    static constexpr std::uint16_t user_flag = 0;
    static bool sub_kind_accepted(std::uint16_t) { return true; }
    static constexpr std::uint16_t version_written = 17;
    static bool version_accepted(std::uint16_t v) { return v == 17; }
};

// The two legacy DAR kinds differ only in whose dictionary they are.
struct legacy_dar : base_kind {
    static constexpr std::wstring_view tag_written = L"DAR2";
    static bool tag_accepted(std::wstring_view t) { return t == L"VELM15" || t == L"DAR2"; }
    static constexpr std::uint8_t code_written = 0x0B;
    static bool code_accepted(std::uint8_t c) { return c == 0x0A || c == 0x0B; }
    static constexpr std::optional<std::uint16_t> sub_kind_written = 0x00DF;
    static constexpr std::uint16_t version_written = 16;
    static bool version_accepted(std::uint16_t v) { return v == 15 || v == 16; }
};

struct legacy_user_dar : legacy_dar {
    static constexpr std::int32_t kind = 16;
    static constexpr bool without_short_text = true;
    static constexpr std::uint16_t user_flag = 1;
    static bool sub_kind_accepted(std::uint16_t s) { return s == 0x00DF; }
};

struct legacy_system_dar : legacy_dar {
    static constexpr std::int32_t kind = 32;
    static constexpr std::uint16_t user_flag = 0;
    static bool sub_kind_accepted(std::uint16_t s) { return (s & 0xF0) == 0xD0; }
};

}  // namespace velm::common_file_header::table
