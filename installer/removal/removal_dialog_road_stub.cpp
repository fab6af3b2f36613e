#include "removal_dialog_road.h"

// The removal dialog is not part of this build yet: the interactive removal fails without
// a message of its own.
int RunRemovalDialog() { return 1; }
