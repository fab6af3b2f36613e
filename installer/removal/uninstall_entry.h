// The removal tool's own Windows uninstall entry (local machine), written by the host's
// installer library when a product is installed with uninstall information.
#pragma once

#include <optional>
#include <string>

namespace uninstall_entry {

inline constexpr wchar_t uninstall_key[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr wchar_t entry_name[] = L"{5A1C0E42-9B7D-4F36-A8E1-2D64C7B39F05}";
inline constexpr wchar_t entry_key[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
    L"{5A1C0E42-9B7D-4F36-A8E1-2D64C7B39F05}";
inline constexpr wchar_t install_location[] = L"InstallLocation";
inline constexpr wchar_t uninstall_string[] = L"UninstallString";

// The update-registration library that lies beside the removal tool.
inline constexpr wchar_t update_library[] = L"MIRSEL.DLL";

// The program path of an uninstall command: what follows the opening quote up to the last
// double quote; empty when there is no closing quote.
std::wstring ProgramOfCommand(const std::wstring& command);

}  // namespace uninstall_entry
