/*
 * Fills the fixed-size result records. Each record starts zeroed, its texts are copied without a
 * terminator and cut to 256 units, and the ANSI form is derived from the wide one.
 */
#include "ravisk_result.h"

#include "velm/text.h"

#include <algorithm>
#include <cstring>

namespace xml_access_library {
namespace {

std::wstring_view error_text(ravisk_error code) {
    // Any value not listed falls through to the last text, the same as ravisk_error::unknown.
    switch (code) {
        case ravisk_error::setting_file_empty:
            return L"設定ファイルが見つからなかった.";
        case ravisk_error::xml_parse_failed:
            return L"設定ファイルのXML解析に失敗.";
        case ravisk_error::no_matching_description:
            return L"設定ファイルを解析した結果、対応するバージョンの記述が見つからなかった.";
        case ravisk_error::no_target_set_up:
            return L"設定を書き込む対象がセットアップされていない環境である.";
        case ravisk_error::unknown:
            break;
    }
    return L"不明なエラーが発生.";
}

// Copies at most the field's capacity and answers how much was stored.
template <typename Char>
int32_t store(Char (&field)[result_text_capacity], std::basic_string_view<Char> text) {
    // A longer text is cut at 256 units and fills the field completely, leaving no NUL.
    const std::size_t n = std::min(text.size(), result_text_capacity);
    std::copy_n(text.data(), n, field);
    return static_cast<int32_t>(n);
}

ravisk_result_w empty_result() noexcept {
    ravisk_result_w result;
    // Zeroing also clears the padding byte after succeeded, which callers reading fixed offsets
    // would otherwise see.
    std::memset(&result, 0, sizeof result);
    return result;
}

}  // namespace

ravisk_result_w success_result(std::wstring_view association) noexcept {
    ravisk_result_w result = empty_result();
    result.succeeded = 1;
    result.association_length = store(result.association, association);
    return result;
}

ravisk_result_w failure_result(ravisk_error code) noexcept {
    ravisk_result_w result = empty_result();
    result.message_length = store(result.message, error_text(code));
    // A success record keeps error_code 0, the same value as setting_file_empty, so the code means
    // something only when succeeded is 0.
    result.error_code = static_cast<int32_t>(code);
    return result;
}

ravisk_result_a to_ansi_result(const ravisk_result_w& wide) noexcept {
    ravisk_result_a result;
    // Zeroed first, so a failure in the try leaves both lengths at 0 while succeeded and
    // error_code are kept.
    std::memset(&result, 0, sizeof result);
    result.succeeded = wide.succeeded;
    result.error_code = wide.error_code;
    try {
        const std::string association = velm::narrow(
            std::wstring_view(wide.association, static_cast<std::size_t>(wide.association_length)));
        const std::string message = velm::narrow(
            std::wstring_view(wide.message, static_cast<std::size_t>(wide.message_length)));
        // Lengths are recounted in bytes after narrowing, so a double-byte text reaches the 256
        // cut sooner.
        result.association_length = store(result.association, std::string_view(association));
        result.message_length = store(result.message, std::string_view(message));
    } catch (...) {
        // Out of memory for a few hundred bytes: the record keeps its code, without texts.
    }
    return result;
}

}  // namespace xml_access_library
