#include "roads.h"

// The install road is not available in this build: the run fails without a message of
// its own and ends with "インストールに失敗しました。".
int RunInstallRoad(const ParsedCommandLine&) { return 1; }
