// Where a loaded module lives. The name is asked for in a buffer that grows until it fits:
// a name cut at a fixed length would silently name another folder.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace velm {

// The full file name of a loaded module (null: the running program); none when the system
// cannot give it.
std::optional<std::wstring> module_file_name(HMODULE module = nullptr);

// The folder of the running program, ending with a backslash; none when its file name
// cannot be obtained.
std::optional<std::wstring> program_folder();

}  // namespace velm
