// The installation itself: the request handed to the library in its fixed order of calls,
// then Download. The library is unloaded afterwards whatever happened.
#include "host_library.h"

#include "message_list.h"
#include "run_settings.h"

namespace {

// Versions from which the library takes the selector mode, and the uninstall
// information with the online-update setting file.
constexpr int kFirstSelectorVersion = 19;
constexpr int kFirstUninstallerVersion = 21;

// Download's answers.
constexpr int32_t kDownloadDone = 1;
constexpr int32_t kDownloadCancelled = 2;

const wchar_t* OptionalText(const std::optional<std::wstring>& text) {
    return text ? text->c_str() : nullptr;
}

void SendSettings(CDLDll& library, const CPropertyListW& request) {
    library.Clear();
    if (request.dicSetNo != -1) {
        library.SetDicSetNo(request.dicSetNo);
    }
    library.SetUpdateOnly(request.updateOnly);
    library.SetUseLocalDistributor(1);
    library.SetLocalDistributorDir(request.folder.c_str());
    library.SetUseNetDic(0);
    library.SetForceUserDir(request.forceUserDir);
    if (request.dicSetNoEx != -1) {
        library.SetDicSetNoEx(request.dicSetNoEx);
    }
}

// Entries without a title never reach the lists, so every text here is present.
void SendDictionaries(CDLDll& library, const CDicListW& lists) {
    for (const auto& entry : lists.ConvertDics()) {
        library.SetDic(entry->fileName->c_str(), entry->title->c_str(), entry->dicSetNumber);
    }
    for (const auto& entry : lists.AbbDics()) {
        library.SetAbbDic(entry->fileName->c_str(), entry->title->c_str());
    }
    for (const auto& entry : lists.AcsDics()) {
        library.SetAcsDic(entry->fileName->c_str(), entry->title->c_str());
    }
    for (const auto& entry : lists.DrtDics()) {
        library.SetDrtDic(entry->fileName->c_str(), entry->title->c_str(), entry->drtValue);
    }
    for (const auto& entry : lists.ExmDics()) {
        library.SetExmDic(entry->fileName->c_str(), entry->title->c_str());
    }
}

void SendRunModes(CDLDll& library, int version, const CPropertyListW& request) {
    const RunSettings& settings = GetRunSettings();
    if (version >= kFirstSelectorVersion) {
        library.SetSelectorMode(request.selectorMode);
    }
    library.SetSilentSetup(settings.silentMode, settings.logFilePath.c_str());
    library.SetUseAdminMode(settings.adminMode);
    if (version >= kFirstUninstallerVersion) {
        library.SetUseUninstaller(request.useUninstaller);
        library.SetProductID(OptionalText(request.productID));
        library.SetProductName(OptionalText(request.productName));
        library.SetRaviskSettingFile(request.raviskSettingFile.c_str());
    }
}

// Unloads the library when the installation ends, by whatever way.
class UnloadOnExit {
public:
    explicit UnloadOnExit(HostLibrary& library) : library_(library) {}
    UnloadOnExit(const UnloadOnExit&) = delete;
    UnloadOnExit& operator=(const UnloadOnExit&) = delete;
    ~UnloadOnExit() { library_.Unload(); }

private:
    HostLibrary& library_;
};

}  // namespace

int HostLibraryList::Install(int version, const CPropertyListW& request) {
    HostLibrary* library = GetOrLoad(version);
    if (!library) {
        return kFailed;
    }
    int32_t result = 0;
    try {
        UnloadOnExit unload(*library);
        CDLDll& binding = library->Binding();
        SendSettings(binding, request);
        SendDictionaries(binding, request.dicList);
        SendRunModes(binding, version, request);
        result = binding.Download();
    } catch (...) {
        RecordMessage(message_code::install_failed);
        return kFailed;
    }
    if (result == kDownloadDone) {
        return kInstalled;
    }
    if (result == kDownloadCancelled) {
        return kCancelled;
    }
    // The library has told the user itself; no closing message of ours follows.
    GetRunSettings().finalMessageSuppressed = true;
    return kFailed;
}
