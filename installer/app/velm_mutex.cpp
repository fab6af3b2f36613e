#include "velm_mutex.h"

#include "velm/file_proxy/shared_objects.h"

#include <windows.h>

// Both go through the family's shared-object helpers, so that a mutex of a restricted
// download tool is found in the private namespace, and a mutex made here can be opened
// by restricted processes.

bool CVelmMutexW::Open(const std::wstring& name, bool useNamespace) {
    Close();
    HANDLE handle = nullptr;
    velm_file_proxy::open_mutex_object(MUTEX_ALL_ACCESS, false, name.c_str(), useNamespace,
                                       handle);
    handle_.reset(handle);
    return IsOpen();
}

bool CVelmMutexW::Create(const std::wstring& name, bool useNamespace) {
    Close();
    HANDLE handle = nullptr;
    bool created = false;
    velm_file_proxy::create_mutex_object(nullptr, false, name.c_str(), useNamespace, handle,
                                         created);
    handle_.reset(handle);
    created_ = created;
    return IsOpen();
}

void CVelmMutexW::Close() {
    handle_.reset();
    created_ = false;
}
