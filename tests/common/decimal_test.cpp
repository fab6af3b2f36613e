/*
 * Table tests for the decimal reader: optional white space, an optional sign and ASCII digits,
 * reading stops at the first other character, and values outside int are held at INT_MIN or
 * INT_MAX and flagged out of range.
 */
#include "velm/decimal.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// decimal_value must give the same value as read_decimal for every row. 4294967316 is 2^32 + 20,
// so a reading that wrapped would give 20.
TEST(Decimal, ReadsTheLeadingIntegerAsTheCRuntimeDoes) {
    const struct {
        std::wstring text;
        int value;
        bool digits;
        bool inRange;
    } cases[] = {
        {L"", 0, false, true},
        {L"x12", 0, false, true},
        {L"+", 0, false, true},
        {L"- 5", 0, false, true},      // white space only before the sign
        {L"\uFF11\uFF12", 0, false, true},  // full-width digits are no digits
        {L"0", 0, true, true},
        {L"0021", 21, true, true},
        {L" \t+34", 34, true, true},
        {L"\r\n-7", -7, true, true},
        {L"34abc", 34, true, true},
        {L"20 ", 20, true, true},
        {L"2147483647", INT_MAX, true, true},
        {L"-2147483648", INT_MIN, true, true},
        {L"2147483648", INT_MAX, true, false},
        {L"-2147483649", INT_MIN, true, false},
        {L"4294967316", INT_MAX, true, false},  // held, never wrapped round to 20
        {L"-99999999999999999999999", INT_MIN, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const velm::decimal_reading r = velm::read_decimal(c.text);
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.has_digits, c.digits);
        EXPECT_EQ(r.in_range, c.inRange);
        EXPECT_EQ(velm::decimal_value(c.text), c.value);
    }
}

// Zero counts only as the single character 0; other text passes when it reads as a nonzero number,
// so 9x and " 5" pass while 00, " 0" and -0 fail.
TEST(Decimal, ZeroIsANumberOnlyWhenWrittenAsZero) {
    for (const wchar_t* text : {L"0", L"5", L" 5", L"-1", L"9x"}) {
        EXPECT_TRUE(velm::is_decimal_number(text)) << testing::PrintToString(std::wstring(text));
    }
    for (const wchar_t* text : {L"", L"x", L"00", L" 0", L"0x", L"-0", L"+"}) {
        EXPECT_FALSE(velm::is_decimal_number(text)) << testing::PrintToString(std::wstring(text));
    }
}

}  // namespace
