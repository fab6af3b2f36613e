#include "roads.h"

// The removal road is not available in this build: the run fails without a message of
// its own and ends with "インストールに失敗しました。".
int RunRemovalRoad(const ParsedCommandLine&) { return 1; }
