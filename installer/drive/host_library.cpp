#include "host_library.h"

#include "dl_dll_cur.h"
#include "dl_dll_old1.h"
#include "message_list.h"
#include "program_folder.h"

#include "velm/paths/file_system.h"
#include "velm/paths/folders.h"

#include <windows.h>

#include <new>
#include <optional>

namespace {

// Versions below this one never had a library of this kind.
constexpr int kFirstHostVersion = 18;
// From this version on the library alone decides which dictionaries it takes.
constexpr int kFirstDecidingVersion = 22;

// The library's full path: the program's own folder first, so that a package can bring
// the library it needs, then the folder the version registered. None when neither holds
// it. The own folder is skipped when it is unknown, so no path is ever taken relative to
// the current directory.
std::optional<std::wstring> FindHostLibrary(int version) {
    const std::wstring name = HostLibraryFileName(version);
    if (!ProgramFolder().empty()) {
        const std::wstring own = ProgramFolder() + name;
        if (velm::paths::path_exists(own.c_str())) {
            return own;
        }
    }
    velm::paths::VelmFilePath registered;
    if (velm::paths::find_registered_folder(L"VELM" + std::to_wstring(version), registered) == 0) {
        return std::nullopt;
    }
    registered.append_component(name);
    if (!registered.is_absolute() || !registered.exists()) {
        return std::nullopt;
    }
    return registered.text();
}

std::unique_ptr<CDLDll> MakeBinding(int version) {
    if (version < kVelmdlFirstWideVersion) {
        return std::unique_ptr<CDLDll>(new (std::nothrow) CDLDllOld1);
    }
    return std::unique_ptr<CDLDll>(new (std::nothrow) CDLDllCur);
}

}  // namespace

std::wstring HostLibraryFileName(int version) { return L"VELM" + std::to_wstring(version) + L"DL.DLL"; }

bool HostLibrary::Load(int version) {
    if (version < kFirstHostVersion) {
        RecordMessage(message_code::version_invalid);
        return false;
    }
    const auto path = FindHostLibrary(version);
    if (!path) {
        RecordMessage(message_code::host_library_missing, kModeMessageBox, L"", version);
        return false;
    }
    // The library's own folder is searched first for the libraries it loads in turn.
    module_.reset(::LoadLibraryExW(path->c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!module_) {
        RecordMessage(message_code::host_library_load_failed, kModeMessageBox, L"", version);
        return false;
    }
    if (!binding_) {
        binding_ = MakeBinding(version);
        if (!binding_) {
            Unload();
            RecordMessage(message_code::resources);
            return false;
        }
    }
    if (!binding_->Bind(module_.get(), version)) {
        Unload();
        RecordMessage(message_code::host_library_load_failed, kModeMessageBox, L"", version);
        return false;
    }
    version_ = version;
    bound_ = true;
    return true;
}

void HostLibrary::Unload() noexcept {
    // The binding goes first: it must not outlive the entry points it holds.
    binding_.reset();
    module_.reset();
    bound_ = false;
    version_ = -1;
}

HostLibrary* HostLibraryList::GetOrLoad(int version) {
    for (const auto& library : libraries_) {
        if (library->Version() == version) {
            return library.get();
        }
    }
    try {
        auto library = std::make_unique<HostLibrary>();
        if (!library->Load(version)) {
            return nullptr;  // the holder unloads with its destruction
        }
        libraries_.push_back(std::move(library));
        return libraries_.back().get();
    } catch (const std::bad_alloc&) {
        RecordMessage(message_code::resources);
        return nullptr;
    }
}

void HostLibraryList::UnloadAll() noexcept {
    for (const auto& library : libraries_) {
        library->Unload();
    }
    libraries_.clear();
}

bool HostLibraryList::IsDicKindAccepted(int version, unsigned formatCode) {
    constexpr unsigned kCommonFormat = 160;
    switch (version) {
    case 18:
        return formatCode == 13;
    case 19:
        return formatCode == 14;
    case 20:
        return formatCode == 15 || formatCode == kCommonFormat;
    case 21:
        return formatCode == 16 || formatCode == kCommonFormat;
    default:
        break;
    }
    if (version < kFirstDecidingVersion) {
        return false;
    }
    HostLibrary* library = GetOrLoad(version);
    return library && library->Binding().IsDicVersionMatched(static_cast<int32_t>(formatCode)) != 0;
}

bool HostLibraryList::IsDarTypeAccepted(int version, unsigned darType) {
    if (version < kFirstDecidingVersion) {
        return darType == 15 || (darType == 16 && (version == 20 || version == 21));
    }
    HostLibrary* library = GetOrLoad(version);
    return library && library->Binding().IsDarVersionMatched(static_cast<int32_t>(darType)) != 0;
}
