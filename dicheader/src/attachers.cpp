/*
 * Converts header fields between raw bytes and typed values. attacher_base owns a byte buffer:
 * read_from fills it from a data_accessor at a given offset and size, and write_to sends it back,
 * padded with zeros to the field size. Each derived attacher turns that buffer into a value with
 * to_value and builds it from one with from_value. Text is stored either as Shift-JIS or as UTF-16
 * with the high byte first, ending at the first NUL, and numbers are stored high byte first. A
 * value that does not fit its encoding throws std::bad_cast.
 */
#include "velm/common_file_header/attachers.h"

#include "velm/text.h"

#include <new>
#include <stdexcept>
#include <typeinfo>

namespace velm::common_file_header {

bool attacher_base::read_from(data_accessor& accessor, std::uint32_t offset, std::uint32_t size) {
    try {
        // An allocation failure while sizing the buffer is reported as a failed read instead of
        // escaping to the caller.
        buffer_.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return accessor.read(buffer_.data(), offset, size);
}

bool attacher_base::write_to(data_accessor& accessor, std::uint32_t offset, std::uint32_t size) {
    // A value longer than the field is refused rather than cut. A shorter one is padded with
    // zeros: two Shift-JIS bytes in the 64-byte title leave 62 zero bytes, which to_value drops at
    // the first NUL.
    if (buffer_.size() > size) {
        return false;
    }
    buffer_.resize(size, 0);
    return accessor.write(buffer_.data(), offset, size);
}

// --- Shift-JIS ---

std::wstring sjis_attacher::to_value() const {
    if (buffer_.empty()) {
        return {};
    }
    const std::string_view bytes(reinterpret_cast<const char*>(buffer_.data()), buffer_.size());
    std::wstring text = widen(bytes, cp_shift_jis);
    if (text.empty()) {
        throw std::bad_cast();
    }
    return text.substr(0, text.find(L'\0'));
}

void sjis_attacher::from_value(const std::wstring& value) {
    // Cleared first, so an empty value leaves the buffer empty, and write_to then writes a field
    // of zeros.
    buffer_.clear();
    if (value.empty()) {
        return;
    }
    // Only a text that comes back unchanged is stored: no best-fit or default characters.
    const std::string bytes = narrow(value, cp_shift_jis);
    if (bytes.empty() || widen(bytes, cp_shift_jis) != value) {
        throw std::bad_cast();
    }
    buffer_.assign(bytes.begin(), bytes.end());
}

// --- UTF-16, high byte first ---

namespace {

bool is_high(wchar_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(wchar_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
// An ideographic variation selector, U+E0100..U+E01EF, as its surrogate pair.
bool is_selector(wchar_t high, wchar_t low) {
    return high == 0xDB40 && low >= 0xDD00 && low <= 0xDDEF;
}

// Refuses broken surrogate pairs and a variation selector that has no base character:
// one at the very start, or one straight after another.
void validate_utf16(const std::wstring& text) {
    bool previous_was_selector = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t u = text[i];
        if (is_low(u)) {
            throw std::bad_cast();
        }
        if (!is_high(u)) {
            previous_was_selector = false;
            continue;
        }
        // A high surrogate must be followed by a low one; a lone low surrogate was already refused
        // above.
        if (i + 1 >= text.size() || !is_low(text[i + 1])) {
            throw std::bad_cast();
        }
        const bool selector = is_selector(u, text[i + 1]);
        // A base character followed by U+E0100 passes, while U+E0100 first in the text, or two
        // selectors in a row, throws.
        if (selector && (i == 0 || previous_was_selector)) {
            throw std::bad_cast();
        }
        previous_was_selector = selector;
        // Steps over the low half, which has just been checked.
        ++i;
    }
}

}  // namespace

std::wstring utf16_attacher::to_value() const {
    std::wstring text;
    // Two bytes make one unit, high byte first, so 0x30 0x42 gives U+3042. Reading stops at a zero
    // unit, and a trailing odd byte is ignored.
    for (std::size_t i = 0; i + 1 < buffer_.size(); i += 2) {
        const auto unit = static_cast<wchar_t>((buffer_[i] << 8) | buffer_[i + 1]);
        if (unit == 0) {
            break;
        }
        text.push_back(unit);
    }
    return text;
}

void utf16_attacher::from_value(const std::wstring& value) {
    validate_utf16(value);
    buffer_.clear();
    buffer_.reserve(value.size() * 2);
    for (const wchar_t unit : value) {
        buffer_.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
        buffer_.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    }
}

// --- numbers and bytes ---

std::uint8_t unsigned_1byte_attacher::to_value() const {
    // read_from sizes the buffer to the requested field size, so this holds only when the field
    // was read with size 1; any other size throws.
    if (buffer_.size() != 1) {
        throw std::bad_cast();
    }
    return buffer_[0];
}

void unsigned_1byte_attacher::from_value(std::uint8_t value) { buffer_.assign(1, value); }

std::uint16_t unsigned_2byte_attacher::to_value() const {
    if (buffer_.size() != 2) {
        throw std::bad_cast();
    }
    return static_cast<std::uint16_t>((buffer_[0] << 8) | buffer_[1]);
}

void unsigned_2byte_attacher::from_value(std::uint16_t value) {
    buffer_ = {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)};
}

std::vector<std::uint8_t> unsigned_binary_attacher::to_value() const { return buffer_; }

void unsigned_binary_attacher::from_value(const std::vector<std::uint8_t>& value) {
    buffer_ = value;
}

}  // namespace velm::common_file_header
