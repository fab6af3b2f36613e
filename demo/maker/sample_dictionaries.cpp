/*
 * Builds the headers of five sample dictionary files from the test header builder and writes each
 * one into the given folder. Every file starts from the dictionary-family header; each kind then
 * sets its own fields and a title of 64 bytes at offset 64.
 */
#include "sample_dictionaries.h"

#include "velm/test/header_builder.h"

#include <cstdint>
#include <exception>

namespace velm::demo {
namespace {

using velm::test::dic_family_header;
using velm::test::header_builder;

constexpr std::uint32_t title_offset = 64;
constexpr std::uint32_t title_size = 64;
constexpr std::uint8_t common_format_code = 0xA0;
constexpr std::uint8_t velm20_format_code = 15;

// Conversion dictionaries differ only in the code byte at offset 19 and the title.
header_builder conversion_dictionary(std::uint8_t code, const std::wstring& title) {
    return dic_family_header().u8(19, code).sjis(title_offset, title_size, title);
}

// An abbreviation-data file of the current layout: tag "DAR3", type version 17.
header_builder abbreviation_data(const std::wstring& title) {
    return dic_family_header()
        .sjis(8, 8, L"DAR3")
        .u8(19, 0x0C)
        .u16(816, 17)
        .sjis(title_offset, title_size, title);
}

// An electronic dictionary whose DRT value (offset 774) is 1.
header_builder electronic_dictionary(const std::wstring& title) {
    return dic_family_header().u16(774, 1).sjis(title_offset, title_size, title);
}

}  // namespace

bool write_sample_dictionaries(const std::wstring& folder) {
    try {
        // Files are written in order; the first one that throws ends the run with false, and any
        // files already written stay in the folder.
        conversion_dictionary(common_format_code, L"サンプル辞書").write(folder + L"SAMPLE.DIC");
        conversion_dictionary(common_format_code, L"サンプル人名辞書").write(folder + L"NAMES.DIC");
        conversion_dictionary(velm20_format_code, L"サンプル辞書(VELM20)")
            .write(folder + L"SAMPLE20.DIC");
        abbreviation_data(L"サンプル省入力データ").write(folder + L"SAMPLE.DAR");
        electronic_dictionary(L"サンプル電子辞典").write(folder + L"SAMPLE.DRT");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace velm::demo
