// The path value every part of the installer passes around, and the profile location that
// wraps one. Both are plain values; the only virtual operation is the destructor, so that
// callers may derive their own path kinds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velm::paths {

class VelmFilePath {
public:
    // Longer texts are cut here on every assignment and append: paths live in fixed
    // buffers further down, and a cut path fails there cleanly instead of overrunning.
    static constexpr std::size_t max_length = 520;

    VelmFilePath() = default;
    explicit VelmFilePath(std::wstring_view text);
    VelmFilePath(const VelmFilePath& other) = default;
    VelmFilePath& operator=(const VelmFilePath& other) = default;
    virtual ~VelmFilePath();

    VelmFilePath& operator=(std::wstring_view text);
    void assign(std::wstring_view text);

    // Appends the text as it stands.
    void append(std::wstring_view raw);

    // Appends one component. An empty path simply takes the component. Otherwise, with
    // separator handling, a backslash is put between the two unless the path already ends
    // with one, and one leading backslash of the component is dropped. False only for a
    // missing component (a null pointer).
    bool append_component(const wchar_t* component, bool with_separator = true);
    bool append_component(std::wstring_view component, bool with_separator = true);
    bool append_component(const VelmFilePath& component, bool with_separator = true);

    // Never null: an empty path reads as "".
    const wchar_t* c_str() const noexcept { return text_.c_str(); }
    const std::wstring& text() const noexcept { return text_; }
    std::size_t length() const noexcept { return text_.size(); }
    bool empty() const noexcept { return text_.empty(); }

    // The file system reports a directory here.
    bool is_directory() const;
    // The file attributes can be read, whatever they are.
    bool exists() const;
    // "X:\..." with more than two characters, or "\\..." with more than one.
    bool is_absolute() const noexcept;
    // Removes one trailing backslash, if there is one.
    void strip_trailing_backslash() noexcept;

    friend bool operator==(const VelmFilePath& a, const VelmFilePath& b) noexcept {
        return a.text_ == b.text_;
    }

private:
    std::wstring text_;
};

// A profile location (a registry location text or the path of an INI file), held as a
// path value so that it obeys the same length limit.
class VelmProfilePath {
public:
    VelmProfilePath() = default;
    explicit VelmProfilePath(std::wstring_view text) : path_(text) {}
    VelmProfilePath(const VelmProfilePath&) = default;
    VelmProfilePath& operator=(const VelmProfilePath&) = default;
    virtual ~VelmProfilePath();

    // A missing text (null) clears the location.
    void set(const wchar_t* text);
    void set(std::wstring_view text) { path_.assign(text); }
    // Appends the text as it stands; on an empty location this is the same as set.
    void append(std::wstring_view text);

    const wchar_t* c_str() const noexcept { return path_.c_str(); }
    const std::wstring& text() const noexcept { return path_.text(); }
    bool empty() const noexcept { return path_.empty(); }
    const VelmFilePath& path() const noexcept { return path_; }

private:
    VelmFilePath path_;
};

}  // namespace velm::paths
