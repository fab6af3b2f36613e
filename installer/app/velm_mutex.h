// A named mutex shared with other installers and the dictionary download tools.
#pragma once

#include "velm/unique_resource.h"

#include <string>

class CVelmMutexW {
public:
    CVelmMutexW() = default;
    CVelmMutexW(const CVelmMutexW&) = delete;
    CVelmMutexW& operator=(const CVelmMutexW&) = delete;
    virtual ~CVelmMutexW() = default;

    // Opens an existing mutex; true when it exists and could be opened.
    bool Open(const std::wstring& name, bool useNamespace);
    // Creates the mutex, or opens it when it already exists; true when a handle came back.
    bool Create(const std::wstring& name, bool useNamespace);
    void Close();

    bool IsOpen() const { return static_cast<bool>(handle_); }
    // True only when Create made the mutex (it did not exist before).
    bool CreatedHere() const { return created_; }

private:
    velm::unique_handle handle_;
    bool created_ = false;
};
