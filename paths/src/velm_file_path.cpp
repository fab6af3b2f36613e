/*
 * Holds a path text capped at max_length characters. Assignment and every append cut off the
 * excess rather than fail, so an overlong path is shortened without notice. append_component joins
 * pieces with a single backslash. Existence and directory checks are passed on to the file-system
 * helpers. VelmProfilePath keeps its own path_ and offers only set and append.
 */
#include "velm/paths/velm_file_path.h"

#include "velm/paths/file_system.h"

namespace velm::paths {

VelmFilePath::VelmFilePath(std::wstring_view text) { assign(text); }

VelmFilePath::~VelmFilePath() = default;

VelmFilePath& VelmFilePath::operator=(std::wstring_view text) {
    assign(text);
    return *this;
}

void VelmFilePath::assign(std::wstring_view text) {
    // std::wstring::assign copes with a view into our own text, so assigning the path to
    // itself (or a part of it) is safe.
    text_.assign(text.substr(0, max_length));
}

// Only the room left under max_length is taken. Example: with max_length - 2 characters already
// held and a 5-character raw, only the first 2 are added.
void VelmFilePath::append(std::wstring_view raw) {
    if (text_.size() >= max_length) {
        return;
    }
    text_.append(raw.substr(0, max_length - text_.size()));
}

bool VelmFilePath::append_component(const wchar_t* component, bool with_separator) {
    if (component == nullptr) {
        return false;
    }
    return append_component(std::wstring_view(component), with_separator);
}

// An empty path takes the component unchanged, leading backslash included. Otherwise, with a
// separator, one leading backslash of the component is dropped and one is added only if the path
// lacks it, so "C:\A\" plus "\B" gives "C:\A\B". The call always returns true.
bool VelmFilePath::append_component(std::wstring_view component, bool with_separator) {
    if (text_.empty()) {
        assign(component);
        return true;
    }
    if (with_separator) {
        // Copied first: the component may be a view into this very path.
        std::wstring piece(component);
        if (!piece.empty() && piece.front() == L'\\') {
            piece.erase(0, 1);
        }
        if (text_.back() != L'\\') {
            append(L"\\");
        }
        append(piece);
    } else {
        append(std::wstring(component));
    }
    return true;
}

bool VelmFilePath::append_component(const VelmFilePath& component, bool with_separator) {
    return append_component(std::wstring_view(component.text_), with_separator);
}

bool VelmFilePath::is_directory() const { return is_directory_path(text_.c_str()); }

bool VelmFilePath::exists() const { return path_exists(text_.c_str()); }

// "C:\" (three characters) already counts as absolute, and so does any text starting with two
// backslashes. "C:" and "C:name" do not.
bool VelmFilePath::is_absolute() const noexcept {
    const std::wstring_view t = text_;
    if (t.size() > 2 && t.substr(1, 2) == L":\\") {
        return true;
    }
    return t.size() > 1 && t.substr(0, 2) == L"\\\\";
}

void VelmFilePath::strip_trailing_backslash() noexcept {
    if (!text_.empty() && text_.back() == L'\\') {
        text_.pop_back();
    }
}

VelmProfilePath::~VelmProfilePath() = default;

void VelmProfilePath::set(const wchar_t* text) {
    // A null text empties the path.
    path_.assign(text == nullptr ? std::wstring_view() : std::wstring_view(text));
}

void VelmProfilePath::append(std::wstring_view text) { path_.append(text); }

}  // namespace velm::paths
