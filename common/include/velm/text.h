// The one place where text changes code page. Inside, every text is UTF-16.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace velm {

constexpr UINT cp_ansi = CP_ACP;
constexpr UINT cp_shift_jis = 932;
constexpr UINT cp_utf8 = CP_UTF8;

// Bytes of the given code page to UTF-16. Invalid sequences become the code page's
// replacement characters, as the platform converts them.
std::wstring widen(std::string_view bytes, UINT code_page = cp_ansi);

// UTF-16 to the given code page; characters the code page lacks become its default
// character.
std::string narrow(std::wstring_view text, UINT code_page = cp_ansi);

// UTF-16 to the given code page, or none when a character has no exact counterpart
// there (no best-fit mapping, no default character).
std::optional<std::string> narrow_exact(std::wstring_view text, UINT code_page = cp_ansi);

// Strictly checked conversion from bytes: none when the bytes are not valid in the code page.
std::optional<std::wstring> widen_exact(std::string_view bytes, UINT code_page = cp_ansi);

}  // namespace velm
