// Names of the elements of VELM's list settings. Digits are full-width, as VELM spells
// them; a list of ten counts 1 .. 9 and then 0.
#pragma once

#include <string>
#include <vector>

namespace velm::profile {

// prefix + 1 .. count in full-width digits ("不使用辞書１" .. "不使用辞書３０").
std::vector<std::wstring> NumberedNames(const std::wstring& prefix, int count);
// prefix + １ .. ９, ０.
std::vector<std::wstring> TenNames(const std::wstring& prefix);
// prefix + 1 .. count in ASCII digits.
std::vector<std::wstring> AsciiNumberedNames(const std::wstring& prefix, int count);

// "システム辞書１" .. "システム辞書９", "システム辞書０", "システム辞書１１" .. "システム辞書２０":
// the twenty dictionaries of a dictionary set. No element carries the number ten.
const std::vector<std::wstring>& SystemDictionaryNames();
// The first ten of them, all that VELM versions 1 to 27 know.
std::vector<std::wstring> OldSystemDictionaryNames();
// "不使用辞書１" .. "不使用辞書３０": the list of dictionaries set aside as unused.
const std::vector<std::wstring>& UnusedDictionaryNames();

}  // namespace velm::profile
