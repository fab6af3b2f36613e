// One version section of the setup description, "<Version=...>" to "</Version>", with
// the items between.
#pragma once

#include "setting_item.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Added to the version number of a ranged section.
constexpr int kVersionAndEarlier = 0x1000;
constexpr int kVersionAndLater = 0x2000;
constexpr int kVersionNumberMask = 0x0FFF;
// The oldest VELM version that installs add-on dictionaries.
constexpr int kOldestVelmVersion = 18;

// The version condition of a section opener "<Version=N>", "<Version=-N>" (N and
// earlier) or "<Version=N->" (N and later), N read as a decimal integer (leading blanks
// and a sign allowed, reading stops at the first non-digit) of 18 to 4095; none when the
// line is not exactly such an opener.
std::optional<int> ReadSectionOpener(const std::wstring& line);

inline constexpr wchar_t kSectionCloser[] = L"</Version>";

class CElement {
public:
    CElement() = default;
    virtual ~CElement() = default;

    void Open(int versionCondition) {
        versionCondition_ = versionCondition;
        open_ = true;
    }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    void AddItem(std::unique_ptr<CItem> item) { items_.push_back(std::move(item)); }

    int GetVersionCondition() const { return versionCondition_; }
    int GetVersion() const { return versionCondition_ & kVersionNumberMask; }
    bool IsAndEarlier() const { return (versionCondition_ & kVersionAndEarlier) != 0; }
    bool IsAndLater() const { return (versionCondition_ & kVersionAndLater) != 0; }
    const std::vector<std::unique_ptr<CItem>>& GetItems() const { return items_; }

private:
    int versionCondition_ = 0;
    std::vector<std::unique_ptr<CItem>> items_;
    bool open_ = false;
};
