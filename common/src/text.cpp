/*
 * Converts text between a code page and UTF-16 with the platform's converters, each in two calls:
 * one asking for the output length, one filling a buffer of that length. The lenient forms return
 * an empty string on failure, so failure and empty input look the same; the exact forms return
 * none instead.
 */
#include "velm/text.h"

#include <climits>

namespace velm {
namespace {

// The platform takes int lengths, so anything longer than INT_MAX is refused as -1.
int checked_length(size_t n) { return n > INT_MAX ? -1 : static_cast<int>(n); }

std::optional<std::wstring> to_wide(std::string_view bytes, UINT code_page, DWORD flags) {
    // Empty input is answered directly, because the platform reports a zero-length conversion as
    // an error.
    if (bytes.empty()) {
        return std::wstring();
    }
    const int in = checked_length(bytes.size());
    if (in < 0) {
        return std::nullopt;
    }
    const int n = ::MultiByteToWideChar(code_page, flags, bytes.data(), in, nullptr, 0);
    if (n <= 0) {
        return std::nullopt;
    }
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(code_page, flags, bytes.data(), in, out.data(), n);
    return out;
}

}  // namespace

std::wstring widen(std::string_view bytes, UINT code_page) {
    return to_wide(bytes, code_page, 0).value_or(std::wstring());
}

std::optional<std::wstring> widen_exact(std::string_view bytes, UINT code_page) {
    // MB_ERR_INVALID_CHARS makes the length query fail on any invalid sequence, which becomes
    // none.
    return to_wide(bytes, code_page, MB_ERR_INVALID_CHARS);
}

std::string narrow(std::wstring_view text, UINT code_page) {
    if (text.empty()) {
        return {};
    }
    const int in = checked_length(text.size());
    if (in < 0) {
        return {};
    }
    const int n = ::WideCharToMultiByte(code_page, 0, text.data(), in, nullptr, 0, nullptr, nullptr);
    if (n <= 0) {
        return {};
    }
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(code_page, 0, text.data(), in, out.data(), n, nullptr, nullptr);
    return out;
}

std::optional<std::string> narrow_exact(std::wstring_view text, UINT code_page) {
    if (text.empty()) {
        return std::string();
    }
    const int in = checked_length(text.size());
    if (in < 0) {
        return std::nullopt;
    }
    // UTF-8 and UTF-7 take neither flag nor default-character query.
    const bool unicode_cp = code_page == CP_UTF8 || code_page == CP_UTF7;
    // For UTF-8, WC_ERR_INVALID_CHARS fails the call on an unpaired surrogate; for other code
    // pages WC_NO_BEST_FIT_CHARS forbids look-alike substitutes, so an unmappable character shows
    // up through used_default.
    const DWORD flags = unicode_cp ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL used_default = FALSE;
    BOOL* used = unicode_cp ? nullptr : &used_default;
    const int n = ::WideCharToMultiByte(code_page, flags, text.data(), in, nullptr, 0, nullptr, used);
    if (n <= 0 || used_default) {
        return std::nullopt;
    }
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(code_page, flags, text.data(), in, out.data(), n, nullptr, used);
    // The filling call reports the default character again, so it is checked a second time.
    if (used_default) {
        return std::nullopt;
    }
    return out;
}

}  // namespace velm
