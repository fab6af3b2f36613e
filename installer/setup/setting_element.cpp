#include "setting_element.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::wstring_view kOpenerHead = L"<Version=";

// N itself: decimal digits only, at least 18, and small enough to leave the range bits
// of the condition free.
std::optional<int> ReadSectionVersion(std::wstring_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    int value = 0;
    for (wchar_t ch : digits) {
        if (ch < L'0' || ch > L'9') {
            return std::nullopt;
        }
        value = std::min(value * 10 + (ch - L'0'), kVersionNumberMask + 1);
    }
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
    int range = 0;
    if (value.starts_with(L'-')) {
        range = kVersionAndEarlier;
        value.remove_prefix(1);
    } else if (value.ends_with(L'-')) {
        range = kVersionAndLater;
        value.remove_suffix(1);
    }
    const auto version = ReadSectionVersion(value);
    if (!version) {
        return std::nullopt;
    }
    return *version + range;
}
