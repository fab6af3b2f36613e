// Whether the user may install with administrator authority: versions from 21 on ask
// their library; older versions are judged by whether their registered folders, and for
// DRT dictionaries the machine-wide DRT registrations, can be written.
#include "host_library.h"

#include "velm/paths/file_system.h"
#include "velm/paths/folders.h"
#include "velm/registry.h"
#include "velm/registry_keys.h"

namespace {

constexpr int kFirstAskingVersion = 21;

// The folder registered under the name; empty when there is none.
velm::paths::VelmFilePath RegisteredFolder(const wchar_t* name) {
    velm::paths::VelmFilePath folder;
    velm::paths::find_registered_folder(name, folder);
    return folder;
}

// An empty folder (none registered) fails the write-access test.
bool RegisteredFolderWritable(const wchar_t* name, bool create) {
    return velm::paths::test_write_access(RegisteredFolder(name), create);
}

bool VersionFoldersWritable(int version) {
    switch (version) {
    case 20:
        return RegisteredFolderWritable(L"VelmDIC", true) &&
               RegisteredFolderWritable(L"Velm20", false);
    case 19:
        return RegisteredFolderWritable(L"Velm19", false);
    case 18:
        return RegisteredFolderWritable(L"Velm18", false);
    default:
        return false;
    }
}

// DRT dictionaries go into the registered DRT folder, or VELM's own folder where no DRT
// folder was registered, and are listed under the machine-wide DRT key.
bool DrtDestinationsWritable() {
    velm::paths::VelmFilePath folder = RegisteredFolder(L"VelmDRT");
    if (folder.empty()) {
        folder = RegisteredFolder(L"Velm");
    }
    return velm::paths::test_write_access(folder, true) &&
           velm::create_key(HKEY_LOCAL_MACHINE, velm::registry_keys::drt_registrations,
                            KEY_ALL_ACCESS)
               .opened();
}

}  // namespace

bool CheckEarlyAdminAuthority(int version, bool hasDrt) {
    if (!VersionFoldersWritable(version)) {
        return false;
    }
    return !hasDrt || DrtDestinationsWritable();
}

bool HostLibraryList::CheckAdminAuthority(int version, bool hasDrt) {
    if (version < kFirstAskingVersion) {
        return CheckEarlyAdminAuthority(version, hasDrt);
    }
    HostLibrary* library = GetOrLoad(version);
    return library && library->Binding().CheckAuthToUseAdminMode(hasDrt ? 1 : 0) != 0;
}
