/*
 * Prepares the registry entries and the scratch folder the broker tests use, stops a running
 * broker by its window, and reads or deletes the broker's request log beside the test program.
 */
#include "broker_fixture.h"

#include "velm/unique_resource.h"

#include <windows.h>
#include <shlobj.h>

namespace velm::test {

broker_registration::broker_registration()
    : sandbox_({{HKEY_LOCAL_MACHINE, kVelmFolders}, {HKEY_LOCAL_MACHINE, kBrokerPolicy}}) {
    std::wstring folder = bin_folder();
    write_string(HKEY_LOCAL_MACHINE, kBrokerPolicy, L"AppPath", folder);  // with its backslash
    // bin_folder ends with a separator, since file names are appended to it directly; AppPath
    // keeps it, and the program folder value drops it.
    folder.pop_back();
    write_string(HKEY_LOCAL_MACHINE, kVelmFolders, L"VELM34", folder);
}

served_scratch::served_scratch() {
    wchar_t app_data[MAX_PATH] = {};
    ::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, app_data);
    // The trailing backslash lets file() append a bare name.
    path_ = std::wstring(app_data) + L"\\velmtest_broker\\";
    // Clears leftovers from an earlier run before the folder is created again.
    remove_tree(path_);
    ::CreateDirectoryW(path_.c_str(), nullptr);
}

served_scratch::~served_scratch() { remove_tree(path_); }

void stop_broker() {
    const HWND window = ::FindWindowW(L"VELM34_FileProxy_WindowClass", L"VELM34 File Proxy Server");
    if (window == nullptr) {
        return;
    }
    DWORD process_id = 0;
    ::GetWindowThreadProcessId(window, &process_id);
    // The handle is opened before WM_CLOSE is posted, so the wait can follow the process to its
    // end. The wait is capped at 10 seconds, and it is skipped if the handle could not be opened.
    const unique_handle process(::OpenProcess(SYNCHRONIZE, FALSE, process_id));
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (process) {
        ::WaitForSingleObject(process.get(), 10000);
    }
}

std::string broker_record() { return read_file(bin_folder() + L"hostcalls.log").value_or(""); }

void clear_broker_record() { ::DeleteFileW((bin_folder() + L"hostcalls.log").c_str()); }

}  // namespace velm::test
