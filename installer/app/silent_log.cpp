/*
 * Builds and appends silent-mode log entries: the time prefix and texts are joined in UTF-16,
 * converted to the ANSI code page, cut to at most 1024 bytes, and only then have their line feeds
 * widened to CR LF before one append-only write.
 */
#include "silent_log.h"

#include "velm/text.h"
#include "velm/unique_resource.h"

#include <cstdio>

namespace {

constexpr size_t kMaxEntryBytes = 1024;

// The longest prefix of `text` whose ANSI form has at most `limit` bytes, never splitting
// a surrogate pair.
std::string NarrowWithin(const std::wstring& text, size_t limit) {
    std::string whole = velm::narrow(text);
    if (whole.size() <= limit) {
        return whole;
    }
    size_t low = 0;
    size_t high = text.size();
    // Binary search over prefix lengths: mid rounds up so low always advances, and low ends as the
    // longest prefix whose narrowed form fits.
    while (low < high) {  // longest fitting prefix length; byte count grows with the prefix
        const size_t mid = (low + high + 1) / 2;
        if (velm::narrow(std::wstring_view(text).substr(0, mid)).size() <= limit) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    // A prefix ending in a high surrogate would narrow half a pair, so it is shortened by one.
    if (low > 0 && IS_HIGH_SURROGATE(text[low - 1])) {
        --low;
    }
    return velm::narrow(std::wstring_view(text).substr(0, low));
}

std::string WithCrLf(const std::string& entry) {
    std::string out;
    out.reserve(entry.size() + 8);
    for (char c : entry) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

}  // namespace

std::wstring FormatLogTime(const SYSTEMTIME& t) {
    wchar_t buffer[32];
    // The fixed format needs 20 characters plus terminator for four-digit years, within the 32 of
    // the buffer.
    std::swprintf(buffer, 32, L"%04d/%02d/%02d %02d:%02d:%02d ", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond);
    return buffer;
}

std::string BuildLogEntry(const SYSTEMTIME& localTime, const std::wstring& text,
                          const std::optional<std::wstring>& detail) {
    std::wstring entry = FormatLogTime(localTime) + text + L"\n";
    if (detail) {
        entry += *detail + L"\n";
    }
    std::string bytes = velm::narrow(entry);
    if (bytes.size() > kMaxEntryBytes) {
        entry.pop_back();  // the final line feed is kept whatever is cut before it
        // The cut text gets a limit of 1023 so that the line feed added back brings the entry to
        // at most 1024 bytes.
        bytes = NarrowWithin(entry, kMaxEntryBytes - 1) + "\n";
    }
    return bytes;
}

void AppendLogEntry(const std::wstring& logFilePath, const std::wstring& text,
                    const std::optional<std::wstring>& detail) {
    if (logFilePath.empty()) {
        return;
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    // CR LF widening comes after the size cut, so the bytes written may exceed 1024.
    const std::string bytes = WithCrLf(BuildLogEntry(now, text, detail));
    velm::unique_file file(CreateFileW(logFilePath.c_str(), FILE_APPEND_DATA,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return;
    }
    DWORD written = 0;
    WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}
