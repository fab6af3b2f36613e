// The silent-mode log: one time-stamped line (and a detail line) per entry, in the ANSI
// code page with CR LF line ends, appended by a separate open and close each time.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// "YYYY/MM/DD hh:mm:ss " of the given local time.
std::wstring FormatLogTime(const SYSTEMTIME& localTime);

// The bytes of one entry: time, text and line feed, then the detail and a line feed when
// there is one. At most 1024 bytes before line ends become CR LF; a longer entry is cut
// at a character boundary and still ends its line.
std::string BuildLogEntry(const SYSTEMTIME& localTime, const std::wstring& text,
                          const std::optional<std::wstring>& detail);

// Appends an entry to the file; nothing happens when the path is empty or the file
// cannot be opened.
void AppendLogEntry(const std::wstring& logFilePath, const std::wstring& text,
                    const std::optional<std::wstring>& detail = std::nullopt);
