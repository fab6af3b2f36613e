// Creating and opening the named kernel objects (mutexes, file mappings) that the input
// method's processes share. Restricted processes of the family (low integrity, app
// containers) must reach them too, so created objects get a low-integrity label and an
// entry that grants all application packages full access, and names may be placed in the
// family's private namespace. Every function answers by its result only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velm_file_proxy {

// The private namespace that another process of the input method creates; this system
// only opens it.
inline constexpr wchar_t private_namespace_name[] = L"VelmPrivateNamespace";
inline constexpr wchar_t boundary_name[] = L"VelmBoundaryName";

// "VelmPrivateNamespace\name" when use_namespace is set, the system is newer than
// Windows 7, IBMode allows it and the namespace could be opened; otherwise the name.
std::wstring make_object_name(std::wstring_view name, bool use_namespace);

// Creates (or opens, when it exists) a mutex. created is true only for a new one, which
// alone receives the label and the extra entry; the last error afterwards is the
// creation's own, so ERROR_ALREADY_EXISTS can still be tested. True when a handle came
// back. A null name makes an unnamed mutex.
bool create_mutex_object(SECURITY_ATTRIBUTES* attributes, bool initial_owner, const wchar_t* name,
                         bool use_namespace, HANDLE& handle, bool& created);

// Opens an existing mutex under its made name; true when a handle came back.
bool open_mutex_object(DWORD desired_access, bool inherit, const wchar_t* name, bool use_namespace,
                       HANDLE& handle);

// Creates (or opens) a file mapping; a named one receives the label and the extra entry
// whether it is new or not, and the last error is the creation's own. Null on failure.
HANDLE create_file_mapping_object(HANDLE file, SECURITY_ATTRIBUTES* attributes, DWORD protection,
                                  DWORD size_high, DWORD size_low, const wchar_t* name,
                                  bool use_namespace);

// The low-integrity, no-write-up label on the object. True when labelling is off (nothing
// to do) or the label was set. Both security changes work on the handle the creator holds:
// the name may meanwhile stand for another object, and the platform's by-name security
// calls do not reach kernel objects everywhere.
bool set_low_integrity_label(HANDLE object);

enum class shared_object_kind { mutex, section };

// Adds full access for all application packages in front of the object's existing
// entries. False on Windows 7 and older, and when the list cannot be read or set.
// The object must be open with READ_CONTROL and WRITE_DAC (its creator's handle is).
bool grant_app_container_access(HANDLE object, shared_object_kind kind);

// --- The decisions behind these functions, apart from the platform --------------------

inline constexpr std::uint32_t namespace_min_version = 0x0602;  // newer than Windows 7
inline constexpr std::uint32_t label_min_version = 0x0600;       // Vista and newer

// IBMode: 0 or no value allows the private-namespace naming; any other value forbids it.
bool namespace_mode_allows(std::optional<std::uint32_t> ib_mode);

// The naming rule. namespace_open is asked last, and only when everything else allows
// the namespace, since opening it is the expensive part.
template <typename NamespaceOpen>
std::wstring object_name_from(std::wstring_view name, bool use_namespace, std::uint32_t os_version,
                              bool mode_allows, NamespaceOpen&& namespace_open) {
    if (use_namespace && os_version >= namespace_min_version && mode_allows && namespace_open()) {
        return std::wstring(private_namespace_name) + L"\\" + std::wstring(name);
    }
    return std::wstring(name);
}

// LILObjectMode: the user's DWORD when there is one, else the machine's; 0 turns labelling
// off, any other value or none leaves it on.
bool labelling_mode_on(std::optional<std::uint32_t> user_value,
                       std::optional<std::uint32_t> machine_value);
bool labelling_enabled(std::uint32_t os_version, bool mode_on);

// The descriptor text that puts full access for all application packages before the
// entries of dacl. Entries of unknown types, and entries whose identifier cannot be
// written or whose text would reach 260 characters, are left out.
std::wstring app_container_descriptor_text(const ACL& dacl, shared_object_kind kind);

}  // namespace velm_file_proxy
