/*
 * Test helpers for the file system and child processes: they find the folder of the running test
 * executable, read and write whole files, and delete folder trees. scratch_folder gives each test
 * its own folder under C:\velmtest, which is wiped when the object is built and again when it is
 * destroyed. child_process starts a program with CreateProcessW and terminates it on destruction
 * if it is still running. run_and_wait wraps one start and one wait. foreign_mutex starts
 * toolmutex.exe from the binary folder, passing a mutex name and a unique event base, and waits
 * for a ready event. On destruction it signals a release event and waits for that process to end.
 */
#include "velm/test/process_fixture.h"

#include <shlwapi.h>

#include <atomic>
#include <stdexcept>

namespace velm::test {

std::wstring bin_folder() {
    wchar_t buffer[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    std::wstring path(buffer);
    // The trailing backslash is kept so callers can append a file name directly; a module path of
    // the form D:\\b\\t.exe yields D:\\b\\.
    return path.substr(0, path.rfind(L'\\') + 1);
}

void write_file(const std::wstring& path, const std::string& bytes) {
    // Share mode 0 with CREATE_ALWAYS truncates and replaces any existing file, and no other
    // handle can open it while it is being written.
    unique_file file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        throw std::runtime_error("test fixture: cannot create a file");
    }
    DWORD written = 0;
    // An empty string skips WriteFile and leaves a zero-length file. A short write is treated as a
    // failure, the same as a failed call.
    if (!bytes.empty() &&
        (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
         written != bytes.size())) {
        throw std::runtime_error("test fixture: cannot write a file");
    }
}

std::optional<std::string> read_file(const std::wstring& path) {
    // Full sharing lets this read a file the code under test still holds open. A missing or
    // unopenable file yields nullopt instead of throwing.
    unique_file file(CreateFileW(path.c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    // Reads 64 KiB chunks until a read fails or returns zero bytes, which marks the end of the
    // file.
    while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        bytes.append(buffer, got);
    }
    return bytes;
}

bool file_exists(const std::wstring& path) {
    // Also true for folders, not only files.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void remove_tree(const std::wstring& path) {
    std::wstring folder = path;
    // Trailing backslashes are stripped because scratch paths end in one, and the wildcard and
    // child paths below would otherwise get a doubled separator.
    while (!folder.empty() && folder.back() == L'\\') {
        folder.pop_back();
    }
    WIN32_FIND_DATAW data;
    unique_find find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (find) {
        do {
            const std::wstring name = data.cFileName;
            // FindFirstFileW lists the . and .. entries, and recursing into them would walk
            // upward.
            if (name == L"." || name == L"..") {
                continue;
            }
            const std::wstring child = folder + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                remove_tree(child);
            } else {
                // Clearing attributes first lets read-only files be deleted. All results are
                // ignored, so removal is best effort.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(find.get(), &data));
    }
    // The search handle is closed before the now-empty folder itself is removed.
    find.reset();
    RemoveDirectoryW(folder.c_str());
}

scratch_folder::scratch_folder(const std::wstring& label) {
    static std::atomic<unsigned> counter{0};
    CreateDirectoryW(L"C:\\velmtest", nullptr);
    path_ = L"C:\\velmtest\\" + label + L"_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(++counter) + L"\\";
    // Clears anything left by an earlier run that had the same process id and counter, so
    // CreateDirectoryW below fails only on a real error.
    remove_tree(path_);
    if (!CreateDirectoryW(path_.c_str(), nullptr)) {
        throw std::runtime_error("test fixture: cannot create the scratch folder");
    }
}

scratch_folder::~scratch_folder() { remove_tree(path_); }

void scratch_folder::copy_from_bin(const std::wstring& name, const std::wstring& as) const {
    // An empty as keeps the original name. FALSE lets the copy overwrite an existing target.
    const std::wstring target = path_ + (as.empty() ? name : as);
    if (!CopyFileW((bin_folder() + name).c_str(), target.c_str(), FALSE)) {
        throw std::runtime_error("test fixture: cannot copy a binary into the scratch folder");
    }
}

child_process::child_process(const std::wstring& program, const std::wstring& args,
                             const std::wstring& current_dir) {
    // The program is quoted as the first token because CreateProcessW passes the command line on
    // verbatim and paths may contain spaces. The args are appended exactly as given.
    std::wstring command = L"\"" + program + L"\"";
    if (!args.empty()) {
        command += L" " + args;
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // No handles are inherited. An empty current_dir makes the child start in this process's
    // current directory.
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        current_dir.empty() ? nullptr : current_dir.c_str(), &startup, &info)) {
        throw std::runtime_error("test fixture: cannot start a process");
    }
    const unique_handle thread(info.hThread);  // only the process is waited for
    process_.reset(info.hProcess);
    id_ = info.dwProcessId;
}

child_process::~child_process() { kill(); }

std::optional<DWORD> child_process::wait(std::chrono::milliseconds timeout) {
    // A timeout or a failed wait returns nullopt and leaves the process running, so wait can be
    // called again.
    if (WaitForSingleObject(process_.get(), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    return code;
}

void child_process::kill() {
    // Only a process that is still running is terminated, with exit code 255. The following wait
    // of up to 5 s gives termination time to finish.
    if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.get(), 255);
        WaitForSingleObject(process_.get(), 5000);
    }
}

std::optional<DWORD> run_and_wait(const std::wstring& program, const std::wstring& args,
                                  std::chrono::milliseconds timeout) {
    // If the wait times out, the destructor of process kills the child before nullopt is returned.
    child_process process(program, args);
    return process.wait(timeout);
}

foreign_mutex::foreign_mutex(const std::wstring& name) {
    static std::atomic<unsigned> counter{0};
    // The process id and counter make the event names unique across test processes and across
    // fixtures.
    const std::wstring base = L"velmtest_mutexholder_" + std::to_wstring(GetCurrentProcessId()) +
                              L"_" + std::to_wstring(++counter);
    // Both events are manual-reset and start unsignalled. The helper receives base on its command
    // line after the quoted mutex name, so it can reach them under these suffixed names.
    unique_handle ready(CreateEventW(nullptr, TRUE, FALSE, (base + L"_ready").c_str()));
    release_event_.reset(CreateEventW(nullptr, TRUE, FALSE, (base + L"_release").c_str()));
    holder_.emplace(bin_folder() + L"toolmutex.exe", L"\"" + name + L"\" " + base);
    // Construction blocks for up to 15 s. If the constructor throws, holder_ is destroyed as a
    // built member, which kills the helper.
    if (WaitForSingleObject(ready.get(), 15000) != WAIT_OBJECT_0) {
        throw std::runtime_error("test fixture: the mutex holder did not report ready");
    }
}

foreign_mutex::~foreign_mutex() {
    SetEvent(release_event_.get());
    // The helper gets 10 s to exit after release is signalled; after that it is terminated.
    if (holder_ && !holder_->wait(10s)) {
        holder_->kill();
    }
}

}  // namespace velm::test
