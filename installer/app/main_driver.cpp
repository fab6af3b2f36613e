/*
 * Parses the arguments into the process-wide settings, returns 1 on a parse failure or 0 after
 * help, then follows the removal or install road.
 */
#include "main_driver.h"

#include "run_settings.h"

int RunMain(int argc, const wchar_t* const* argv, const Roads& roads) {
    ParsedCommandLine parsed;
    switch (ParseCommandLine(argc, argv, GetRunSettings(), parsed)) {
    case kParseFailed:
        return 1;
    case kParseHelp:
        return 0;
    default:
        break;
    }
    if (GetRunSettings().removalRequested) {
        return roads.removal(parsed);
    }
    return roads.install(parsed);
}
