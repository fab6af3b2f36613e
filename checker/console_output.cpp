/*
 * Writes the checker's UTF-16 text to standard output. A console gets the text unchanged; a file
 * or pipe gets UTF-8 with CR LF line ends.
 */
#include "console_output.h"

#include "velm/text.h"

#include <windows.h>

namespace lexcheck {

void WriteOutput(const std::wstring& text) {
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD mode = 0;
    DWORD written = 0;
    // GetConsoleMode succeeds only on a console handle, which takes UTF-16 directly.
    if (::GetConsoleMode(out, &mode)) {
        ::WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    std::string bytes = velm::narrow(text, velm::cp_utf8);
    // Inserting CR at the LF's index shifts that LF one place right, so the search resumes two
    // past the insert point to skip it.
    for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 2)) {
        bytes.insert(at, 1, '\r');  // CR LF, as text files on Windows end their lines
    }
    ::WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace lexcheck
