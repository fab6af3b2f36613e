// Finding the running file access broker, or starting it, and the process-wide handle of
// its window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace velm_file_proxy::detail {

// 0 when the broker is known and has registered this process; otherwise an error number.
// Serialised across processes by the server mutex.
DWORD find_or_start_broker();

// The cached broker window when it is still a window; null otherwise.
HWND live_broker_window();

// The program to start: the folder of the first elevation-policy entry whose AppPath
// equals (ignoring case) the folder it must match, followed by VMFSVR34.EXE.
std::optional<std::wstring> broker_program_path();

// The folder the first entry's AppPath must match: VELM 34's registered program folder
// as the 64-bit registry view holds it; none when it cannot be read there.
std::optional<std::wstring> program_folder_64();

}  // namespace velm_file_proxy::detail
