#include "velm_mutex.h"

#include <windows.h>

std::wstring SharedObjectName(const std::wstring& name, bool /*useNamespace*/) {
    // No private namespace is configured in this build: every name is used as given.
    return name;
}

bool CVelmMutexW::Open(const std::wstring& name, bool useNamespace) {
    Close();
    handle_.reset(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, SharedObjectName(name, useNamespace).c_str()));
    return IsOpen();
}

bool CVelmMutexW::Create(const std::wstring& name, bool useNamespace) {
    Close();
    handle_.reset(CreateMutexW(nullptr, FALSE, SharedObjectName(name, useNamespace).c_str()));
    created_ = IsOpen() && GetLastError() != ERROR_ALREADY_EXISTS;
    return IsOpen();
}

void CVelmMutexW::Close() {
    handle_.reset();
    created_ = false;
}
