/*
 * Reads header fields of dictionary files at fixed offsets through ReadFileBytes: a one-byte
 * format code, a 64-byte title that is either ANSI or UTF-16 big-endian, and a two-byte big-endian
 * DRT value. Each reader first checks that a path was set, and a title reader stores the decoded
 * title in title_ before returning it.
 */
#include "dic_probes.h"

#include "file_bytes.h"

#include "velm/text.h"

#include <cstring>
#include <cwchar>

namespace {

constexpr uint32_t kFormatCodeOffset = 19;
constexpr uint32_t kTitleOffset = 64;
constexpr uint32_t kTitleBytes = 64;
constexpr uint32_t kDrtValueOffset = 774;

}  // namespace

bool CDicComsBase::SetFilePath(const wchar_t* path) {
    if (!path || *path == L'\0' || std::wcslen(path) > kMaxPathChars) {
        return false;
    }
    filePath_ = path;
    return true;
}

unsigned CDicComs::GetFormatCode() {
    if (FilePath().empty()) {
        return 0;
    }
    const auto byte = ReadFileBytes(FilePath(), kFormatCodeOffset, 1);
    // The byte is taken as unsigned, so values 128 to 255 stay positive.
    return byte ? static_cast<unsigned char>((*byte)[0]) : 0;
}

std::optional<std::wstring> CDicComs::GetTitle() {
    if (FilePath().empty()) {
        return std::nullopt;
    }
    const auto bytes = ReadFileBytes(FilePath(), kTitleOffset, kTitleBytes);
    if (!bytes) {
        return std::nullopt;
    }
    // The field need not end with a NUL: all 64 bytes may be text.
    title_ = velm::widen(std::string_view(bytes->data(), ::strnlen(bytes->data(), kTitleBytes)));
    if (title_.size() > kMaxTitleChars) {
        title_.resize(kMaxTitleChars);
    }
    return title_;
}

std::optional<std::wstring> CDsyComs::GetTitle() {
    if (FilePath().empty()) {
        return std::nullopt;
    }
    const auto bytes = ReadFileBytes(FilePath(), kTitleOffset, kTitleBytes);
    if (!bytes) {
        return std::nullopt;
    }
    title_.clear();
    // Each pair of bytes is one unit, high byte first: 0x00 0x41 gives L'A'. At most 32 units are
    // read, and the first zero unit ends the title.
    for (uint32_t i = 0; i < kTitleBytes; i += 2) {
        const auto high = static_cast<unsigned char>((*bytes)[i]);
        const auto low = static_cast<unsigned char>((*bytes)[i + 1]);
        const auto unit = static_cast<wchar_t>((high << 8) | low);
        if (unit == L'\0') {
            break;
        }
        title_.push_back(unit);
    }
    return title_;
}

int32_t CDrtComs::GetDrtValue() {
    if (FilePath().empty()) {
        return 0;
    }
    // With no path the result is 0, but an unreadable file gives kInvalidDrtValue.
    const auto bytes = ReadFileBytes(FilePath(), kDrtValueOffset, 2);
    if (!bytes) {
        return kInvalidDrtValue;
    }
    const unsigned value = (static_cast<unsigned char>((*bytes)[0]) << 8) |
                           static_cast<unsigned char>((*bytes)[1]);
    // For example, bytes 0xFF 0xFF give -1, and 0x00 0x02 give kInvalidDrtValue.
    switch (value) {
    case 0x0000:
        return 0;
    case 0x0001:
        return 1;
    case 0xFFFF:
        return -1;
    default:
        return kInvalidDrtValue;
    }
}
