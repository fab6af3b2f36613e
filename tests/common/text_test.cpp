/*
 * Checks conversion between wide text and code-page bytes. `narrow` and `widen` convert, and
 * without a code page they use the process ANSI code page. The `_exact` variants return an empty
 * optional instead of substituting when a character has no form in the target or the bytes do not
 * decode.
 */
#include "velm/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, ShiftJisRoundTrip) {
    const std::wstring text = L"VELM辞書ｶﾅ";
    const std::string sjis = velm::narrow(text, velm::cp_shift_jis);
    EXPECT_EQ(sjis, "VELM\x8E\xAB\x8F\x91\xB6\xC5");
    EXPECT_EQ(velm::widen(sjis, velm::cp_shift_jis), text);
}

TEST(Text, AnsiCodePageIsShiftJisUnderTheTestLocale) {
    // These tests assume the process runs under ANSI code page 932, so the default narrowing must
    // equal explicit Shift-JIS.
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_EQ(velm::narrow(L"辞書"), velm::narrow(L"辞書", velm::cp_shift_jis));
}

TEST(Text, ExactConversionRefusesWhatTheCodePageLacks) {
    EXPECT_FALSE(velm::narrow_exact(L"\u00e9", velm::cp_shift_jis).has_value());  // é has no 932 form
    EXPECT_FALSE(velm::narrow_exact(L"a\xD800", velm::cp_utf8).has_value());      // lone surrogate
    ASSERT_TRUE(velm::narrow_exact(L"辞", velm::cp_shift_jis).has_value());
    // Empty input is a successful conversion to an empty string, not an empty optional.
    EXPECT_EQ(*velm::narrow_exact(L"", velm::cp_shift_jis), "");
    EXPECT_FALSE(velm::widen_exact("\x82", velm::cp_shift_jis).has_value());  // truncated lead byte
    EXPECT_EQ(velm::widen_exact("\xEF\xBD\xB1", velm::cp_utf8).value(), L"ｱ");
}

TEST(Text, EmptyInputs) {
    EXPECT_EQ(velm::widen(""), L"");
    EXPECT_EQ(velm::narrow(L""), "");
}

}  // namespace
