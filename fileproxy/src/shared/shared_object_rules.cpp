// The decisions of the shared-object helpers, free of platform state so that every
// combination can be worked through.
#include "velm/file_proxy/shared_objects.h"

#include "velm/unique_resource.h"

#include <sddl.h>

#include <cstring>
#include <cwchar>

namespace velm_file_proxy {
namespace {

// Full access for each kind of object: what a logon session's entry keeps and what all
// application packages are given.
DWORD full_access(shared_object_kind kind) {
    return kind == shared_object_kind::section ? 0xF001Fu : 0x1F001Fu;
}

const wchar_t* ace_type_text(BYTE type) {
    switch (type) {
    case 0: return L"A";
    case 1: return L"D";
    case 2: return L"AU";
    case 5: return L"OA";
    case 6: return L"OD";
    case 7: return L"OU";
    case 9: return L"XA";
    case 10: return L"XD";
    case 11: return L"ZA";
    case 12: return L"ZD";
    case 13: return L"XU";
    case 15: return L"ZU";
    case 17: return L"ML";
    case 18: return L"RA";
    case 19: return L"SP";
    default: return nullptr;
    }
}

std::wstring ace_flag_text(BYTE flags) {
    std::wstring text;
    if (flags & OBJECT_INHERIT_ACE) text += L"OI";
    if (flags & CONTAINER_INHERIT_ACE) text += L"CI";
    if (flags & NO_PROPAGATE_INHERIT_ACE) text += L"NP";
    if (flags & INHERIT_ONLY_ACE) text += L"IO";
    if (flags & INHERITED_ACE) text += L"ID";
    return text;
}

// Object entries carry a flags word and up to two GUIDs between the mask and the
// identifier.
bool is_object_ace(BYTE type) {
    return type == 5 || type == 6 || type == 7 || type == 8 || type == 11 || type == 12 ||
           type == 15 || type == 16;
}

// The identifier of the entry, or null when it does not lie whole inside the entry.
PSID ace_sid(const ACE_HEADER* header) {
    const auto* base = reinterpret_cast<const BYTE*>(header);
    std::size_t offset = sizeof(ACE_HEADER) + sizeof(ACCESS_MASK);
    if (is_object_ace(header->AceType)) {
        if (header->AceSize < offset + sizeof(DWORD)) {
            return nullptr;
        }
        DWORD object_flags = 0;
        std::memcpy(&object_flags, base + offset, sizeof object_flags);
        offset += sizeof(DWORD);
        if (object_flags & ACE_OBJECT_TYPE_PRESENT) offset += sizeof(GUID);
        if (object_flags & ACE_INHERITED_OBJECT_TYPE_PRESENT) offset += sizeof(GUID);
    }
    if (header->AceSize < offset + 8) {  // the fixed part of an identifier
        return nullptr;
    }
    auto* sid = const_cast<BYTE*>(base + offset);
    if (!::IsValidSid(sid) || offset + ::GetLengthSid(sid) > header->AceSize) {
        return nullptr;
    }
    return sid;
}

std::optional<std::wstring> sid_text(PSID sid) {
    LPWSTR text = nullptr;
    if (sid == nullptr || !::ConvertSidToStringSidW(sid, &text)) {
        return std::nullopt;
    }
    std::wstring result(text);
    ::LocalFree(text);
    return result;
}

bool is_logon_session(const std::wstring& sid) {
    return sid.size() >= 8 && ::_wcsnicmp(sid.c_str(), L"S-1-5-5-", 8) == 0;
}

// One entry as "(type;flags;rights;;;identifier)", or none when it is left out.
std::optional<std::wstring> entry_text(const ACE_HEADER* header, shared_object_kind kind) {
    const wchar_t* type = ace_type_text(header->AceType);
    if (type == nullptr) {
        return std::nullopt;
    }
    const std::optional<std::wstring> sid = sid_text(ace_sid(header));
    if (!sid) {
        return std::nullopt;
    }
    ACCESS_MASK mask = 0;
    std::memcpy(&mask, reinterpret_cast<const BYTE*>(header) + sizeof(ACE_HEADER), sizeof mask);
    const DWORD rights = is_logon_session(*sid) ? full_access(kind) : (mask & 0x1F01FFu);
    wchar_t hex[16];
    std::swprintf(hex, 16, L"0x%lx", static_cast<unsigned long>(rights));
    std::wstring text = L"(" + std::wstring(type) + L";" + ace_flag_text(header->AceFlags) + L";" +
                        hex + L";;;" + *sid + L")";
    if (text.size() >= 260) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

bool namespace_mode_allows(std::optional<std::uint32_t> ib_mode) {
    return ib_mode.value_or(0) == 0;
}

bool labelling_mode_on(std::optional<std::uint32_t> user_value,
                       std::optional<std::uint32_t> machine_value) {
    const std::optional<std::uint32_t> value = user_value ? user_value : machine_value;
    return value.value_or(1) != 0;
}

bool labelling_enabled(std::uint32_t os_version, bool mode_on) {
    return os_version >= label_min_version && mode_on;
}

std::wstring app_container_descriptor_text(const ACL& dacl, shared_object_kind kind) {
    std::wstring text = kind == shared_object_kind::section ? L"D:P(A;;0xf001f;;;AC)"
                                                            : L"D:P(A;;0x1f001f;;;AC)";
    for (DWORD i = 0; i < dacl.AceCount; ++i) {
        void* ace = nullptr;
        if (!::GetAce(const_cast<ACL*>(&dacl), i, &ace)) {
            continue;
        }
        if (const auto entry = entry_text(static_cast<const ACE_HEADER*>(ace), kind)) {
            text += *entry;
        }
    }
    return text;
}

}  // namespace velm_file_proxy
