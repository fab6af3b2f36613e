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
    // Reads the next line, without its line end when stripLineEnd is set. A line ends at a
    // line feed, a carriage return and line feed, or a carriage return alone; in UTF-16 a
    // line longer than 1023 characters comes back in pieces of at most 1023 characters.
    ReadLineResult ReadLine(bool stripLineEnd);
    const std::wstring& Line() const { return line_; }
    // Everything from the read position to the end, line ends kept, however long its
    // lines are; a NUL ends its line as in ReadLine. False when no file is open or the
    // text cannot be held in memory.
    bool ReadRest(std::wstring& text);
    // The file's size in bytes; 0 when it cannot be determined.
    uint64_t GetSize() const;
    void Close();
    Encoding GetEncoding() const { return encoding_; }

private:
    bool FillBuffer();
    bool NextByte(char& byte);
    bool PeekByte(char& byte);
    bool NextUnit(wchar_t& unit);
    bool LineFeedFollows();
    ReadLineResult ReadByteLine(bool stripLineEnd);
    ReadLineResult ReadUtf16Line(bool stripLineEnd);
    ReadLineResult Deliver(std::wstring text);

    std::vector<char> buffer_;  // bytes read ahead from the file
    size_t position_ = 0;
    size_t filled_ = 0;
    std::optional<wchar_t> pendingUnit_;  // a UTF-16 unit looked at but not yet consumed
    std::wstring line_;  // the current line
    velm::unique_file file_;
    Encoding encoding_ = kEncodingAnsi;
};
