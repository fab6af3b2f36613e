/*
 * Builds lists of element names, each a prefix followed by a number counting from 1, mostly in
 * full-width digits. The two shared lists are built once, on first call, and then kept as
 * function-local statics.
 */
#include "velm/profile/element_names.h"

namespace velm::profile {
namespace {

// Shifts each ASCII digit to the full-width digit the same distance from full-width zero, so 12
// becomes "１２". The callers shown here pass only 0 to 30.
std::wstring full_width(int number) {
    std::wstring digits = std::to_wstring(number);
    for (wchar_t& digit : digits) {
        digit = static_cast<wchar_t>(L'０' + (digit - L'0'));
    }
    return digits;
}

}  // namespace

std::vector<std::wstring> NumberedNames(const std::wstring& prefix, int count) {
    std::vector<std::wstring> names;
    for (int i = 1; i <= count; ++i) {
        names.push_back(prefix + full_width(i));
    }
    return names;
}

// The tenth name ends in full-width zero rather than 10, so the names run 1 to 9 and then 0.
std::vector<std::wstring> TenNames(const std::wstring& prefix) {
    std::vector<std::wstring> names = NumberedNames(prefix, 9);
    names.push_back(prefix + full_width(0));
    return names;
}

std::vector<std::wstring> AsciiNumberedNames(const std::wstring& prefix, int count) {
    std::vector<std::wstring> names;
    for (int i = 1; i <= count; ++i) {
        names.push_back(prefix + std::to_wstring(i));
    }
    return names;
}

// Twenty names: the ten from TenNames, then 11 through 20 in full-width digits.
const std::vector<std::wstring>& SystemDictionaryNames() {
    static const std::vector<std::wstring> names = [] {
        std::vector<std::wstring> all = TenNames(L"システム辞書");
        for (int i = 11; i <= 20; ++i) {
            all.push_back(L"システム辞書" + full_width(i));
        }
        return all;
    }();
    return names;
}

// Same ten names as the start of SystemDictionaryNames, but built anew on each call.
std::vector<std::wstring> OldSystemDictionaryNames() { return TenNames(L"システム辞書"); }

const std::vector<std::wstring>& UnusedDictionaryNames() {
    static const std::vector<std::wstring> names = NumberedNames(L"不使用辞書", 30);
    return names;
}

}  // namespace velm::profile
