// The folder of the running executable, and paths relative to it. Relative paths are
// resolved against the folder that holds the installer, never the current directory.
#pragma once

#include <string>

// The executable's folder, always with a trailing backslash; empty when the program's
// file name cannot be obtained (nothing is then found or resolved next to it).
const std::wstring& ProgramFolder();

// Makes another folder stand for the program folder for the rest of the process: a tool
// that reads a package as the installer placed in that folder would read it. A missing
// trailing backslash is added.
void UseAsProgramFolder(const std::wstring& folder);

// Resolves `path` against `folder` (which ends with a backslash). On success the path
// is absolute and true is returned; on failure (an empty folder fails every relative
// path) the path is left unchanged.
bool ResolveRelativeTo(const std::wstring& folder, std::wstring& path);

// ResolveRelativeTo with the program folder.
bool ResolveProgramRelativePath(std::wstring& path);

// True when the path names an existing file that can be opened for reading.
bool IsReadableFile(const std::wstring& path);

// True when program folder + name is shorter than 260 characters and names a readable
// file; `path` then holds the full path.
bool FindNextToProgram(const std::wstring& name, std::wstring& path);
