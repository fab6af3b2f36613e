// The host installer libraries of one install run, "VELM<ver>DL.DLL", at most one bound
// per version, and what the install road asks of them: whether a version takes a
// dictionary, whether the user may install with administrator authority, and the
// installation itself.
#pragma once

#include "dl_dll.h"
#include "property_list.h"

#include "velm/unique_resource.h"

#include <memory>
#include <string>
#include <vector>

// "VELM<ver>DL.DLL".
std::wstring HostLibraryFileName(int version);

class HostLibrary {
public:
    HostLibrary() = default;
    HostLibrary(const HostLibrary&) = delete;
    HostLibrary& operator=(const HostLibrary&) = delete;

    // Finds, loads and binds the library of the version; records the message of a
    // failure (5, 20, 21 or 1) and returns false.
    bool Load(int version);
    void Unload() noexcept;

    bool IsBound() const { return bound_; }
    int Version() const { return version_; }
    // Valid while bound.
    CDLDll& Binding() const { return *binding_; }

private:
    bool bound_ = false;
    velm::unique_module module_;
    int version_ = -1;
    std::unique_ptr<CDLDll> binding_;
};

class HostLibraryList {
public:
    // Install results.
    static constexpr int kInstalled = 0;
    static constexpr int kFailed = 1;
    static constexpr int kCancelled = 2;

    HostLibraryList() = default;
    HostLibraryList(const HostLibraryList&) = delete;
    HostLibraryList& operator=(const HostLibraryList&) = delete;
    ~HostLibraryList() { UnloadAll(); }

    // The bound library of the version, loaded when there is none yet; null when loading
    // failed (its message is recorded).
    HostLibrary* GetOrLoad(int version);
    // Hands the request to the version's library and lets it install; the library is
    // unloaded afterwards, whatever happened.
    int Install(int version, const CPropertyListW& request);
    bool CheckAdminAuthority(int version, bool hasDrt);
    void UnloadAll() noexcept;

    bool IsDicKindAccepted(int version, unsigned formatCode);
    bool IsDarTypeAccepted(int version, unsigned darType);

private:
    std::vector<std::unique_ptr<HostLibrary>> libraries_;
};

// The authority check of versions 20 and earlier, which have no library to ask: the
// version's registered folders must be writable, and with DRT dictionaries the DRT
// folder and the machine-wide DRT registrations too.
bool CheckEarlyAdminAuthority(int version, bool hasDrt);
