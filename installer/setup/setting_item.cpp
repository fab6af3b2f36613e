/*
 * Reads one "Key=value,..." line of the setup description into a kind code and its values.
 * CItem::Read looks the key up in kKeys, splits the rest with SplitValues and checks only the
 * first value against the key's form with HasForm. The item is filled only when all three steps
 * pass, so a failed read leaves it empty with kKindNone.
 */
#include "setting_item.h"

#include "velm/decimal.h"

#include <iterator>
#include <string_view>

namespace {

// kAny takes any values, even none; kSwitch needs the first value to be exactly "true" or "false";
// kRange needs a decimal number from low to high, both included.
enum class ValueForm { kAny, kSwitch, kRange };

struct KeyRule {
    int kind;
    std::wstring_view key;
    ValueForm form;
    int low;
    int high;
};

// Keys match exactly, case included; low and high count only for kRange rows, so SelectorMode
// takes -1, 0 or 1 and DicSetNo 0 to 9.
constexpr KeyRule kKeys[] = {
    {kKindFolder, L"Folder", ValueForm::kAny, 0, 0},
    {kKindLicense, L"License", ValueForm::kAny, 0, 0},
    {kKindManual, L"Manual", ValueForm::kAny, 0, 0},
    {kKindUpdateOnly, L"UpdateOnly", ValueForm::kSwitch, 0, 0},
    {kKindForceUserDir, L"ForceUserDir", ValueForm::kSwitch, 0, 0},
    {kKindDicSetNo, L"DicSetNo", ValueForm::kRange, 0, 9},
    {kKindDicSetNoEx, L"DicSetNoEx", ValueForm::kRange, 0, 9},
    {kKindSetDic, L"SetDic", ValueForm::kAny, 0, 0},
    {kKindSetAbbDic, L"SetAbbDic", ValueForm::kAny, 0, 0},
    {kKindSetAcsDic, L"SetAcsDic", ValueForm::kAny, 0, 0},
    {kKindSetDrtDic, L"SetDrtDic", ValueForm::kAny, 0, 0},
    {kKindSetExmDic, L"SetExmDic", ValueForm::kAny, 0, 0},
    {kKindSelectorMode, L"SelectorMode", ValueForm::kRange, -1, 1},
    {kKindUseAdminMode, L"UseAdminMode", ValueForm::kSwitch, 0, 0},
    {kKindUseUninstaller, L"UseUninstaller", ValueForm::kSwitch, 0, 0},
    {kKindProductID, L"ProductID", ValueForm::kAny, 0, 0},
    {kKindProductName, L"ProductName", ValueForm::kAny, 0, 0},
    {kKindOrvaneOnlineUpdate, L"OrvaneOnlineUpdate", ValueForm::kAny, 0, 0},
};

// Linear search over kKeys; an unknown key gives null.
const KeyRule* FindKey(std::wstring_view key) {
    for (const KeyRule& rule : kKeys) {
        if (rule.key == key) {
            return &rule;
        }
    }
    return nullptr;
}

// Splits at every ","; "\," is a comma inside a value, every other backslash stays.
std::vector<std::wstring> SplitValues(std::wstring_view text) {
    std::vector<std::wstring> values;
    std::wstring value;
    for (size_t i = 0; i < text.size(); ++i) {
        // "a\,b,,c" gives "a,b" and "c": the escaped comma stays in the value and the empty value
        // between the two commas is dropped.
        if (text[i] == L'\\' && i + 1 < text.size() && text[i + 1] == L',') {
            value.push_back(L',');
            ++i;
        } else if (text[i] == L',') {
            if (!value.empty()) {
                values.push_back(std::move(value));
            }
            value.clear();
        } else {
            value.push_back(text[i]);
        }
    }
    if (!value.empty()) {
        values.push_back(std::move(value));
    }
    return values;
}

bool HasForm(const KeyRule& rule, const std::vector<std::wstring>& values) {
    if (rule.form == ValueForm::kAny) {
        return true;
    }
    if (values.empty()) {
        return false;
    }
    const std::wstring& first = values.front();
    if (rule.form == ValueForm::kSwitch) {
        return first == L"true" || first == L"false";
    }
    const int number = velm::decimal_value(first);
    // Both must hold: the text passes is_decimal_number and its value lies in [low, high];
    // DicSetNo=12 fails because 12 is above 9.
    return velm::is_decimal_number(first) && number >= rule.low && number <= rule.high;
}

}  // namespace

// Relies on the five dictionary kinds being numbered in one run, 8 to 12.
bool IsDictionaryKind(int kind) { return kind >= kKindSetDic && kind <= kKindSetExmDic; }

bool CItem::Read(const std::wstring& line) {
    kind_ = kKindNone;
    values_.clear();
    // A line starting with "<" is a section tag, never an item.
    if (!line.empty() && line.front() == L'<') {
        return false;
    }
    const size_t equals = line.find(L'=');
    // A key is needed before "=" and something after it, so "=x" and "Folder=" both fail; the key
    // ends at the first "=", so later "=" signs stay in the values.
    if (equals == std::wstring::npos || equals == 0 || equals + 1 == line.size()) {
        return false;
    }
    const KeyRule* rule = FindKey(std::wstring_view(line).substr(0, equals));
    if (!rule) {
        return false;
    }
    // A value part such as ",," splits to nothing; for a kAny key that still reads as success with
    // no values.
    std::vector<std::wstring> values = SplitValues(std::wstring_view(line).substr(equals + 1));
    if (!HasForm(*rule, values)) {
        return false;
    }
    kind_ = rule->kind;
    values_ = std::move(values);
    return true;
}

std::optional<std::wstring> CItem::GetFirstValue() const {
    if (values_.empty()) {
        return std::nullopt;
    }
    return values_.front();
}
