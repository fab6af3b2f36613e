// The comparisons live in the common library; this header stays while the profile
// registry code still includes it by this name.
#pragma once

#include "velm/text_compare.h"
