// Setup descriptions and agreement texts as bytes, in each encoding a package may use,
// written into a scratch folder.
#pragma once

#include "velm/test/process_fixture.h"
#include "velm/text.h"

#include <string>

namespace setup_test {

enum class encoding { ansi, utf8, utf16le, utf16be };

inline std::string encode(const std::wstring& text, encoding e) {
    switch (e) {
    case encoding::ansi:
        return velm::narrow(text, velm::cp_shift_jis);
    case encoding::utf8:
        return "\xEF\xBB\xBF" + velm::narrow(text, velm::cp_utf8);
    case encoding::utf16le:
    case encoding::utf16be: {
        const bool little = e == encoding::utf16le;
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (wchar_t ch : text) {
            const char low = static_cast<char>(ch & 0xFF);
            const char high = static_cast<char>((ch >> 8) & 0xFF);
            bytes += little ? std::string{low, high} : std::string{high, low};
        }
        return bytes;
    }
    }
    return {};
}

inline const char* name_of(encoding e) {
    switch (e) {
    case encoding::ansi:
        return "ANSI";
    case encoding::utf8:
        return "UTF-8";
    case encoding::utf16le:
        return "UTF-16LE";
    case encoding::utf16be:
        return "UTF-16BE";
    }
    return "?";
}

// Writes `text` in encoding `e` as `name` in `folder`; returns the full path.
inline std::wstring write_text(const velm::test::scratch_folder& folder, const std::wstring& name,
                               const std::wstring& text, encoding e) {
    const std::wstring path = folder.file(name);
    velm::test::write_file(path, encode(text, e));
    return path;
}

}  // namespace setup_test
