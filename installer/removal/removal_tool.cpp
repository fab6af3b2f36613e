// The removal tool goes with the last product: its uninstall entry at once, its files at
// the next restart, since the running tool cannot delete itself.
#include "removal_procedure.h"

#include "uninstall_entry.h"

#include "velm/registry.h"

#include <windows.h>

namespace {

using velm::open_key;
using velm::opened_key;

constexpr std::size_t uninstall_string_chars = 520;

// What the uninstall entry says about the removal tool.
struct tool_entry {
    bool exists = false;
    std::optional<std::wstring> program;  // none when the command cannot be read
};

tool_entry ReadToolEntry() {
    const opened_key entry =
        open_key(HKEY_LOCAL_MACHINE, std::wstring(uninstall_entry::entry_path), KEY_READ);
    if (!entry.opened()) {
        // A key that is there but cannot be read still exists.
        return {!entry.missing(), std::nullopt};
    }
    const auto command = velm::read_text(entry.get(), velm::registry_values::uninstall_string,
                                         uninstall_string_chars);
    if (!command) {
        return {true, std::nullopt};
    }
    return {true, uninstall_entry::ProgramOfCommand(*command)};
}

bool DeleteEntry() {
    const opened_key uninstall =
        open_key(HKEY_LOCAL_MACHINE, std::wstring(uninstall_entry::uninstall_key), KEY_ALL_ACCESS);
    if (uninstall.missing()) {
        return true;
    }
    return uninstall.opened() &&
           velm::delete_tree(uninstall.get(), std::wstring(uninstall_entry::entry_name));
}

bool ScheduleDeletion(const std::wstring& path, bool clearReadOnly) {
    if (path.empty()) {
        return false;
    }
    if (clearReadOnly) {
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
            ::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        }
    }
    return ::MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != FALSE;
}

}  // namespace

bool UninstallRemovalTool() {
    try {
        const tool_entry entry = ReadToolEntry();
        if (!entry.exists) {
            return true;
        }
        if (!entry.program) {
            return false;
        }
        const std::wstring& program = *entry.program;
        if (!DeleteEntry()) {
            return false;
        }
        const std::size_t slash = program.rfind(L'\\');
        const std::wstring folder =
            slash == std::wstring::npos ? std::wstring() : program.substr(0, slash);
        if (!ScheduleDeletion(program, true)) {
            return false;
        }
        const std::wstring library = folder + L'\\' + uninstall_entry::update_library;
        if (!folder.empty() && ::GetFileAttributesW(library.c_str()) != INVALID_FILE_ATTRIBUTES &&
            !ScheduleDeletion(library, true)) {
            return false;
        }
        // The folder goes last: a folder is removed at restart only once it is empty.
        return ScheduleDeletion(folder, false);
    } catch (...) {
        return false;
    }
}
