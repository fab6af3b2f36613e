// Whether this process may create files in a folder: tried for real with a probe file,
// because rights, virtualisation and read-only media cannot be judged from outside.
#include "velm/paths/file_system.h"

#include "velm/unique_resource.h"

#include <windows.h>
#include <shlobj.h>

namespace velm::paths {
namespace {

// A probe on a removable or network drive that is not there must not stop the run with
// the system's "insert a disk" box; the previous mode comes back afterwards.
class critical_errors_suppressed {
public:
    critical_errors_suppressed() noexcept {
        ::SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous_);
    }
    critical_errors_suppressed(const critical_errors_suppressed&) = delete;
    critical_errors_suppressed& operator=(const critical_errors_suppressed&) = delete;
    ~critical_errors_suppressed() { ::SetThreadErrorMode(previous_, nullptr); }

private:
    DWORD previous_ = 0;
};

bool create_whole_chain(const VelmFilePath& folder) {
    VelmFilePath with_backslash(folder);
    with_backslash.append(L"\\");
    return ::SHCreateDirectoryExW(nullptr, with_backslash.c_str(), nullptr) == ERROR_SUCCESS;
}

}  // namespace

bool test_write_access(const VelmFilePath& folder_in, bool create) {
    if (folder_in.empty()) {
        return false;
    }
    VelmFilePath folder(folder_in);
    folder.strip_trailing_backslash();
    if (!folder.exists()) {
        if (!create || !create_whole_chain(folder)) {
            return false;
        }
    }
    VelmFilePath probe(folder);
    probe.append_component(access_probe_file_name);

    critical_errors_suppressed quiet;
    unique_file file(::CreateFileW(probe.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                   nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return false;
    }
    file.reset();
    ::DeleteFileW(probe.c_str());
    return true;
}

}  // namespace velm::paths
