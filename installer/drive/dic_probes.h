// Probes of dictionary files: each reads the few header facts the installer needs itself
// (a format code that decides whether a VELM version takes the file, a title handed on
// to the host library, the DRT value). A probe is a short-lived object, one per file, and
// never records a message: what an unreadable file means is its caller's decision.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class CDicComsBase {
public:
    static constexpr std::size_t kMaxPathChars = 259;
    static constexpr std::size_t kMaxTitleChars = 256;

    CDicComsBase() = default;
    CDicComsBase(const CDicComsBase&) = delete;
    CDicComsBase& operator=(const CDicComsBase&) = delete;
    virtual ~CDicComsBase() = default;

    // 0 when it cannot be read.
    virtual unsigned GetFormatCode() = 0;
    // The title, or none when it cannot be read.
    virtual std::optional<std::wstring> GetTitle() = 0;

    // False, keeping the previous path, for a missing or empty path or one of 260 or more
    // characters.
    bool SetFilePath(const wchar_t* path);

protected:
    const std::wstring& FilePath() const { return filePath_; }
    std::wstring title_;

private:
    std::wstring filePath_;
};

// A file of the DIC layout: format code at offset 19, ANSI title at offset 64.
class CDicComs : public CDicComsBase {
public:
    unsigned GetFormatCode() override;
    std::optional<std::wstring> GetTitle() override;
};

// A DAR file, recognised and checked through the header library.
class CDarComs : public CDicComsBase {
public:
    // The header's 16-bit type version.
    unsigned GetFormatCode() override;
    // A header title too long for the probe leaves the title empty.
    std::optional<std::wstring> GetTitle() override;
};

// A DSY file: the title is UTF-16 big-endian.
class CDsyComs : public CDicComs {
public:
    std::optional<std::wstring> GetTitle() override;
};

// A DRT file.
class CDrtComs : public CDicComs {
public:
    static constexpr int32_t kInvalidDrtValue = 256;

    // 0, 1 or -1 from the file's DRT field; kInvalidDrtValue for any other value or an
    // unreadable file; 0 when no path is set.
    int32_t GetDrtValue();
};
