// The two checks before anything is removed: may this process change the machine-wide
// records, and is VELM holding the dictionaries in memory.
#include "removal_procedure.h"

#include "active_velm.h"
#include "removal_registry.h"
#include "uninstall_entry.h"

#include "velm/paths/file_system.h"
#include "velm/paths/folders.h"
#include "velm/profile/registry_access.h"

#include <string>

namespace {

using velm::profile::OpenKey;
using velm::profile::opened_key;

using removal_registry::velm_key;
// A profile's subkey name fills at most a path buffer of 260 characters.
constexpr std::size_t profile_name_chars = 261;

// Full access now, or a key not there yet that a later step creates or leaves alone.
bool FullAccessOrMissing(const wchar_t* path) {
    const opened_key key = OpenKey(HKEY_LOCAL_MACHINE, path, KEY_ALL_ACCESS);
    return key.opened() || key.missing();
}

bool VelmFolderWritable() {
    velm::paths::VelmFilePath folder;
    return velm::paths::find_registered_folder(L"VELM", folder) > 0 &&
           velm::paths::test_write_access(folder, false);
}

// The active profile's "DicLearning" settings of the version, under the current user.
std::optional<opened_key> OpenActiveLearningSettings(int version) {
    const opened_key profiles =
        OpenKey(HKEY_CURRENT_USER,
                std::wstring(velm_key) + L"\\" + std::to_wstring(version) + L".0\\Profile",
                KEY_READ);
    if (!profiles.opened()) {
        return std::nullopt;
    }
    const auto active = velm::profile::ReadDword(profiles.get(), L"Active");
    if (!active) {
        return std::nullopt;
    }
    const auto name = velm::profile::ReadText(profiles.get(), L"File" + std::to_wstring(*active),
                                              profile_name_chars);
    if (!name) {
        return std::nullopt;
    }
    opened_key learning = OpenKey(profiles.get(), *name + L"\\DicLearning", KEY_READ);
    if (!learning.opened()) {
        return std::nullopt;
    }
    return learning;
}

}  // namespace

bool CheckRemovalRights() {
    return FullAccessOrMissing(velm_key) && FullAccessOrMissing(uninstall_entry::uninstall_key) &&
           VelmFolderWritable();
}

bool IsOnMemoryDictionaryInUse() {
    const std::optional<ActiveVelm> active = FindActiveVelm();
    if (!active) {
        return false;
    }
    const std::optional<opened_key> learning = OpenActiveLearningSettings(active->version);
    if (!learning) {
        return false;
    }
    const auto onMemory = velm::profile::ReadDword(learning->get(), L"オンメモリ辞書");
    const auto special = velm::profile::ReadDword(learning->get(), L"オンメモリ辞書特殊");
    return onMemory == 1u && special == 1u;
}
