/*
 * Builds setup description text from the caller's generator. The text has an optional comment
 * line, up to five global key lines, and up to three version sections mixing global and dictionary
 * lines, some with malformed headers or no closing tag. Values come from boundary numbers, the
 * given file names, runs of 259 or 260 characters and fixed awkward strings. encode_and_damage
 * then encodes the text one of four ways and either keeps it, damages it line-wise, or mutates it
 * blindly using description_keywords. Every choice draws from the one generator, so the same
 * generator state yields the same bytes.
 */
#include "description_generator.h"

#include "velm/test/mutation.h"
#include "velm/text.h"

namespace velm::fuzz {
namespace {

// Uses a plain modulo, so n must be nonzero.
std::size_t below(std::mt19937& random, std::size_t n) { return random() % n; }

const wchar_t* const kGlobalKeys[] = {
    L"Folder", L"License", L"Manual", L"UpdateOnly", L"ForceUserDir", L"DicSetNo", L"DicSetNoEx",
    L"SelectorMode", L"UseAdminMode", L"UseUninstaller", L"ProductID", L"ProductName",
    L"OrvaneOnlineUpdate"};
const wchar_t* const kDictionaryKeys[] = {L"SetDic", L"SetAbbDic", L"SetAcsDic", L"SetDrtDic",
                                          L"SetExmDic"};
// Covers booleans in two cases, signed and small numbers, empty and blank values, relative paths,
// escaped and bare commas.
const wchar_t* const kPlainValues[] = {
    L"true", L"false", L"TRUE", L"0", L"1", L"-1", L"9", L"10", L"", L" ", L"dic", L"..\\dic",
    L".hidden", L"LICENSE.TXT", L"専門用語辞書", L"ORV-0001", L"a\\,b", L",", L",,", L"\\",
    L"MIRSEL.XML"};

std::wstring number(std::mt19937& random) {
    const auto& numbers = velm::test::boundary_numbers();
    return velm::widen(numbers[below(random, numbers.size())], velm::cp_utf8);
}

std::wstring value(std::mt19937& random, const std::vector<std::wstring>& dictionaries) {
    switch (below(random, 4)) {
    case 0: return number(random);
    case 1:
        // An empty list falls back to "x.dic" so this case still yields a file name.
        return dictionaries.empty() ? L"x.dic" : dictionaries[below(random, dictionaries.size())];
    // A run of 259 or 260 'n' characters.
    case 2: return std::wstring(below(random, 2) ? 259 : 260, L'n');
    default: return kPlainValues[below(random, std::size(kPlainValues))];
    }
}

std::wstring dictionary_line(std::mt19937& random, const std::vector<std::wstring>& dictionaries) {
    std::wstring line = kDictionaryKeys[below(random, std::size(kDictionaryKeys))];
    line += L"=" + value(random, dictionaries);
    // Adds 0 to 3 further fields, each a boundary number half the time.
    for (auto fields = below(random, 4); fields > 0; --fields) {
        line += L"," + (below(random, 2) ? number(random) : value(random, dictionaries));
    }
    return line;
}

std::wstring section_header(std::mt19937& random) {
    static const wchar_t* const versions[] = {L"17", L"18", L"20", L"21", L"34", L"99"};
    // Three times in four the version is one from the fixed list, otherwise a boundary number.
    std::wstring n = below(random, 4) ? versions[below(random, std::size(versions))] : number(random);
    // Only the default form is well-formed. A trailing dash, a leading minus or a lowercase key
    // each come one time in four.
    switch (below(random, 4)) {
    case 0: return L"<Version=" + n + L"->";
    case 1: return L"<Version=-" + n + L">";
    case 2: return L"<version=" + n + L">";
    default: return L"<Version=" + n + L">";
    }
}

}  // namespace

const std::vector<std::string>& description_keywords() {
    // Built once on first use and shared by every later call.
    static const std::vector<std::string> words = [] {
        std::vector<std::string> w = {"<Version=", "</Version>", ">", "-", "=", ",", "\\,", "!",
                                      "\r\n", "\n", "true", "false"};
        for (const wchar_t* key : kGlobalKeys) {
            w.push_back(velm::narrow(key, velm::cp_utf8));
        }
        for (const wchar_t* key : kDictionaryKeys) {
            w.push_back(velm::narrow(key, velm::cp_utf8));
        }
        return w;
    }();
    return words;
}

std::wstring generate_description(std::mt19937& random, const std::vector<std::wstring>& dictionaries) {
    std::wstring text = below(random, 2) ? L"! 辞書パッケージ\r\n" : L"";
    // Adds 0 to 5 global lines before any section.
    for (auto n = below(random, 6); n > 0; --n) {
        text += std::wstring(kGlobalKeys[below(random, std::size(kGlobalKeys))]) + L"=" +
                value(random, dictionaries) + L"\r\n";
    }
    for (auto sections = below(random, 4); sections > 0; --sections) {
        text += section_header(random) + L"\r\n";
        for (auto n = below(random, 6); n > 0; --n) {
            // One line in four inside a section is a global key.
            if (below(random, 4) == 0) {
                text += std::wstring(kGlobalKeys[below(random, std::size(kGlobalKeys))]) + L"=" +
                        value(random, dictionaries) + L"\r\n";
            } else {
                text += dictionary_line(random, dictionaries) + L"\r\n";
            }
        }
        // Seven sections in eight get their closing tag.
        if (below(random, 8) != 0) {
            text += L"</Version>\r\n";
        }
        if (below(random, 2) == 0) {
            text += L"\r\n";
        }
    }
    return text;
}

std::string encode_and_damage(const std::wstring& text, std::mt19937& random) {
    std::string bytes;
    // Shift JIS one time in four, UTF-8 behind its mark one in four, UTF-16 in the remaining half.
    switch (below(random, 4)) {
    case 0: bytes = velm::narrow(text, velm::cp_shift_jis); break;
    case 1: bytes = "\xEF\xBB\xBF" + velm::narrow(text, velm::cp_utf8); break;
    default: {
        // Within UTF-16, little-endian is chosen two times in three.
        const bool little = below(random, 3) != 0;
        bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (wchar_t ch : text) {
            // Each wchar_t contributes its two lowest bytes, in the chosen order.
            const char low = static_cast<char>(ch & 0xFF);
            const char high = static_cast<char>((ch >> 8) & 0xFF);
            bytes += little ? std::string{low, high} : std::string{high, low};
        }
    }
    }
    // One time in three the encoded bytes are returned undamaged.
    switch (below(random, 3)) {
    case 0: return bytes;
    case 1: return velm::test::mutate_description(bytes, random);
    default: return velm::test::mutate_bytes(bytes, random, description_keywords());
    }
}

}  // namespace velm::fuzz
