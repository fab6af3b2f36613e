// The two checks before anything is removed: may this process change the machine-wide
// records, and is VELM holding the dictionaries in memory.
#include "removal_procedure.h"

#include "active_velm.h"
#include "uninstall_entry.h"

#include "velm/paths/file_system.h"
#include "velm/paths/folders.h"
#include "velm/registry.h"
#include "velm/registry_keys.h"

#include <string>

namespace {

using velm::open_key;
using velm::opened_key;
namespace keys = velm::registry_keys;

// A profile's subkey name fills at most a path buffer of 260 characters.
constexpr std::size_t profile_name_chars = 261;
// The active profile's number, and where its on-memory dictionary settings are.
constexpr wchar_t active_profile[] = L"Active";
constexpr wchar_t learning_subkey[] = L"DicLearning";
constexpr wchar_t on_memory[] = L"オンメモリ辞書";
constexpr wchar_t on_memory_special[] = L"オンメモリ辞書特殊";

// Full access now, or a key not there yet that a later step creates or leaves alone.
bool FullAccessOrMissing(std::wstring_view path) {
    const opened_key key = open_key(HKEY_LOCAL_MACHINE, std::wstring(path), KEY_ALL_ACCESS);
    return key.opened() || key.missing();
}

bool VelmFolderWritable() {
    velm::paths::VelmFilePath folder;
    return velm::paths::find_registered_folder(L"VELM", folder) > 0 &&
           velm::paths::test_write_access(folder, false);
}

// The active profile's "DicLearning" settings of the version, under the current user.
std::optional<opened_key> OpenActiveLearningSettings(int version) {
    const opened_key profiles = open_key(HKEY_CURRENT_USER,
                                         std::wstring(keys::velm) + L"\\" +
                                             std::to_wstring(version) + L".0\\" +
                                             keys::profile_subkey,
                                         KEY_READ);
    if (!profiles.opened()) {
        return std::nullopt;
    }
    const auto active = velm::read_dword(profiles.get(), active_profile);
    if (!active) {
        return std::nullopt;
    }
    const auto name = velm::read_text(
        profiles.get(), velm::registry_values::profile_name_prefix + std::to_wstring(*active),
        profile_name_chars);
    if (!name) {
        return std::nullopt;
    }
    opened_key learning = open_key(profiles.get(), *name + L"\\" + learning_subkey, KEY_READ);
    if (!learning.opened()) {
        return std::nullopt;
    }
    return learning;
}

}  // namespace

bool CheckRemovalRights() {
    return FullAccessOrMissing(keys::velm) && FullAccessOrMissing(uninstall_entry::uninstall_key) &&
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
    const auto onMemory = velm::read_dword(learning->get(), on_memory);
    const auto special = velm::read_dword(learning->get(), on_memory_special);
    return onMemory == 1u && special == 1u;
}
