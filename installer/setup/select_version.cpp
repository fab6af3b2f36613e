/*
 * Picks the installed VELM version a package goes into. SelectVersion gets the installed list,
 * fails when no entry reaches kOldestVelmVersion, and then takes one of three paths by
 * `requested`: the newest acceptable entry, a choice among the usable acceptable entries, or the
 * requested number itself. Each -1 carries a message recorded through Fail, except a cancelled
 * choice.
 */
#include "select_version.h"

#include "installed_versions.h"
#include "message_list.h"
#include "notification.h"
#include "run_settings.h"
#include "setting_element.h"
#include "ver_select_dlg.h"

#include <algorithm>
#include <new>

namespace {

using Entries = std::vector<VMDELIB_VERSION_ENTRY>;

bool Contains(const std::vector<int>& versions, int version) {
    return std::find(versions.begin(), versions.end(), version) != versions.end();
}

int Fail(message_code code) {
    RecordMessage(code);
    return -1;
}

// Starts at -1, so when no entry is acceptable it stays there and fails; with acceptable entries
// 19 and 21 the result is 21.
int SelectNewest(const Entries& installed, const std::vector<int>& acceptable) {
    int newest = -1;
    for (const auto& entry : installed) {
        if (Contains(acceptable, entry.version)) {
            newest = std::max(newest, static_cast<int>(entry.version));
        }
    }
    return newest >= 0 ? newest : Fail(message_code::not_installable);
}

int AskUser(const Entries& candidates) {
    CVerSelectDlg dialog;
    for (const auto& entry : candidates) {
        dialog.AddVersion(entry.version, entry.displayName);
    }
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK) {
        return dialog.GetSelectedVersion();
    }
    // A dialog that could not be shown was never the user's answer.
    if (result == -1) {
        return Fail(message_code::resources);
    }
    ShowCancellationNotice();
    // A cancel records no message; the notice is shown instead and the final message is marked
    // suppressed.
    GetRunSettings().finalMessageSuppressed = true;
    return -1;
}

// Candidates must be both acceptable and at least kOldestVelmVersion; a single candidate is taken
// without showing the dialog.
int SelectAsking(const Entries& installed, const std::vector<int>& acceptable) {
    Entries candidates;
    for (const auto& entry : installed) {
        if (entry.version >= kOldestVelmVersion && Contains(acceptable, entry.version)) {
            candidates.push_back(entry);
        }
    }
    if (candidates.empty()) {
        return Fail(message_code::not_installable);
    }
    if (candidates.size() == 1) {
        return candidates.front().version;
    }
    return AskUser(candidates);
}

// The number must appear among the installed entries and in `acceptable`; either one missing gives
// not_installable.
int SelectRequested(int requested, const Entries& installed, const std::vector<int>& acceptable) {
    const bool isInstalled = std::any_of(installed.begin(), installed.end(),
                                         [requested](const auto& e) { return e.version == requested; });
    return isInstalled && Contains(acceptable, requested) ? requested : Fail(message_code::not_installable);
}

}  // namespace

int SelectVersion(int requested, const std::vector<int>& acceptable) {
    Entries installed;
    if (!GetInstalledVersions(installed)) {
        return -1;
    }
    const bool anyUsable = std::any_of(installed.begin(), installed.end(), [](const auto& e) {
        return e.version >= kOldestVelmVersion;
    });
    if (!anyUsable) {
        return Fail(message_code::not_installable);
    }
    // The paths below build vectors and a dialog, so a failed allocation in any of them becomes a
    // resources message and -1.
    try {
        switch (requested) {
        case VERSION_NEWEST:
            return SelectNewest(installed, acceptable);
        case VERSION_ASK:
            return SelectAsking(installed, acceptable);
        default:
            return SelectRequested(requested, installed, acceptable);
        }
    } catch (const std::bad_alloc&) {
        return Fail(message_code::resources);
    }
}
