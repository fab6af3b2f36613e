/*
 * Parses a 32-bit PE file held whole in memory: read_pe_names checks the DOS and NT headers,
 * copies the section table into an image, then reads the import and export directories through it.
 * image turns relative virtual addresses into file offsets by the section table and reads each
 * structure and string with a bounds check, so a truncated or malformed file gives none rather
 * than a read past the end. Any failing step makes the whole result none.
 */
#include "velm/test/pe_image.h"

#include "velm/test/process_fixture.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace velm::test {
namespace {

struct image {
    const std::string& bytes;
    std::vector<IMAGE_SECTION_HEADER> sections;

    template <typename T>
    std::optional<T> at(size_t offset) const {
        // Testing offset against the size first keeps the subtraction from wrapping, so a huge
        // offset cannot pass.
        if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) {
            return std::nullopt;
        }
        T value;
        // Copied rather than cast, because offsets in the file need not be aligned for T.
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
        return value;
    }
    std::optional<size_t> file_offset(DWORD rva) const {
        for (const auto& s : sections) {
            // The larger of the virtual and raw sizes counts as the section's extent; with
            // VirtualAddress 0x1000 and PointerToRawData 0x400, rva 0x1234 maps to 0x634.
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData)) {
                return static_cast<size_t>(rva - s.VirtualAddress + s.PointerToRawData);
            }
        }
        return std::nullopt;
    }
    std::optional<std::string> string_at(DWORD rva) const {
        const auto offset = file_offset(rva);
        if (!offset || *offset >= bytes.size()) {
            return std::nullopt;
        }
        // A name with no NUL before the end of the file is rejected.
        const size_t end = bytes.find('\0', *offset);
        if (end == std::string::npos) {
            return std::nullopt;
        }
        return bytes.substr(*offset, end - *offset);
    }
};

bool read_imports(const image& pe, const IMAGE_DATA_DIRECTORY& dir, pe_names& names) {
    const auto start = pe.file_offset(dir.VirtualAddress);
    // A zero directory address means the image has no imports, which is not an error.
    if (dir.VirtualAddress == 0) {
        return true;
    }
    if (!start) {
        return false;
    }
    // Descriptors follow one another and the list ends at the first with a zero Name; only the DLL
    // names are collected.
    for (size_t i = 0;; ++i) {
        const auto desc = pe.at<IMAGE_IMPORT_DESCRIPTOR>(*start + i * sizeof(IMAGE_IMPORT_DESCRIPTOR));
        if (!desc) {
            return false;
        }
        if (desc->Name == 0) {
            return true;
        }
        const auto name = pe.string_at(desc->Name);
        if (!name) {
            return false;
        }
        names.imported_dlls.push_back(*name);
    }
}

bool read_exports(const image& pe, const IMAGE_DATA_DIRECTORY& dir, pe_names& names) {
    // A zero directory address means no exports, which is not an error.
    if (dir.VirtualAddress == 0) {
        return true;
    }
    const auto start = pe.file_offset(dir.VirtualAddress);
    const auto exports = start ? pe.at<IMAGE_EXPORT_DIRECTORY>(*start) : std::nullopt;
    // AddressOfNames locates an array of NumberOfNames DWORD RVAs, each pointing at one name.
    const auto table = exports ? pe.file_offset(exports->AddressOfNames) : std::nullopt;
    if (!table) {
        return false;
    }
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        // Entries are 4 bytes apart, and the names are kept in table order.
        const auto rva = pe.at<DWORD>(*table + i * 4);
        const auto name = rva ? pe.string_at(*rva) : std::nullopt;
        if (!name) {
            return false;
        }
        names.exported_names.push_back(*name);
    }
    return true;
}

}  // namespace

std::optional<pe_names> read_pe_names(const std::wstring& path) {
    const auto bytes = read_file(path);
    if (!bytes) {
        return std::nullopt;
    }
    image pe{*bytes, {}};
    const auto dos = pe.at<IMAGE_DOS_HEADER>(0);
    if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE) {
        return std::nullopt;
    }
    // Only a PE32 optional header is accepted, so a 64-bit image returns none.
    const auto nt = pe.at<IMAGE_NT_HEADERS32>(static_cast<size_t>(dos->e_lfanew));
    if (!nt || nt->Signature != IMAGE_NT_SIGNATURE ||
        nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
        return std::nullopt;
    }
    // Section headers follow the 4-byte signature, the file header and an optional header of the
    // size the file header declares, not the size of the struct.
    const size_t first_section = static_cast<size_t>(dos->e_lfanew) + 4 + sizeof(IMAGE_FILE_HEADER) +
                                 nt->FileHeader.SizeOfOptionalHeader;
    // Every section header must lie inside the file, or the image is rejected.
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
        const auto section = pe.at<IMAGE_SECTION_HEADER>(first_section + i * sizeof(IMAGE_SECTION_HEADER));
        if (!section) {
            return std::nullopt;
        }
        pe.sections.push_back(*section);
    }
    pe_names names;
    names.machine = nt->FileHeader.Machine;
    names.is_dll = (nt->FileHeader.Characteristics & IMAGE_FILE_DLL) != 0;
    const auto& dirs = nt->OptionalHeader.DataDirectory;
    if (!read_imports(pe, dirs[IMAGE_DIRECTORY_ENTRY_IMPORT], names) ||
        !read_exports(pe, dirs[IMAGE_DIRECTORY_ENTRY_EXPORT], names)) {
        return std::nullopt;
    }
    return names;
}

bool is_system_dll(const std::string& name) {
    static const char* const system[] = {
        "kernel32.dll", "user32.dll",  "gdi32.dll",    "advapi32.dll", "shell32.dll",
        "shlwapi.dll",  "ole32.dll",   "oleaut32.dll", "comctl32.dll", "comdlg32.dll",
        "imm32.dll",    "version.dll", "msvcrt.dll",   "crypt32.dll",  "userenv.dll",
        "ws2_32.dll",   "netapi32.dll", "rpcrt4.dll",  "uxtheme.dll",  "msctf.dll"};
    // Names are compared lowercased, since an import directory may spell them in any case; only
    // the exact file name matches.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(system), std::end(system), lower) != std::end(system);
}

}  // namespace velm::test
