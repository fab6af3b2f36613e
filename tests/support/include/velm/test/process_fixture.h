// Running the real binaries from tests: a scratch package folder inside the prefix, a
// started process that can be waited for, and a named mutex held by another process.
#pragma once

#include "velm/unique_resource.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velm::test {

using namespace std::chrono_literals;

// The folder of the running test executable, with a trailing backslash. The build puts
// every binary and stand-in there.
std::wstring bin_folder();

// Writes or reads a whole file.
void write_file(const std::wstring& path, const std::string& bytes);
std::optional<std::string> read_file(const std::wstring& path);
bool file_exists(const std::wstring& path);

// Deletes a folder with everything in it; a missing folder is not an error.
void remove_tree(const std::wstring& path);

// A fresh, empty folder under C:\velmtest\ that is removed again with the object.
class scratch_folder {
public:
    explicit scratch_folder(const std::wstring& label = L"pkg");
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    ~scratch_folder();
    // With a trailing backslash.
    const std::wstring& path() const { return path_; }
    std::wstring file(const std::wstring& name) const { return path_ + name; }
    // Copies a file from the binaries folder into this folder.
    void copy_from_bin(const std::wstring& name, const std::wstring& as = L"") const;

private:
    std::wstring path_;
};

class child_process {
public:
    // Starts program with the command line "program" args (args as typed on a command line).
    child_process(const std::wstring& program, const std::wstring& args,
                  const std::wstring& current_dir = L"");
    child_process(const child_process&) = delete;
    child_process& operator=(const child_process&) = delete;
    ~child_process();  // kills a process that is still running

    DWORD id() const { return id_; }
    // The exit code, or none when the process is still running after the timeout.
    std::optional<DWORD> wait(std::chrono::milliseconds timeout = 30s);
    void kill();

private:
    unique_handle process_;
    DWORD id_ = 0;
};

// Starts program with args in folder and waits for its exit code.
std::optional<DWORD> run_and_wait(const std::wstring& program, const std::wstring& args,
                                  std::chrono::milliseconds timeout = 30s);

// Holds a named mutex from another process (the tool-mutex holder stand-in) until the
// object is destroyed.
class foreign_mutex {
public:
    explicit foreign_mutex(const std::wstring& name);
    foreign_mutex(const foreign_mutex&) = delete;
    foreign_mutex& operator=(const foreign_mutex&) = delete;
    ~foreign_mutex();

private:
    unique_handle release_event_;
    std::optional<child_process> holder_;
};

}  // namespace velm::test
