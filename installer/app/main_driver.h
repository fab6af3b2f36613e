// The main driver: one run from the argument vector to the road's result.
#pragma once

#include "roads.h"

// Returns 0 or 1, or for silent removal the removal result.
int RunMain(int argc, const wchar_t* const* argv, const Roads& roads);
