/*
 * Finds the full path of a loaded module, growing the buffer until the whole name fits, and
 * derives the running program's folder from it.
 */
#include "velm/module_path.h"

#include <vector>

namespace velm {
namespace {

// The longest name the system can hand out, with its terminator.
constexpr DWORD longest_name = 32768;

}  // namespace

std::optional<std::wstring> module_file_name(HMODULE module) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = ::GetModuleFileNameW(module, buffer.data(), size);
        if (length == 0) {
            return std::nullopt;
        }
        // The platform answers a length equal to the buffer size when it truncated the name, so
        // only a shorter answer is complete.
        if (length < size) {
            return std::wstring(buffer.data(), length);
        }
        // Sizes run 260, 520 … 33280; a name still cut off at 33280 units ends the search.
        if (size >= longest_name) {
            return std::nullopt;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::wstring> program_folder() {
    std::optional<std::wstring> file = module_file_name(nullptr);
    if (!file) {
        return std::nullopt;
    }
    const std::size_t slash = file->rfind(L'\\');
    if (slash == std::wstring::npos) {
        return std::nullopt;
    }
    // Keeps the trailing backslash: "C:\a\b.exe" becomes "C:\a\".
    file->erase(slash + 1);
    return file;
}

}  // namespace velm
