// The machine-wide key under which VELM lists its DRT dictionaries.
#pragma once

// True when the key opens with full access, or can be created so (non-volatile, no class)
// where it is missing: the test that this process may change the registrations.
bool OpenOrCreateDrtRegistrationsKey();
