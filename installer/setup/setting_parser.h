// The setup description in memory: global items and version sections, read line by
// line with the first error reported by its line number.
#pragma once

#include "setting_element.h"
#include "setting_item.h"

#include <memory>
#include <string>
#include <vector>

class CFileAccess;

// One fault of a setup description: the number of the line it stands on (0 for the end of
// the file inside an open section) and the line as read.
struct SettingError {
    int line = 0;
    std::wstring text;
};

class CSettingParser {
public:
    CSettingParser() = default;
    virtual ~CSettingParser() = default;

    // Reads the whole file. False after recording message 9 (cannot open), 6 (syntax,
    // unclosed section, over-long line) or 1 (memory); nothing of the file is kept then.
    bool Load(const std::wstring& path);

    // Reads the file as Load does but goes on past every faulty line, leaving that line
    // out, so that each fault is found; records no message. A line too long to read still
    // ends the reading. False only when the file cannot be opened.
    bool LoadCollectingErrors(const std::wstring& path, std::vector<SettingError>& errors);

    const std::vector<std::unique_ptr<CElement>>& GetSections() const { return sections_; }
    const std::vector<std::unique_ptr<CItem>>& GetGlobalItems() const { return globalItems_; }

    // The range of installed VELM versions the package is read for, set before loading.
    void SetInstalledRange(int lowest, int highest) {
        lowestVersion_ = lowest;
        highestVersion_ = highest;
    }
    int GetLowestVersion() const { return lowestVersion_; }
    int GetHighestVersion() const { return highestVersion_; }

private:
    bool ReadLines(CFileAccess& file);
    bool ReadOutsideSection(std::unique_ptr<CElement>& current, const std::wstring& line);
    bool ReadInsideSection(std::unique_ptr<CElement>& current, const std::wstring& line);
    // Records the fault of a line, or notes it when collecting; false when reading stops.
    bool LineError(int lineNumber, const std::wstring& line);
    void Clear();

    std::vector<std::unique_ptr<CElement>> sections_;
    std::vector<std::unique_ptr<CItem>> globalItems_;
    int lowestVersion_ = 0;
    int highestVersion_ = 0;
    std::vector<SettingError>* collected_ = nullptr;  // set while collecting every fault
};
