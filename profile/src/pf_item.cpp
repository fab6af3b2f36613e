/*
 * Reads and writes one profile item's value as text or as a number, converting by the item's
 * described type between the stored registry form and the text callers see. Numbers, choices and
 * flags are stored as a DWORD, number lists and ANSI text as binary, and the text types as a
 * string. Reads pass through ReadWithHiveRule, which may retry at the machine counterpart of a
 * user location. Writes go only to the location given. GetText hands its result over through
 * DeliverText's buffer protocol.
 */
#include "velm/profile/pf_item.h"

#include "pf_locations.h"
#include "velm/paths/profile_registry.h"
#include "velm/profile/pf_manager.h"
#include "velm/text.h"

#include <algorithm>
#include <cstring>

namespace velm::profile {
namespace {

// Versions below this are old, so 21 is old and 22 is current; IsOldVersion also counts -1 as
// current.
constexpr int first_current_version = 22;

bool is_number_type(std::int32_t type) {
    return type == pf_type::number || type == pf_type::ranged_number;
}
bool is_choice_type(std::int32_t type) {
    return type == pf_type::choice || type == pf_type::choice_10;
}
bool is_text_type(std::int32_t type) {
    return type == pf_type::text || type == pf_type::text_5 || type == pf_type::text_7 ||
           type == pf_type::text_9;
}

// Keeps every choice loop within pf_max_choices entries, even when choiceCount is out of range; a
// negative count gives no choices.
int choice_count(const CPFItemDesc& desc) {
    return std::clamp(desc.choiceCount, 0, pf_max_choices);
}

// A whole text that is a signed 32-bit decimal number, nothing else.
std::optional<std::int32_t> exact_number(std::wstring_view text) {
    // Eleven characters fit a '-' plus ten digits, so the 64-bit sum cannot overflow before the
    // range check. "-2147483648" passes and "2147483648" fails, while "+5" and " 5" fail on their
    // first character.
    if (text.empty() || text.size() > 11) {
        return std::nullopt;
    }
    std::size_t at = text[0] == L'-' ? 1 : 0;
    // A lone "-" has no digits.
    if (at == text.size()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < L'0' || text[at] > L'9') {
            return std::nullopt;
        }
        value = value * 10 + (text[at] - L'0');
    }
    value = text[0] == L'-' ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// Gives the label of the first choice whose value equals the stored DWORD read as signed. A choice
// with a null label is skipped, and a stored value that matches no choice gives no text.
std::optional<std::wstring> choice_label(const CPFItemDesc& desc, std::uint32_t value) {
    for (int i = 0; i < choice_count(desc); ++i) {
        if (desc.choiceValues[i] == static_cast<std::int32_t>(value) &&
            desc.choiceLabels[i] != nullptr) {
            return std::wstring(desc.choiceLabels[i]);
        }
    }
    return std::nullopt;
}

// One character per choice, in choice order: '1' when the stored value shares any bit with that
// choice's value. With choices 1, 2 and 4, a value of 5 gives "101".
std::wstring flag_digits(const CPFItemDesc& desc, std::uint32_t value) {
    std::wstring digits;
    for (int i = 0; i < choice_count(desc); ++i) {
        digits += (value & static_cast<std::uint32_t>(desc.choiceValues[i])) != 0 ? L'1' : L'0';
    }
    return digits;
}

// Reads the bytes as native-order 32-bit numbers joined by commas, so the 8 bytes of 3 and -1 give
// "3,-1". No bytes give empty text, and a length that is not a multiple of 4 gives nothing.
std::optional<std::wstring> number_list(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() % sizeof(std::int32_t) != 0) {
        return std::nullopt;
    }
    std::wstring text;
    for (std::size_t at = 0; at < bytes.size(); at += sizeof(std::int32_t)) {
        std::int32_t number = 0;
        std::memcpy(&number, bytes.data() + at, sizeof(number));
        if (at > 0) {
            text += L',';
        }
        text += std::to_wstring(number);
    }
    return text;
}

// Ends at the first zero byte, or at the end if there is none, and converts from the ANSI code
// page.
std::wstring ansi_text(const std::vector<std::uint8_t>& bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return widen(std::string(bytes.begin(), end), cp_ansi);
}

// Reverses number_list, and every comma-separated part must pass exact_number. "1,,2" and ",1"
// fail on an empty part. "1," gives just 1, because the loop stops once the rest is empty, and
// empty text gives an empty byte list.
std::optional<std::vector<std::uint8_t>> number_list_bytes(std::wstring_view text) {
    std::vector<std::uint8_t> bytes;
    while (!text.empty()) {
        const std::size_t comma = text.find(L',');
        const std::optional<std::int32_t> number = exact_number(text.substr(0, comma));
        if (!number) {
            return std::nullopt;
        }
        const auto* p = reinterpret_cast<const std::uint8_t*>(&*number);
        bytes.insert(bytes.end(), p, p + sizeof(*number));
        text = comma == std::wstring_view::npos ? std::wstring_view() : text.substr(comma + 1);
    }
    return bytes;
}

// Reverses flag_digits: digit i set to '1' adds choice i's bits. With choices 1, 2 and 4, "11"
// gives 3. Missing trailing digits count as '0', while extra digits or any other character fail.
std::optional<std::uint32_t> flags_value(const CPFItemDesc& desc, std::wstring_view digits) {
    if (digits.size() > static_cast<std::size_t>(choice_count(desc))) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (digits[i] == L'1') {
            value |= static_cast<std::uint32_t>(desc.choiceValues[i]);
        } else if (digits[i] != L'0') {
            return std::nullopt;
        }
    }
    return value;
}

}  // namespace

// A null buffer asks for the size needed, terminator included. A zero size fails. Otherwise at
// most size-1 characters are copied and terminated, and the count copied is returned: "abcdef"
// into size 4 gives "abc" and 3.
std::optional<std::size_t> DeliverText(const std::wstring& text, wchar_t* buffer,
                                       std::size_t size) {
    if (buffer == nullptr) {
        return text.size() + 1;
    }
    if (size == 0) {
        return std::nullopt;
    }
    const std::size_t copied = std::min(text.size(), size - 1);
    std::copy_n(text.data(), copied, buffer);
    buffer[copied] = L'\0';
    return copied;
}

CPFItem::CPFItem(const CPFSection& section, std::wstring name, const CPFItemDesc& desc,
                 int itemClass)
    : section_(section), name_(std::move(name)), desc_(desc), class_(itemClass) {}

CPFItem::~CPFItem() = default;

int CPFItem::GetClass() const { return class_; }

const wchar_t* CPFItem::subkey() const noexcept { return section_.subkey().c_str(); }

bool CPFItem::IsOldVersion(int version) const {
    return version != -1 && version < first_current_version;
}

// Tries the given location first. When nothing is found and fallback is asked for, a current
// version retries at the machine counterpart of a user location. The retry is skipped when the
// location has no user prefix, because then ToMachineLocation returns it unchanged.
template <typename Read>
auto CPFItem::ReadWithHiveRule(const std::wstring& location, int version, bool fallback,
                               Read read) -> decltype(read(location)) {
    auto value = read(location);
    if (!value && fallback && !IsOldVersion(version) && !IsMachineLocation(location)) {
        const std::wstring machine = ToMachineLocation(location);
        if (machine != location) {
            value = read(machine);
        }
    }
    return value;
}

std::optional<std::wstring> CPFItem::ReadString(const std::wstring& location, int version,
                                                bool fallback) {
    return ReadWithHiveRule(location, version, fallback, [&](const std::wstring& at) {
        return paths::read_profile_text(at, subkey(), name_.c_str());
    });
}

std::optional<std::uint32_t> CPFItem::ReadDword(const std::wstring& location, int version,
                                                bool fallback) {
    return ReadWithHiveRule(location, version, fallback, [&](const std::wstring& at) {
        return paths::read_profile_dword(at, subkey(), name_.c_str());
    });
}

std::optional<std::vector<std::uint8_t>> CPFItem::ReadBinary(const std::wstring& location,
                                                             int version, bool fallback) {
    return ReadWithHiveRule(location, version, fallback, [&](const std::wstring& at) {
        return paths::read_profile_binary(at, subkey(), name_.c_str());
    });
}

// The version is ignored: a write never falls back and lands only at the given location.
bool CPFItem::WriteDword(const std::wstring& location, std::uint32_t value, int) {
    return paths::write_profile_dword(location, subkey(), name_.c_str(), value);
}

bool CPFItem::WriteString(const std::wstring& location, const wchar_t* text, int) {
    return paths::write_profile_text(location, subkey(), name_.c_str(), text);
}

bool CPFItem::WriteBinary(const std::wstring& location, const std::vector<std::uint8_t>& bytes,
                          int) {
    return paths::write_profile_binary(location, subkey(), name_.c_str(), bytes);
}

// A machine location is mapped to its user counterpart first, so this always asks about the user's
// hive.
bool CPFItem::ExistsInUserHive(const std::wstring& location, int) {
    return paths::profile_value_exists(ToUserLocation(location), subkey(), name_);
}

// Number types give the DWORD read as a signed decimal. Choice types give a label, and flags give
// one digit per choice. Types not handled here give nothing.
std::optional<std::wstring> CPFItem::ValueText(const std::wstring& location, int version,
                                               bool fallback) {
    const std::int32_t type = desc_.type;
    if (is_number_type(type) || is_choice_type(type) || type == pf_type::flags) {
        const std::optional<std::uint32_t> value = ReadDword(location, version, fallback);
        if (!value) {
            return std::nullopt;
        }
        if (is_number_type(type)) {
            return std::to_wstring(static_cast<std::int32_t>(*value));
        }
        return is_choice_type(type) ? choice_label(desc_, *value) : flag_digits(desc_, *value);
    }
    if (type == pf_type::number_list || type == pf_type::ansi_binary) {
        const auto bytes = ReadBinary(location, version, fallback);
        if (!bytes) {
            return std::nullopt;
        }
        return type == pf_type::number_list ? number_list(*bytes) : ansi_text(*bytes);
    }
    if (is_text_type(type)) {
        return ReadString(location, version, fallback);
    }
    return std::nullopt;
}

std::optional<std::size_t> CPFItem::GetText(wchar_t* buffer, std::size_t size,
                                            const std::wstring& location, int version,
                                            bool fallback, CProfDicSetCache*) {
    const std::optional<std::wstring> text = ValueText(location, version, fallback);
    if (!text) {
        return std::nullopt;
    }
    return DeliverText(*text, buffer, size);
}

// Only number types answer; choices and flags fail here even though they are stored as DWORDs.
std::optional<std::int32_t> CPFItem::GetNumber(const std::wstring& location, int version,
                                               bool fallback) {
    if (!is_number_type(desc_.type)) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> value = ReadDword(location, version, fallback);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

// Stores the signed number's bit pattern, so -1 is written as 0xFFFFFFFF.
bool CPFItem::SetNumber(std::int32_t value, const std::wstring& location, int version) {
    return is_number_type(desc_.type) && WriteDword(location, static_cast<std::uint32_t>(value), version);
}

// The text is parsed by type, and text that does not parse writes nothing. A choice must equal a
// label exactly, with case counted. An unhandled type fails.
bool CPFItem::SetText(const wchar_t* text, const std::wstring& location, int version,
                      CProfDicSetCache*) {
    if (text == nullptr) {
        return false;
    }
    const std::int32_t type = desc_.type;
    if (is_number_type(type)) {
        const std::optional<std::int32_t> number = exact_number(text);
        return number && SetNumber(*number, location, version);
    }
    if (is_choice_type(type)) {
        for (int i = 0; i < choice_count(desc_); ++i) {
            if (desc_.choiceLabels[i] != nullptr && std::wstring_view(text) == desc_.choiceLabels[i]) {
                return WriteDword(location, static_cast<std::uint32_t>(desc_.choiceValues[i]),
                                  version);
            }
        }
        return false;
    }
    if (type == pf_type::flags) {
        const std::optional<std::uint32_t> value = flags_value(desc_, text);
        return value && WriteDword(location, *value, version);
    }
    if (type == pf_type::number_list) {
        const auto bytes = number_list_bytes(text);
        return bytes && WriteBinary(location, *bytes, version);
    }
    if (type == pf_type::ansi_binary) {
        // Only the converted string's own bytes are written; no terminating zero is added here.
        const std::string bytes = narrow(text, cp_ansi);
        return WriteBinary(location, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), version);
    }
    return is_text_type(type) && WriteString(location, text, version);
}

}  // namespace velm::profile
