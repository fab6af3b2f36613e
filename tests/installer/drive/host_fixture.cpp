/*
 * Builds the scratch world the host library tests run in: three registry keys (the library's
 * answers under HKEY_CURRENT_USER, and the Velm and Common folder registries under
 * HKEY_LOCAL_MACHINE), each held by a scoped_key for the environment's lifetime, plus one scratch
 * folder per version, made on first use. place_library copies a library into its version's folder
 * and registers that folder, answer and answer_list write values the library reads, and calls
 * reads back the record the library writes into the same folder.
 */
#include "host_fixture.h"

namespace drive_test {
namespace {

const std::wstring kAnswersKey = L"Software\\VelmTest\\velmdl";
const std::wstring kCommonFolders = L"Software\\Orvane\\Common\\SETUP\\Folder";

}  // namespace

// Splits on CRLF, so only terminated lines count: "a\r\nb\r\n" gives {"a", "b"}, while "a\r\nb"
// gives {"a"}. An unreadable or missing file becomes empty text and so no lines.
Calls read_calls(const std::wstring& record) {
    Calls lines;
    const std::string text = velm::test::read_file(record).value_or("");
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

host_environment::host_environment()
    : answers_(HKEY_CURRENT_USER, kAnswersKey),
      velm_folders_(HKEY_LOCAL_MACHINE, kVelmFolders),
      common_folders_(HKEY_LOCAL_MACHINE, kCommonFolders) {}

const std::wstring& host_environment::folder(int version) {
    // operator[] inserts an empty pointer for a new version, which the null check then fills, so
    // each version gets exactly one scratch folder.
    auto& slot = folders_[version];
    if (!slot) {
        slot = std::make_unique<velm::test::scratch_folder>(L"velm" + std::to_wstring(version));
    }
    return slot->path();
}

void host_environment::place_library(int version, const std::wstring& library) {
    const std::wstring& path = folder(version);
    // folder() has just filled the slot, so folders_[version] is not null here.
    folders_[version]->copy_from_bin(library, L"VELM" + std::to_wstring(version) + L"DL.DLL");
    // The folder path ends with a backslash; one character is cut so the registered value has
    // none, e.g. "...\velm21\" is registered as "...\velm21".
    register_folder(L"VELM" + std::to_wstring(version), path.substr(0, path.size() - 1));
}

void host_environment::register_folder(const std::wstring& name, const std::wstring& path) {
    velm::test::write_string(HKEY_LOCAL_MACHINE, kVelmFolders, name, path);
}

void host_environment::answer(const std::wstring& name, DWORD value) {
    velm::test::write_dword(HKEY_CURRENT_USER, kAnswersKey, name, value);
}

void host_environment::answer_list(const std::wstring& name, const std::wstring& list) {
    velm::test::write_string(HKEY_CURRENT_USER, kAnswersKey, name, list);
}

// For a version never used this makes an empty scratch folder, so the record is missing and no
// calls are returned.
Calls host_environment::calls(int version) { return read_calls(folder(version) + L"hostcalls.log"); }

}  // namespace drive_test
