/*
 * Records, after an installation, what is needed to remove it later. LeaveUninstallInformation
 * copies the running installer into a fixed folder under Program Files, along with the
 * update-registration library when one sits beside it, and registers that copy as the /U removal
 * command in a machine-wide uninstall entry. When the request names a setting file, it then
 * registers for online update, which adds the association name to the record. Last, it writes the
 * product record under HKEY_LOCAL_MACHINE. Any failing step ends the sequence, and nothing an
 * earlier step did is undone.
 */
#include "uninstall_information.h"

#include "product_record_store.h"

#include "mirsel/ravisk_interface.h"
#include "velm/proc_address.h"
#include "velm/registry.h"
#include "velm/registry_keys.h"
#include "velm/unique_resource.h"

#include <windows.h>
#include <shlobj.h>

namespace refhost {
namespace {

using velm::create_key;
using velm::opened_key;
using velm::write_text;
namespace keys = velm::registry_keys;
namespace values = velm::registry_values;

constexpr wchar_t kRemovalToolName[] = L"LEXINST.EXE";
constexpr wchar_t kUpdateLibraryName[] = L"MIRSEL.DLL";

// The folder of the program that loaded us (the installer), with a trailing backslash.
std::wstring CallerFolder() {
    wchar_t buffer[MAX_PATH] = {};
    const std::wstring path(buffer, ::GetModuleFileNameW(nullptr, buffer, MAX_PATH));
    // rfind plus one keeps the backslash in the result. With no backslash, npos + 1 wraps to 0 and
    // the result is empty. A failed GetModuleFileNameW returns 0, which also gives an empty path.
    return path.substr(0, path.rfind(L'\\') + 1);
}

std::wstring CallerPath() {
    wchar_t buffer[MAX_PATH] = {};
    return std::wstring(buffer, ::GetModuleFileNameW(nullptr, buffer, MAX_PATH));
}

// "<program files>\Orvane\VELMDUS\", created when missing; empty when it cannot be.
std::wstring RemovalToolFolder() {
    wchar_t programFiles[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT,
                                  programFiles))) {
        return L"";
    }
    const std::wstring folder = std::wstring(programFiles) + L"\\Orvane\\VELMDUS";
    // SHCreateDirectoryExW also creates every missing parent folder. ERROR_ALREADY_EXISTS counts
    // as success, so a later installation reuses the folder.
    const int made = ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS) {
        return L"";
    }
    // The trailing backslash lets callers append file names directly.
    return folder + L'\\';
}

bool PlaceRemovalTool(const std::wstring& folder) {
    const std::wstring tool = folder + kRemovalToolName;
    // The running installer itself becomes the removal tool. FALSE lets the copy overwrite a tool
    // left by an earlier installation.
    if (!::CopyFileW(CallerPath().c_str(), tool.c_str(), FALSE)) {
        return false;
    }
    // The removal looks for the update-registration library where the tool lives.
    const std::wstring library = CallerFolder() + kUpdateLibraryName;
    if (::GetFileAttributesW(library.c_str()) != INVALID_FILE_ATTRIBUTES) {
        ::CopyFileW(library.c_str(), (folder + kUpdateLibraryName).c_str(), FALSE);
    }
    opened_key entry =
        create_key(HKEY_LOCAL_MACHINE, keys::removal_tool_uninstall, KEY_ALL_ACCESS);
    // The uninstall string runs the copied tool with /U, which ParseCommandLine turns into a
    // removal request. The && chain stops at the first value that cannot be written.
    return entry.opened() && write_text(entry.get(), L"DisplayName", L"VELM辞書・辞典の削除") &&
           write_text(entry.get(), values::install_location, folder) &&
           write_text(entry.get(), values::uninstall_string, L"\"" + tool + L"\" /U");
}

// Registers the product with the online-update service through the library next to the
// installer; the association text it answers goes into the product record.
bool RegisterOnlineUpdate(int version, const std::wstring& settingFile, ProductRecord& record) {
    const velm::unique_module library(
        ::LoadLibraryW((CallerFolder() + kUpdateLibraryName).c_str()));
    const auto add = velm::proc_address<add_ravisk_infoW_fn>(library.get(), "add_ravisk_infoW");
    if (!add) {
        return false;
    }
    const ravisk_result_w result =
        add(settingFile.c_str(), static_cast<int>(settingFile.size()), version);
    // An association length outside 1..256 counts as failure, so nothing is appended for an empty
    // or oversized answer.
    if (!result.succeeded || result.association_length <= 0 || result.association_length > 256) {
        return false;
    }
    AppendOnlineUpdateName(record,
                           std::wstring_view(result.association, result.association_length));
    return true;
}

bool WriteRecord(ProductRecord& record) {
    opened_key dus = create_key(HKEY_LOCAL_MACHINE, keys::product_records, KEY_ALL_ACCESS);
    if (!dus.opened()) {
        return false;
    }
    const auto name = NewRecordKeyName(dus.get());
    // Without a fresh subkey name from NewRecordKeyName, nothing is written and the call fails.
    return name && WriteProductRecord(dus.get(), *name, record, true);
}

}  // namespace

bool LeaveUninstallInformation(int version, const HostRequest& request,
                               const velm::profile::ProductItems& items) {
    ProductRecord record;
    record.productId = request.productId;
    record.productName = request.productName;
    record.items = items;
    const std::wstring folder = RemovalToolFolder();
    if (folder.empty() || !PlaceRemovalTool(folder)) {
        return false;
    }
    // This must run before WriteRecord, because it adds the association name to the record that
    // WriteRecord stores.
    if (!request.raviskSettingFile.empty() &&
        !RegisterOnlineUpdate(version, request.raviskSettingFile, record)) {
        return false;
    }
    return WriteRecord(record);
}

}  // namespace refhost
