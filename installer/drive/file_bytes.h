// Reading a few bytes at a fixed offset of a file, as the dictionary probes do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Exactly `count` bytes from `offset`, or none when the file cannot be opened, positioned
// or read that far. The file is closed again before returning.
std::optional<std::string> ReadFileBytes(const std::wstring& path, uint32_t offset, uint32_t count);
