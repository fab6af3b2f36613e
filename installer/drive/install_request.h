// Building the install request of one run from the setup description: which installed
// VELM version takes the package, and the settings and dictionary lists its host library
// is given.
#pragma once

#include <string>

class CPropertyListW;

// `version` is the requested version on entry (a number, VERSION_NEWEST or VERSION_ASK)
// and the installed version chosen on success. False when the request is not complete;
// the reason has then been recorded as a message (or the user cancelled the version
// choice, which shows its own notice).
bool ReadInstallRequest(const std::wstring& setupFilePath, int& version, CPropertyListW& request);
