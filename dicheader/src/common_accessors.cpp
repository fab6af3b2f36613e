/*
 * Implements the type-code comparison and the numbered capabilities for the DIC, DAR and legacy
 * DAR accessors. Each answer is built from header fields read through inner(): the type-code
 * relation, feature bits, user flag, sub kind and short text, and for DAR also the file's
 * read-only attribute and writability. An opt_bool without a value means that a field needed for
 * the answer could not be read. A false can come from one deciding field alone, before the other
 * fields are read.
 */
#include "velm/common_file_header/common_accessor.h"

#include "velm/paths/file_system.h"
#include "velm/text.h"

#include <windows.h>

#include <stdexcept>

namespace velm::common_file_header::common_accessor {
namespace {

// Gives 0 when code lies in low..high, 1 below and 2 above. With the DAR range 0x0C..0x0C, 0x0B
// gives 1 and 0x0D gives 2.
std::int32_t relation(std::uint8_t code, std::uint8_t low, std::uint8_t high) {
    if (code > high) {
        return 2;
    }
    return code < low ? 1 : 0;
}

opt_bool negation(const opt_bool& b) { return b ? opt_bool(!*b) : std::nullopt; }

opt_bool user_flag_set(inner_accessor_interface& inner) {
    const opt_u16 flag = inner.get_user_flag();
    return flag ? opt_bool(*flag != 0) : std::nullopt;
}

// Short texts that bar a DAR dictionary from capability 14. Closed by an empty entry.
constexpr const wchar_t* excluded_short_texts[] = {L""};

// The attribute read of the folder library, so that the broker answers where this process
// may not look at the file itself.
bool has_read_only_attribute(const std::wstring& path) {
    // An attribute read that fails counts as not read-only.
    const std::uint32_t attributes = paths::file_attributes(path.c_str());
    return attributes != paths::no_file_attributes && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace

bool listed_before_sentinel(std::span<const wchar_t* const> list, const std::wstring& text) {
    // The last entry must be an empty string; otherwise a logic_error is thrown before any
    // comparison.
    if (list.empty() || list.back() == nullptr || list.back()[0] != L'\0') {
        throw std::logic_error(narrow(L"定数末尾の番兵が不正です", cp_shift_jis));
    }
    for (const wchar_t* entry : list) {
        // Entries after the first empty one are never compared. With only the closing entry in
        // excluded_short_texts, no text is listed.
        if (entry[0] == L'\0') {
            break;
        }
        if (text == entry) {
            return true;
        }
    }
    return false;
}

// --- DIC ---

opt_bool dic_access::capability_8() { return user_flag_set(inner()); }
// An unknown answer stays unknown; otherwise this is the opposite of capability 8.
opt_bool dic_access::capability_9() { return negation(capability_8()); }

opt_u16 dic_access::get_word_776_info() {
    const opt_u16 word = inner().get_word_776();
    // Any non-zero word becomes 1, so callers see only 0 or 1.
    return word ? opt_u16(*word != 0 ? 1 : 0) : std::nullopt;
}

std::int32_t dic_access::compare_type_code(std::uint8_t code) {
    std::uint8_t expected = 0;
    switch (inner().kind()) {
    case kind_user_dic:
    case kind_system_version_dic: expected = 0x1D; break;
    case kind_system_common_dic: expected = 0xA0; break;
    // Kinds not named in the switch keep 0, so for them only type code 0 gives relation 0.
    default: break;
    }
    return relation(code, expected, expected);
}

// --- DAR ---

opt_u16 dar_access::get_feature_bits() { return inner().get_feature_bits(); }
opt_u16 dar_access::get_word_776() { return inner().get_word_776(); }

opt_bool dar_access::feature_clear(unsigned bit) {
    const opt_u16 bits = get_feature_bits();
    return bits ? opt_bool((*bits & (1u << bit)) == 0) : std::nullopt;
}

std::int32_t dar_access::compare_type_code(std::uint8_t code) { return relation(code, 0x0C, 0x0C); }

opt_bool dar_access::capability_11() {
    const opt_bool c15 = capability_15();
    // Only a definite false from capability 15 decides here; an unknown answer falls through to
    // feature bit 1.
    if (c15 && !*c15) {
        return false;
    }
    return feature_clear(1);
}

opt_bool dar_access::capability_14() {
    const auto code = get_type_code_relation();
    // An unreadable or out-of-range type code gives false, not an unknown answer.
    if (!code || *code != 0) {
        return false;
    }
    const opt_u16 bits = get_feature_bits();
    if (!bits) {
        return std::nullopt;
    }
    // Mask 0x7E covers bits 1 to 6, so bit 0 and bits 7 and up do not matter.
    if ((*bits & 0x7E) != 0) {  // F1 to F6
        return false;
    }
    const opt_text text = get_short_text();
    if (!text) {
        return std::nullopt;
    }
    return !listed_before_sentinel(excluded_short_texts, *text);
}

opt_bool dar_access::capability_15() {
    // Checked before the feature bits, so a read-only or unwritable file gives false even when bit
    // 3 cannot be read.
    if (has_read_only_attribute(path()) || !inner().is_writable()) {
        return false;
    }
    return feature_clear(3);
}

opt_bool dar_access::capability_16() {
    const opt_bool f4_clear = feature_clear(4);
    if (!f4_clear) {
        return std::nullopt;
    }
    // forced_ overrides a set bit 4, but not unreadable feature bits.
    return forced_ || *f4_clear;
}

opt_bool dar_access::capability_17() { return feature_clear(5); }

// --- legacy DAR ---

opt_u16 legacy_dar_access::get_sub_kind() { return inner().get_sub_kind(); }

std::int32_t legacy_dar_access::compare_type_code(std::uint8_t code) {
    return relation(code, 0x0A, 0x0B);
}

opt_bool legacy_dar_access::capability_8() { return user_flag_set(inner()); }
opt_bool legacy_dar_access::capability_9() { return negation(capability_8()); }

opt_bool legacy_dar_access::capability_10() {
    const auto code = get_type_code_relation();
    if (!code) {
        return std::nullopt;
    }
    // Only a code above 0x0B rules the capability out; a code below the range still goes on.
    if (*code == 2) {
        return false;
    }
    if (forced_) {
        return true;
    }
    const opt_u16 sub_kind = get_sub_kind();
    if (!sub_kind) {
        return std::nullopt;
    }
    switch (*sub_kind) {
    // Sub kind 0x00D1 counts only with exactly this title; an unreadable title compares unequal
    // and gives false.
    case 0x00D1: return get_title() == std::wstring(L"VELM四字熟語ﾃﾞｰﾀ");
    case 0x00D2: case 0x00D3: case 0x00D5:
    case 0x00D7: case 0x00D8: case 0x00D9: case 0x00DA: case 0x00DB: return false;
    default: return true;
    }
}

opt_bool legacy_dar_access::capability_11() {
    const opt_bool c8 = capability_8();
    if (c8 && *c8) {
        return false;
    }
    const opt_u16 sub_kind = get_sub_kind();
    // All four low bits must be set, so 0x00DF gives true and 0x00D1 gives false.
    return sub_kind ? opt_bool((*sub_kind & 0x000F) == 0x000F) : std::nullopt;
}

}  // namespace velm::common_file_header::common_accessor
