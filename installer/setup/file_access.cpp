#include "file_access.h"

#include "velm/text.h"

#include <windows.h>

#include <algorithm>
#include <new>

namespace {

constexpr size_t kReadAhead = 64 * 1024;
// A line of 1023 UTF-16 characters takes at most three bytes per character in UTF-8
// (two in Shift_JIS), plus its line end: any longer run of bytes cannot fit.
constexpr size_t kMaxLineBytes = 4096;

void CutAtNul(std::wstring& text) {
    const size_t nul = text.find(L'\0');
    if (nul != std::wstring::npos) {
        text.resize(nul);
    }
}

// A NUL ends its line, the way ReadLine delivers it: the rest of that line, its line end
// included, is dropped, and the next line follows on.
void CutLinesAtNul(std::wstring& text) {
    size_t kept = 0;
    bool dropping = false;
    for (const wchar_t ch : text) {
        if (ch == L'\0') {
            dropping = true;
        } else if (!dropping) {
            text[kept++] = ch;
        } else if (ch == L'\n') {
            dropping = false;
        }
    }
    text.resize(kept);
}

// Shortens text to at most `limit` characters without splitting a surrogate pair.
void Shorten(std::wstring& text, size_t limit) {
    if (text.size() <= limit) {
        return;
    }
    text.resize(IS_HIGH_SURROGATE(text[limit - 1]) ? limit - 1 : limit);
}

}  // namespace

CFileAccess::CFileAccess() : buffer_(kReadAhead) {}

CFileAccess::~CFileAccess() = default;

bool CFileAccess::Open(const std::wstring& path, bool forWriting) {
    if (path.empty() || forWriting) {
        return false;
    }
    Close();
    file_.reset(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_ || !FillBuffer()) {
        Close();
        return false;
    }
    const auto byte = [this](size_t i) {
        return i < filled_ ? static_cast<unsigned char>(buffer_[i]) : 0x100u;
    };
    if (byte(0) == 0xFF && byte(1) == 0xFE) {
        encoding_ = kEncodingUtf16LittleEndian;
        position_ = 2;
    } else if (byte(0) == 0xFE && byte(1) == 0xFF) {
        Close();  // UTF-16 big-endian is not a format packages use
        return false;
    } else if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
        encoding_ = kEncodingUtf8;
        position_ = 3;
    } else {
        encoding_ = kEncodingAnsi;
    }
    return true;
}

void CFileAccess::Close() {
    file_.reset();
    position_ = filled_ = 0;
    pendingUnit_.reset();
    encoding_ = kEncodingAnsi;
    line_.clear();
}

uint64_t CFileAccess::GetSize() const {
    LARGE_INTEGER size{};
    if (!file_ || !::GetFileSizeEx(file_.get(), &size)) {
        return 0;
    }
    return static_cast<uint64_t>(size.QuadPart);
}

bool CFileAccess::FillBuffer() {
    position_ = filled_ = 0;
    DWORD got = 0;
    if (!file_ || !::ReadFile(file_.get(), buffer_.data(), static_cast<DWORD>(buffer_.size()), &got,
                              nullptr)) {
        return false;
    }
    filled_ = got;
    return true;
}

bool CFileAccess::PeekByte(char& byte) {
    if (position_ == filled_ && (!FillBuffer() || filled_ == 0)) {
        return false;
    }
    byte = buffer_[position_];
    return true;
}

bool CFileAccess::NextByte(char& byte) {
    if (!PeekByte(byte)) {
        return false;
    }
    ++position_;
    return true;
}

bool CFileAccess::NextUnit(wchar_t& unit) {
    if (pendingUnit_) {
        unit = *pendingUnit_;
        pendingUnit_.reset();
        return true;
    }
    char low = 0;
    char high = 0;
    if (!NextByte(low) || !NextByte(high)) {
        return false;
    }
    unit = static_cast<wchar_t>(static_cast<unsigned char>(low) | (static_cast<unsigned char>(high) << 8));
    return true;
}

// Whether the next character is a line feed; the character stays unread.
bool CFileAccess::LineFeedFollows() {
    if (encoding_ == kEncodingUtf16LittleEndian) {
        wchar_t next = 0;
        if (!NextUnit(next)) {
            return false;
        }
        pendingUnit_ = next;
        return next == L'\n';
    }
    char next = 0;
    return PeekByte(next) && next == '\n';
}

CFileAccess::ReadLineResult CFileAccess::ReadLine(bool stripLineEnd) {
    line_.clear();
    if (!file_) {
        return ReadLineResult::kEnd;
    }
    return encoding_ == kEncodingUtf16LittleEndian ? ReadUtf16Line(stripLineEnd)
                                                   : ReadByteLine(stripLineEnd);
}

CFileAccess::ReadLineResult CFileAccess::ReadByteLine(bool stripLineEnd) {
    std::string bytes;
    bool overlong = false;
    bool any = false;
    bool afterNul = false;
    char byte = 0;
    // The whole line is consumed even when it is too long, so the next call starts at a
    // line of its own. A NUL ends the line's text (it is never part of a multi-byte
    // character in these encodings): what follows it up to the line feed is skipped and
    // cannot make the line too long.
    while (NextByte(byte)) {
        any = true;
        afterNul = afterNul || byte == '\0';
        if (!afterNul) {
            if (bytes.size() < kMaxLineBytes) {
                bytes.push_back(byte);
            } else {
                overlong = true;
            }
        }
        // A carriage return alone ends a line as well: a file with such line ends must not
        // read as one line whose text after the first return is silently dropped.
        if (byte == '\n' || (byte == '\r' && !LineFeedFollows())) {
            break;
        }
    }
    if (!any) {
        return ReadLineResult::kEnd;
    }
    if (stripLineEnd) {
        const size_t end = bytes.find_first_of("\r\n");
        if (end != std::string::npos) {
            bytes.resize(end);
        }
    }
    std::wstring text = velm::widen(bytes, encoding_ == kEncodingUtf8 ? velm::cp_utf8 : velm::cp_ansi);
    if (overlong) {
        Shorten(text, kMaxLineChars);
        line_ = std::move(text);
        return ReadLineResult::kTooLong;
    }
    return Deliver(std::move(text));
}

CFileAccess::ReadLineResult CFileAccess::ReadUtf16Line(bool stripLineEnd) {
    std::wstring text;
    wchar_t ch = 0;
    while (text.size() < kMaxLineChars && NextUnit(ch)) {
        text.push_back(ch);
        if (ch == L'\n' || (ch == L'\r' && !LineFeedFollows())) {
            break;
        }
    }
    if (text.empty()) {
        return ReadLineResult::kEnd;
    }
    if (stripLineEnd) {
        if (!text.empty() && text.back() == L'\n') {
            text.pop_back();
        }
        if (!text.empty() && text.back() == L'\r') {
            text.pop_back();
        }
    }
    CutAtNul(text);
    return Deliver(std::move(text));
}

CFileAccess::ReadLineResult CFileAccess::Deliver(std::wstring text) {
    if (text.size() > kMaxLineChars) {
        Shorten(text, kMaxLineChars);
        line_ = std::move(text);
        return ReadLineResult::kTooLong;
    }
    line_ = std::move(text);
    return ReadLineResult::kLine;
}

bool CFileAccess::ReadRest(std::wstring& text) {
    text.clear();
    if (!file_) {
        return false;
    }
    try {
        std::string bytes(buffer_.data() + position_, filled_ - position_);
        while (FillBuffer() && filled_ > 0) {
            bytes.append(buffer_.data(), filled_);
        }
        if (encoding_ == kEncodingUtf16LittleEndian) {
            const size_t pending = pendingUnit_ ? 1 : 0;
            text.resize(pending + bytes.size() / 2);
            if (pendingUnit_) {
                text[0] = *pendingUnit_;
                pendingUnit_.reset();
            }
            for (size_t i = 0; i < bytes.size() / 2; ++i) {
                text[pending + i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
            }
        } else {
            text = velm::widen(bytes, encoding_ == kEncodingUtf8 ? velm::cp_utf8 : velm::cp_ansi);
        }
        CutLinesAtNul(text);
    } catch (const std::bad_alloc&) {
        text.clear();
        return false;
    }
    return true;
}
