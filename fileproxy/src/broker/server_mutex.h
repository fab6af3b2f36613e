// The named mutex that serialises finding or starting the broker across processes.
#pragma once

#include "velm/unique_resource.h"

#include <windows.h>

namespace velm_file_proxy {

class CMutex {
public:
    // Created (or opened) under the namespace rule; check with valid().
    explicit CMutex(const wchar_t* name);
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;
    ~CMutex();  // released when owned, then closed

    bool valid() const { return static_cast<bool>(handle_); }
    // Owned afterwards unless the wait timed out (or failed).
    bool wait(DWORD milliseconds);

private:
    velm::unique_handle handle_;
    bool owned_ = false;
};

}  // namespace velm_file_proxy
