// The installer's slash switches and the settings of one run that follow from them.
#pragma once

#include "run_settings.h"

#include <string>

// What the command line hands to the roads besides the process-wide RunSettings.
struct ParsedCommandLine {
    std::wstring setupFilePath;          // absolute; empty for a removal run without /F=
    int requestedVersion = VERSION_ASK;  // a version of 18 or more, VERSION_NEWEST or VERSION_ASK
    std::wstring productId;              // for silent removal
};

constexpr int kParseFailed = 0;   // a message has been recorded
constexpr int kParseProceed = 1;
constexpr int kParseHelp = 2;

// Parses the UTF-16 argument vector (argv[0], the program, is not looked at).
int ParseCommandLine(int argc, const wchar_t* const* argv, RunSettings& settings,
                     ParsedCommandLine& parsed);
