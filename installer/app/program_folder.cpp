/*
 * Holds the program folder in a lazily initialised static and resolves relative paths against it
 * by hand: the path is split at backslashes, dot pieces are folded, leading climbs are applied to
 * the folder down to its root, and the result is checked against kMaxPathChars. UseAsProgramFolder
 * replaces the stored folder, so every later resolve and FindNextToProgram call uses the new one.
 */
#include "program_folder.h"

#include "run_settings.h"

#include "velm/module_path.h"
#include "velm/unique_resource.h"

#include <windows.h>

#include <vector>

namespace {

bool IsAbsolute(const std::wstring& path) {
    // Only UNC paths and a drive letter with colon and backslash count; a path like C:name is
    // treated as relative.
    return path.starts_with(L"\\\\") || (path.size() >= 3 && path[1] == L':' && path[2] == L'\\');
}

std::vector<std::wstring> SplitAtBackslashes(const std::wstring& path) {
    std::vector<std::wstring> pieces;
    size_t start = 0;
    // Empty pieces from doubled or trailing backslashes are dropped; the loop ends once start
    // passes the end, after the last piece.
    while (start <= path.size()) {
        const size_t end = std::min(path.find(L'\\', start), path.size());
        if (end > start) {
            pieces.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

// Length of the root of a folder: "C:\" or "\\server\share\".
size_t RootLength(const std::wstring& folder) {
    if (folder.starts_with(L"\\\\")) {
        size_t slashes = 0;
        for (size_t i = 2; i < folder.size(); ++i) {
            if (folder[i] == L'\\' && ++slashes == 2) {
                return i + 1;
            }
        }
        return folder.size();
    }
    return std::min<size_t>(3, folder.size());
}

}  // namespace

namespace {

std::wstring& ProgramFolderStore() {
    // Filled on first use, even when UseAsProgramFolder is the first caller, which then overwrites
    // it.
    static std::wstring folder = velm::program_folder().value_or(std::wstring());
    return folder;
}

}  // namespace

const std::wstring& ProgramFolder() { return ProgramFolderStore(); }

void UseAsProgramFolder(const std::wstring& folder) {
    ProgramFolderStore() = folder;
    if (!folder.empty() && folder.back() != L'\\') {
        ProgramFolderStore() += L'\\';
    }
}

bool ResolveRelativeTo(const std::wstring& folder, std::wstring& path) {
    if (IsAbsolute(path)) {
        return true;
    }
    if (folder.empty() || path.size() > kMaxPathChars) {
        return false;  // without a folder the path would name one below the current directory
        return false;
    }
    std::vector<std::wstring> kept;
    size_t climb = 0;
    for (const auto& piece : SplitAtBackslashes(path)) {
        if (piece == L".") {
            continue;
        }
        if (piece == L"..") {
            if (kept.empty()) {
                ++climb;
            } else {
                kept.pop_back();
            }
            continue;
        }
        kept.push_back(piece);
    }
    for (const auto& piece : kept) {
        if (piece.front() == L'.' || piece.back() == L'.') {
            return false;  // hidden names and trailing dots are refused outright
        }
    }
    std::wstring joined;
    for (const auto& piece : kept) {
        joined += (joined.empty() ? L"" : L"\\") + piece;
    }
    if (!joined.empty() && path.back() == L'\\') {
        joined += L'\\';
    }
    std::wstring base = folder;
    const size_t root = RootLength(base);
    for (size_t i = 0; i < climb; ++i) {
        if (base.size() <= root) {
            return false;  // above the drive's root
        }
        base.pop_back();
        base.erase(base.rfind(L'\\') + 1);
    }
    if (base.size() + joined.size() > kMaxPathChars) {
        return false;
    }
    path = base + joined;
    return true;
}

bool ResolveProgramRelativePath(std::wstring& path) { return ResolveRelativeTo(ProgramFolder(), path); }

bool IsReadableFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return false;
    }
    // The wide sharing lets a file that another process holds open still count as readable; the
    // handle closes when file goes out of scope.
    velm::unique_file file(CreateFileW(path.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file);
}

bool FindNextToProgram(const std::wstring& name, std::wstring& path) {
    if (ProgramFolder().empty()) {
        return false;
    }
    const std::wstring candidate = ProgramFolder() + name;
    // The length is checked before any file system call.
    if (candidate.size() > kMaxPathChars || !IsReadableFile(candidate)) {
        return false;
    }
    path = candidate;
    return true;
}
