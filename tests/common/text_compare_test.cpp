/*
 * Checks the case-insensitive comparisons in velm: `equal_ignoring_case` compares text one
 * character at a time over the whole length and folds letter case, including letters beyond ASCII.
 * It does not expand one letter into two. `starts_with_ignoring_case` matches a prefix the same
 * way, so an empty prefix always matches and a text shorter than the prefix never does.
 */
#include "velm/text_compare.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextCompare, EqualIsOrdinalWithoutLetterCase) {
    const struct {
        std::wstring a;
        std::wstring b;
        bool equal;
    } cases[] = {
        {L"VelmDIC", L"velmdic", true},
        {L"\u00C4.dic", L"\u00E4.DIC", true},  // letters beyond ASCII fold too
        {L"", L"", true},
        {L"a.dic", L"a.dic ", false},
        {L"", L"a", false},
        {L"abc", L"abd", false},
        {L"stra\u00DFe", L"STRASSE", false},  // ordinal: no expansion of one letter into two
        {std::wstring(L"a\0b", 3), std::wstring(L"A\0C", 3), false},  // the whole length counts
        {std::wstring(L"a\0b", 3), std::wstring(L"A\0B", 3), true},
    };
    // Each pair is compared in both orders, so the equality must be symmetric. SCOPED_TRACE prints
    // the failing pair.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " ~ " + testing::PrintToString(c.b));
        EXPECT_EQ(velm::equal_ignoring_case(c.a, c.b), c.equal);
        EXPECT_EQ(velm::equal_ignoring_case(c.b, c.a), c.equal);
    }
    // A default-constructed view has no data pointer and length zero, yet it must equal an empty
    // literal.
    EXPECT_TRUE(velm::equal_ignoring_case(std::wstring_view(), L""));
}

TEST(TextCompare, PrefixWithoutLetterCase) {
    const struct {
        std::wstring text;
        std::wstring prefix;
        bool starts;
    } cases[] = {
        {L"HKEY_CURRENT_USER\\Software", L"hkey_current_user\\", true},
        {L"C:\\Windows\\System32\\x", L"c:\\WINDOWS\\system32", true},
        {L"abc", L"", true},
        {L"abc", L"ABC", true},
        {L"HKEY_CURRENT", L"HKEY_CURRENT_USER\\", false},  // shorter than the prefix
        {L"HKEY_LOCAL_MACHINE\\x", L"HKEY_CURRENT_USER\\", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " / " + testing::PrintToString(c.prefix));
        EXPECT_EQ(velm::starts_with_ignoring_case(c.text, c.prefix), c.starts);
    }
}

}  // namespace
