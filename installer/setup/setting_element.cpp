#include "setting_element.h"

#include "velm/decimal.h"

#include <string_view>

namespace {

constexpr std::wstring_view kOpenerHead = L"<Version=";

// N itself, read as every number of the description is read (blanks, a sign, digits up to
// the first non-digit), at least 18 and small enough to leave the range bits of the
// condition free.
std::optional<int> ReadSectionVersion(std::wstring_view text) {
    const int value = velm::decimal_value(text);
    if (value < kOldestVelmVersion || value > kVersionNumberMask) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<int> ReadSectionOpener(const std::wstring& line) {
    const std::wstring_view text(line);
    if (!text.starts_with(kOpenerHead) || !text.ends_with(L'>') ||
        text.size() < kOpenerHead.size() + 1) {
        return std::nullopt;
    }
    std::wstring_view value = text.substr(kOpenerHead.size(), text.size() - kOpenerHead.size() - 1);
    // The trailing minus is looked at first: "-20-" is then "N and later" of -20, which no
    // version is, rather than a section that reads both ways.
    int range = 0;
    if (value.ends_with(L'-')) {
        range = kVersionAndLater;
        value.remove_suffix(1);
    } else if (value.starts_with(L'-')) {
        range = kVersionAndEarlier;
        value.remove_prefix(1);
    }
    const auto version = ReadSectionVersion(value);
    if (!version) {
        return std::nullopt;
    }
    return *version + range;
}
