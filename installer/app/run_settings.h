// Process-wide settings of one installer run.
#pragma once

#include <string>

// Requested-version values besides a VELM version number (18 or more).
constexpr int VERSION_NEWEST = 256;  // install into the newest installed version that qualifies
constexpr int VERSION_ASK = 512;     // ask the user when more than one version qualifies

// Paths are limited to 259 characters plus terminator, as in the fixed buffers that host
// libraries expect.
constexpr size_t kMaxPathChars = 259;

struct RunSettings {
    bool silentMode = false;
    std::wstring logFilePath;  // empty when the run writes no log
    bool adminMode = false;
    bool removalRequested = false;
    bool removalTitle = false;  // boxes carry the removal title
    bool finalMessageSuppressed = false;
};

// The settings of this process's run.
RunSettings& GetRunSettings();
