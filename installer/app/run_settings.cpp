/*
 * A function-local static holds the one RunSettings, built on first call.
 */
#include "run_settings.h"

RunSettings& GetRunSettings() {
    static RunSettings settings;
    return settings;
}
