// Line-oriented reader for the text files a package carries (the setup description and
// the usage agreement). A file may be in the system ANSI code page, UTF-8 with a
// byte-order mark or UTF-16 little-endian with a byte-order mark; whatever it is in,
// lines come out as UTF-16.
#pragma once

#include "velm/unique_resource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CFileAccess {
public:
    enum Encoding {
        kEncodingAnsi = 0,  // no byte-order mark
        kEncodingUtf16BigEndian = 1,
        kEncodingUtf16LittleEndian = 2,
        kEncodingUtf8 = 3,
    };
    enum class ReadLineResult {
        kLine,     // Line() holds the next line
        kEnd,      // nothing left to read
        kTooLong,  // the line does not fit in 1023 characters; Line() holds its beginning
    };
    // The longest line, in UTF-16 characters, that a line buffer of 1024 holds.
    static constexpr size_t kMaxLineChars = 1023;

    CFileAccess();
    virtual ~CFileAccess();

    // Opens a file for reading; forWriting must be false (writing is not supported).
    // UTF-16 big-endian files are refused.
    bool Open(const std::wstring& path, bool forWriting);
    enum class ReadRestResult {
        kRead,         // the text holds everything up to the file's size
        kReadFailed,   // no file is open, or the file could not be read
        kOutOfMemory,  // the text cannot be held in memory
    };

    // Reads the next line, without its line end when stripLineEnd is set. A line ends at a
    // line feed, or at a carriage return: a run of carriage returns followed by a line
    // feed is one line end (kept as CR LF), otherwise each return ends a line of its own.
    // In UTF-16 a line longer than 1023 characters comes back in pieces of at most 1023
    // characters.
    ReadLineResult ReadLine(bool stripLineEnd);
    const std::wstring& Line() const { return line_; }
    // Whether the line just read is a piece cut off at the line buffer, whose rest comes
    // as the next piece (UTF-16 only; other encodings report such lines as kTooLong).
    bool LineContinues() const { return lineContinues_; }
    // Everything from the read position up to the file's size, line ends kept as they
    // are, however long its lines are; a NUL ends its line as in ReadLine. Never reads
    // past the size the file had when asked, and holds the text only once, in `text`
    // (empty unless kRead).
    ReadRestResult ReadRest(std::wstring& text);
    // The file's size in bytes; 0 when it cannot be determined.
    uint64_t GetSize() const;
    void Close();
    Encoding GetEncoding() const { return encoding_; }

private:
    bool FillBuffer();
    bool NextByte(char& byte);
    bool PeekByte(char& byte);
    bool NextUnit(wchar_t& unit);
    bool PeekChar(wchar_t& ch);
    void SkipChar();
    bool TakeReturnRun();
    ReadLineResult ReadByteLine(bool stripLineEnd);
    ReadLineResult ReadUtf16Line(bool stripLineEnd);
    ReadLineResult Deliver(std::wstring text, const wchar_t* lineEnd, bool stripLineEnd);
    std::optional<uint64_t> UnreadFileBytes() const;
    void AppendText(std::string& bytes, bool last, std::wstring& text);

    std::vector<char> buffer_;  // bytes read ahead from the file
    size_t position_ = 0;
    size_t filled_ = 0;
    std::optional<wchar_t> pendingUnit_;  // a UTF-16 unit looked at but not yet consumed
    std::wstring line_;  // the current line
    bool lineContinues_ = false;
    // Carriage returns already read that each end an empty line still to be delivered.
    uint64_t owedReturns_ = 0;
    velm::unique_file file_;
    Encoding encoding_ = kEncodingAnsi;
};
