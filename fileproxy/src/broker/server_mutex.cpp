#include "server_mutex.h"

#include "velm/file_proxy/shared_objects.h"

namespace velm_file_proxy {

CMutex::CMutex(const wchar_t* name) {
    HANDLE handle = nullptr;
    bool created = false;
    create_mutex_object(nullptr, false, name, true, handle, created);
    handle_.reset(handle);
}

CMutex::~CMutex() {
    if (owned_) {
        ::ReleaseMutex(handle_.get());
    }
}

bool CMutex::wait(DWORD milliseconds) {
    const DWORD result = ::WaitForSingleObject(handle_.get(), milliseconds);
    // An abandoned mutex is ours all the same: its holder died.
    owned_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    return owned_;
}

}  // namespace velm_file_proxy
