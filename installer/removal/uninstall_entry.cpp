/*
 * Takes the program path out of a quoted uninstall command.
 */
#include "uninstall_entry.h"

namespace uninstall_entry {

std::wstring ProgramOfCommand(const std::wstring& command) {
    const std::size_t close = command.rfind(L'"');
    if (close == std::wstring::npos || close == 0) {
        return L"";
    }
    // "C:\t.exe" /x has its last quote at 9, giving C:\t.exe.
    return command.substr(1, close - 1);
}

}  // namespace uninstall_entry
