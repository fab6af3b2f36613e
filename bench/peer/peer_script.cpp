/*
 * Turns an install_state into a silent installer script. It writes fixed header lines, then a File
 * line for each installed file with a SetOutPath line whenever the folder changes, then one write
 * line per registry value, and ends with SectionEnd. Strings pass through Escaped so that "$",
 * quotes and control characters survive, and anything the script cannot express throws.
 */
#include "peer_script.h"

#include "velm/registry.h"

#include <stdexcept>

namespace velm::bench {
namespace {

// Text inside a quoted string of the script language, where "$" starts a variable and
// "$\" an escape.
std::wstring Escaped(const std::wstring& text) {
    std::wstring quoted;
    for (wchar_t c : text) {
        switch (c) {
            // For example, a$b"c becomes a$$b$\"c.
            case L'$': quoted += L"$$"; break;
            case L'"': quoted += L"$\\\""; break;
            case L'\r': quoted += L"$\\r"; break;
            case L'\n': quoted += L"$\\n"; break;
            case L'\t': quoted += L"$\\t"; break;
            default: quoted += c;
        }
    }
    return quoted;
}

std::wstring Quoted(const std::wstring& text) { return L'"' + Escaped(text) + L'"'; }

// A text value as the registry holds it: up to its first terminator.
std::wstring Text(const state_value& value) {
    const std::wstring units = utf16_units(value.bytes);
    // Stored text ends at its first terminator, so bytes 41 00 00 00 give "A". With no terminator,
    // find yields npos and the whole text is kept.
    return units.substr(0, units.find(L'\0'));
}

std::wstring ValueLine(const state_key& key, const state_value& value) {
    const std::wstring target = key.root + L" " + Quoted(key.path) + L" " + Quoted(value.name);
    switch (value.type) {
        case REG_SZ:
            return L"WriteRegStr " + target + L" " + Quoted(Text(value));
        case REG_EXPAND_SZ:
            return L"WriteRegExpandStr " + target + L" " + Quoted(Text(value));
        case REG_DWORD:
            if (value.bytes.size() == 4) {
                // The bytes are little-endian, so 01 00 00 00 gives 1. The top byte is widened
                // first so that shifting a byte of 0x80 or more by 24 does not overflow a signed
                // int.
                const std::uint32_t number = value.bytes[0] | value.bytes[1] << 8 |
                                             value.bytes[2] << 16 |
                                             static_cast<std::uint32_t>(value.bytes[3]) << 24;
                return L"WriteRegDWORD " + target + L" " + std::to_wstring(number);
            }
            break;
        default:
            break;
    }
    throw std::runtime_error("a registry value of a type the peer's script does not write");
}

}  // namespace

std::wstring peer_script(const install_state& state, const std::wstring& payload) {
    std::wstring script =
        L"Unicode true\r\n"
        L"Name \"VELM bench peer\"\r\n"
        L"OutFile \"peer_setup.exe\"\r\n"
        L"SilentInstall silent\r\n"
        L"RequestExecutionLevel highest\r\n"
        L"Section\r\n";
    std::wstring folder;
    for (size_t i = 0; i < state.files.size(); ++i) {
        const state_file& file = state.files[i];
        // The root stays a variable of the script; only the rest is escaped.
        const std::wstring outPath = L'"' + file.root + Escaped(file.subfolder) + L'"';
        // folder starts empty, so the first file always sets the output path. Later files repeat
        // it only when their folder differs from the previous one.
        if (outPath != folder) {
            folder = outPath;
            script += L"SetOutPath " + folder + L"\r\n";
        }
        // The source is payload/<i>, the number under which bench_state copies each file, and
        // /oname restores the installed name.
        script += L"File " + Quoted(L"/oname=" + file.name) + L" " +
                  Quoted(payload + L"/" + std::to_wstring(i)) + L"\r\n";
    }
    for (const auto& key : state.keys) {
        // The script creates keys only by writing values, so a key with neither values nor subkeys
        // could not be reproduced.
        if (key.values.empty() && !key.has_subkeys) {
            throw std::runtime_error("an empty registry key the peer's script cannot create");
        }
        for (const auto& value : key.values) {
            script += ValueLine(key, value) + L"\r\n";
        }
    }
    return script + L"SectionEnd\r\n";
}

}  // namespace velm::bench
