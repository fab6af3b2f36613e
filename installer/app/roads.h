// The two roads of a run. Each takes the parsed command line (the process-wide
// RunSettings are in GetRunSettings()) and returns the run's result.
#pragma once

#include "command_line.h"

using Road = int (*)(const ParsedCommandLine&);

struct Roads {
    Road install;
    Road removal;
};

// Installs the package described by the setup description.
int RunInstallRoad(const ParsedCommandLine& parsed);
// Removes installed dictionary products.
int RunRemovalRoad(const ParsedCommandLine& parsed);
