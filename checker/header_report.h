// A dictionary header as the header library sees it, for the checker's /H.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lexcheck {

struct CheckResult {
    std::wstring name;  // "file_id", "type_tag", ...
    bool passed = false;
    int code = 0;  // the access_result code of a failed check
};

struct KindChecks {
    int kind = 0;
    std::wstring name;  // "user_dic", ...
    std::vector<CheckResult> checks;
};

struct HeaderReport {
    std::wstring path;
    bool opened = false;
    // The recognised kind; without one, checks hold every kind's results.
    std::optional<int> kind;
    std::wstring kindName;
    std::wstring accessClass;  // "dic_access", "dar_access", "legacy_dar_access"
    std::vector<KindChecks> checks;
    std::optional<std::wstring> title;
    std::optional<unsigned> typeCode;
    std::optional<unsigned> typeVersion;
    std::optional<std::wstring> madeDate;  // "YY-MM-DD" as the header stores it
    std::optional<std::vector<std::uint8_t>> uniqueId;
    std::optional<bool> kept;  // the flag that keeps the file when its product is removed
};

// Recognises the header among all six kinds with all seven checks.
HeaderReport InspectHeader(const std::wstring& path);

}  // namespace lexcheck
