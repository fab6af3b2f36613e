// The removal tool's own Windows uninstall entry (local machine), written by the host's
// installer library when a product is installed with uninstall information. Its path and
// value names are in the common key catalogue; here are the parts the removal needs apart.
#pragma once

#include "velm/registry_keys.h"

#include <string>
#include <string_view>

namespace uninstall_entry {

inline constexpr std::wstring_view entry_path = velm::registry_keys::removal_tool_uninstall;
// The Uninstall key that holds the entry, and the entry's own name below it.
inline constexpr std::wstring_view uninstall_key = entry_path.substr(0, entry_path.rfind(L'\\'));
inline constexpr std::wstring_view entry_name = entry_path.substr(entry_path.rfind(L'\\') + 1);

// The update-registration library that lies beside the removal tool.
inline constexpr wchar_t update_library[] = L"MIRSEL.DLL";

// The program path of an uninstall command: what follows the opening quote up to the last
// double quote; empty when there is no closing quote.
std::wstring ProgramOfCommand(const std::wstring& command);

}  // namespace uninstall_entry
