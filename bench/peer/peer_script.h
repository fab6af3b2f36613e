// The peer installer's script: an installer of the script language the peer's compiler
// reads that copies the same files and writes the same registry keys and values as the
// installation it is made from, silently.
#pragma once

#include "install_state.h"

#include <string>

namespace velm::bench {

// The script's text. Every file is taken from `payload` (a folder name relative to the
// script) under the number of its place in state.files. Throws std::runtime_error for a
// value the script cannot write or a key it cannot create (an empty key without values).
std::wstring peer_script(const install_state& state, const std::wstring& payload);

}  // namespace velm::bench
