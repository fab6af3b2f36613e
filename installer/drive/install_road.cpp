// The install road: from the setup description to the host library's result, with the
// authority check, the usage agreement and the manual around it.
#include "roads.h"

#include "host_library.h"
#include "install_request.h"
#include "license_dlg.h"
#include "message_list.h"
#include "notification.h"
#include "program_folder.h"
#include "property_list.h"
#include "run_settings.h"

#include <windows.h>
#include <shellapi.h>

namespace {

// Whether installing may go on: the agreement was accepted, or there is none to show.
// Declining is the user's choice; an agreement that could not be shown at all (the
// dialog recorded why) is a failure, never a decline.
enum class Agreement { accepted, declined, missing, failed };

Agreement ShowAgreement(const CPropertyListW& request) {
    if (request.license.empty() || GetRunSettings().silentMode) {
        return Agreement::accepted;
    }
    if (!IsReadableFile(request.license)) {
        return Agreement::missing;
    }
    CLicenseDlg dialog;
    dialog.SetLicenseFile(request.license);
    switch (dialog.DoModal()) {
        case IDOK:
            return Agreement::accepted;
        case -1:
            return Agreement::failed;
        default:
            return Agreement::declined;
    }
}

// ShellExecuteW reports success with a value above 32; 32 itself is one of its errors
// (a needed DLL was not found).
bool OpenManual(const CPropertyListW& request) {
    if (request.manual.empty() || GetRunSettings().silentMode) {
        return true;
    }
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", request.manual.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

int InstallWith(HostLibraryList& hosts, int version, const CPropertyListW& request) {
    const RunSettings& settings = GetRunSettings();
    if (settings.adminMode || request.useUninstaller) {
        if (!hosts.CheckAdminAuthority(version, !request.dicList.DrtDics().empty())) {
            RecordMessage(message_code::admin_rights_needed);
            return 1;
        }
    }
    switch (ShowAgreement(request)) {
        case Agreement::missing:
            RecordMessage(message_code::agreement_missing);
            return 1;
        case Agreement::failed:
            return 1;
        case Agreement::declined:
            ShowCancellationNotice();
            return 0;
        case Agreement::accepted:
            break;
    }
    const int result = hosts.Install(version, request);
    if (result == HostLibraryList::kCancelled) {
        if (!settings.silentMode) {
            ShowCancellationNotice();
        }
        return 0;
    }
    if (result != HostLibraryList::kInstalled) {
        return 1;
    }
    if (!OpenManual(request)) {
        RecordMessage(message_code::manual_not_shown);
        return 1;
    }
    return 0;
}

}  // namespace

int RunInstallRoad(const ParsedCommandLine& parsed) {
    CPropertyListW request;
    int version = parsed.requestedVersion;
    if (!ReadInstallRequest(parsed.setupFilePath, version, request)) {
        return 1;
    }
    HostLibraryList hosts;
    return InstallWith(hosts, version, request);
}
