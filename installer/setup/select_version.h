// The choice of the installed VELM version a package goes into.
#pragma once

#include <vector>

// `requested` is a VELM version number, VERSION_NEWEST or VERSION_ASK; `acceptable` are
// the versions that can take the package. Returns the installed version to use, or -1:
// a message has been recorded (also when the choice dialog cannot be created), or the
// user cancelled the choice (the cancellation notice has then been shown and the final
// message suppressed).
int SelectVersion(int requested, const std::vector<int>& acceptable);
