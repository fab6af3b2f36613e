// Which VELM version the user is typing with, found through VELM's own library: the first
// installed version from 21 up whose keyboard layout is the one in use.
#pragma once

#include <windows.h>

#include <optional>

struct ActiveVelm {
    int version = 0;
    HKL layout = nullptr;
};

// None when velmlib.dll cannot be loaded with all four entry points, when it cannot say
// which layout is in use, or when no version of 21 or later owns that layout.
std::optional<ActiveVelm> FindActiveVelm();
