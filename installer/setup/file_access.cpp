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
    owedReturns_ = 0;
    encoding_ = kEncodingAnsi;
    line_.clear();
    lineContinues_ = false;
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

// The next character without taking it: a byte, or a UTF-16 unit. Line ends are single
// bytes in the byte encodings, so this is enough to find them.
bool CFileAccess::PeekChar(wchar_t& ch) {
    if (encoding_ == kEncodingUtf16LittleEndian) {
        if (!pendingUnit_) {
            wchar_t next = 0;
            if (!NextUnit(next)) {
                return false;
            }
            pendingUnit_ = next;
        }
        ch = *pendingUnit_;
        return true;
    }
    char byte = 0;
    if (!PeekByte(byte)) {
        return false;
    }
    ch = static_cast<wchar_t>(static_cast<unsigned char>(byte));
    return true;
}

void CFileAccess::SkipChar() {
    if (encoding_ == kEncodingUtf16LittleEndian) {
        pendingUnit_.reset();
    } else {
        ++position_;
    }
}

// Called after a carriage return: takes the returns that follow it and the line feed
// after them. A text converted twice carries CR CR LF where it had CR LF: that is one line
// end, so line numbers stay those of the text. When no line feed follows, each further
// return is an empty line of its own, owed to the next calls. True for one line end.
bool CFileAccess::TakeReturnRun() {
    uint64_t returns = 0;
    wchar_t next = 0;
    while (PeekChar(next) && next == L'\r') {
        SkipChar();
        ++returns;
    }
    if (PeekChar(next) && next == L'\n') {
        SkipChar();
        return true;
    }
    owedReturns_ = returns;
    return false;
}

CFileAccess::ReadLineResult CFileAccess::ReadLine(bool stripLineEnd) {
    line_.clear();
    lineContinues_ = false;
    if (!file_) {
        return ReadLineResult::kEnd;
    }
    if (owedReturns_ > 0) {
        --owedReturns_;
        line_ = stripLineEnd ? L"" : L"\r";
        return ReadLineResult::kLine;
    }
    return encoding_ == kEncodingUtf16LittleEndian ? ReadUtf16Line(stripLineEnd)
                                                   : ReadByteLine(stripLineEnd);
}

CFileAccess::ReadLineResult CFileAccess::ReadByteLine(bool stripLineEnd) {
    std::string bytes;
    bool overlong = false;
    bool any = false;
    bool afterNul = false;
    const wchar_t* lineEnd = L"";
    char byte = 0;
    // The whole line is consumed even when it is too long, so the next call starts at a
    // line of its own. A NUL ends the line's text (it is never part of a multi-byte
    // character in these encodings): what follows it, its line end included, is skipped
    // and cannot make the line too long.
    while (NextByte(byte)) {
        any = true;
        if (byte == '\n') {
            lineEnd = afterNul ? L"" : L"\n";
            break;
        }
        // A carriage return alone ends a line as well: a file with such line ends must not
        // read as one line whose text after the first return is silently dropped.
        if (byte == '\r') {
            const bool withLineFeed = TakeReturnRun();
            lineEnd = afterNul ? L"" : withLineFeed ? L"\r\n" : L"\r";
            break;
        }
        afterNul = afterNul || byte == '\0';
        if (afterNul) {
            continue;
        }
        if (bytes.size() < kMaxLineBytes) {
            bytes.push_back(byte);
        } else {
            overlong = true;
        }
    }
    if (!any) {
        return ReadLineResult::kEnd;
    }
    std::wstring text = velm::widen(bytes, encoding_ == kEncodingUtf8 ? velm::cp_utf8 : velm::cp_ansi);
    if (overlong) {
        Shorten(text, kMaxLineChars);
        line_ = std::move(text);
        return ReadLineResult::kTooLong;
    }
    return Deliver(std::move(text), lineEnd, stripLineEnd);
}

CFileAccess::ReadLineResult CFileAccess::ReadUtf16Line(bool stripLineEnd) {
    std::wstring text;
    bool any = false;
    const wchar_t* lineEnd = nullptr;
    wchar_t ch = 0;
    while (text.size() < kMaxLineChars && NextUnit(ch)) {
        any = true;
        if (ch == L'\n') {
            lineEnd = L"\n";
            break;
        }
        if (ch == L'\r') {
            lineEnd = TakeReturnRun() ? L"\r\n" : L"\r";
            break;
        }
        text.push_back(ch);
    }
    if (!any) {
        return ReadLineResult::kEnd;
    }
    // Cut at the line buffer with more to come: the rest is the next piece.
    wchar_t next = 0;
    lineContinues_ = !lineEnd && PeekChar(next);
    // A NUL ends the line's text, as in the byte encodings, and takes its line end along.
    if (text.find(L'\0') != std::wstring::npos) {
        CutAtNul(text);
        lineEnd = nullptr;
    }
    return Deliver(std::move(text), lineEnd ? lineEnd : L"", stripLineEnd);
}

CFileAccess::ReadLineResult CFileAccess::Deliver(std::wstring text, const wchar_t* lineEnd,
                                                 bool stripLineEnd) {
    if (text.size() > kMaxLineChars) {
        Shorten(text, kMaxLineChars);
        line_ = std::move(text);
        return ReadLineResult::kTooLong;
    }
    line_ = std::move(text);
    if (!stripLineEnd) {
        line_ += lineEnd;
    }
    return ReadLineResult::kLine;
}

// Bytes of the file after those already read ahead, up to the file's present size; none
// when the size or the position cannot be had.
std::optional<uint64_t> CFileAccess::UnreadFileBytes() const {
    LARGE_INTEGER zero{};
    LARGE_INTEGER position{};
    LARGE_INTEGER size{};
    if (!::SetFilePointerEx(file_.get(), zero, &position, FILE_CURRENT) ||
        !::GetFileSizeEx(file_.get(), &size)) {
        return std::nullopt;
    }
    return size.QuadPart > position.QuadPart
               ? static_cast<uint64_t>(size.QuadPart - position.QuadPart)
               : 0;
}

namespace {

// How many of `bytes` form whole characters; the rest may be the start of a character
// whose remaining bytes are still in the file.
size_t WholeCharacters(std::string_view bytes, CFileAccess::Encoding encoding) {
    if (encoding == CFileAccess::kEncodingUtf16LittleEndian) {
        return bytes.size() & ~size_t{1};
    }
    if (encoding == CFileAccess::kEncodingUtf8) {
        // Back over continuation bytes to the last lead byte; keep it only if complete.
        size_t lead = bytes.size();
        while (lead > 0 && bytes.size() - lead < 4 &&
               (static_cast<unsigned char>(bytes[lead - 1]) & 0xC0) == 0x80) {
            --lead;
        }
        if (lead == 0) {
            return bytes.size();
        }
        const auto first = static_cast<unsigned char>(bytes[lead - 1]);
        const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        return lead - 1 + length > bytes.size() ? lead - 1 : bytes.size();
    }
    size_t at = 0;
    while (at < bytes.size()) {
        at += ::IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(bytes[at])) ? 2 : 1;
    }
    return at > bytes.size() ? bytes.size() - 1 : bytes.size();
}

}  // namespace

// Converts the whole characters of `bytes` (all of them when `last`) onto the end of
// `text`; what is left of `bytes` is the start of a character that continues in the next
// block.
void CFileAccess::AppendText(std::string& bytes, bool last, std::wstring& text) {
    const size_t whole = last ? bytes.size() : WholeCharacters(bytes, encoding_);
    if (encoding_ == kEncodingUtf16LittleEndian) {
        for (size_t i = 0; i + 1 < whole; i += 2) {
            text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                                (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        }
    } else {
        const UINT codePage = encoding_ == kEncodingUtf8 ? velm::cp_utf8 : velm::cp_ansi;
        text += velm::widen(std::string_view(bytes).substr(0, whole), codePage);
    }
    bytes.erase(0, whole);
}

CFileAccess::ReadRestResult CFileAccess::ReadRest(std::wstring& text) {
    text.clear();
    if (!file_) {
        return ReadRestResult::kReadFailed;
    }
    const std::optional<uint64_t> unread = UnreadFileBytes();
    if (!unread) {
        return ReadRestResult::kReadFailed;
    }
    try {
        uint64_t remaining = *unread;
        const uint64_t buffered = filled_ - position_;
        // No encoding yields more UTF-16 units than it has bytes.
        if (buffered + remaining + owedReturns_ >= text.max_size()) {
            return ReadRestResult::kOutOfMemory;
        }
        text.reserve(static_cast<size_t>(buffered + remaining + owedReturns_) + 1);
        text.append(static_cast<size_t>(owedReturns_), L'\r');
        owedReturns_ = 0;
        if (pendingUnit_) {
            text.push_back(*pendingUnit_);
            pendingUnit_.reset();
        }
        std::string block(buffer_.data() + position_, buffered);
        position_ = filled_;
        while (remaining > 0) {
            AppendText(block, false, text);
            DWORD got = 0;
            const auto want = static_cast<DWORD>(std::min<uint64_t>(remaining, buffer_.size()));
            if (!::ReadFile(file_.get(), buffer_.data(), want, &got, nullptr)) {
                text.clear();
                return ReadRestResult::kReadFailed;
            }
            if (got == 0) {
                break;  // the file became shorter meanwhile
            }
            block.append(buffer_.data(), got);
            remaining -= got;
        }
        AppendText(block, true, text);
        CutLinesAtNul(text);
    } catch (const std::bad_alloc&) {
        text.clear();
        text.shrink_to_fit();
        return ReadRestResult::kOutOfMemory;
    }
    return ReadRestResult::kRead;
}
