// The installer's fixed texts: numbered failure messages and the texts shown directly.
#pragma once

#include <optional>
#include <string>

inline constexpr wchar_t kInstallerTitle[] = L"VELM辞書インストールツール";
inline constexpr wchar_t kRemovalTitle[] = L"VELM辞書・辞典の削除";
inline constexpr wchar_t kCancellationNotice[] = L"インストールを中止しました。";
inline constexpr wchar_t kNothingSelected[] = L"項目が選択されていません。";

// The two fixed parts of a silent-mode log line; the message text follows the first.
inline constexpr wchar_t kLogFailurePrefix[] = L"エラー：";
inline constexpr wchar_t kLogSuccess[] = L"正常に終了しました。";

// The numbered failure messages. The numbers are part of the installer's contract: they
// are what a record stores and what the catalogue table is indexed by.
enum class message_code : int {
    initialisation_failed = 0,        // the version-list library refused us
    resources = 1,                    // memory could not be had
    parameter_missing = 2,            // never recorded
    parameter_malformed = 3,          // a command-line argument; detail = the argument
    setting_file_missing = 4,         // no setup description
    version_invalid = 5,              // /V= value, or a version too old for a host library
    setting_file_invalid = 6,         // syntax or length; detail = "line N: text"
    not_installable = 7,              // no installed VELM can take the package
    agreement_missing = 8,            // the agreement text is missing or unreadable
    file_access_failed = 9,           // the setup description cannot be opened
    installer_running = 10,           // another installer or removal run holds the mutex
    admin_rights_needed = 11,         // the install authority check refused
    manual_not_shown = 12,            // the manual could not be opened
    install_failed = 13,              // fallback for a failure without its own message
    dictionary_file_missing = 14,     // detail = the file name as written
    dictionary_invalid = 15,          // detail = the file name
    vmdelib_missing = 16,             // never recorded
    vmdelib_load_failed = 17,         // never recorded
    download_tool_running = 18,       // a dictionary download tool holds its mutex
    // 19 is unassigned and has no text.
    host_library_missing = 20,        // "VELM<ver>DL.DLL" not found; carries the version
    host_library_load_failed = 21,    // "VELM<ver>DL.DLL" did not load or bind
    removal_failed = 22,              // the removal dialog road threw
    removal_rights_needed = 23,       // the removal rights check refused
    product_id_missing = 24,
    product_name_missing = 25,
    product_id_invalid = 26,          // longer than 256 characters
    product_name_invalid = 27,        // longer than 256 characters
    on_memory_dictionary_in_use = 28,
    common_format_required = 29,      // uninstall information with a non-common SetDic
    update_setting_file_missing = 30,
    update_library_missing = 31,
};

constexpr int kMessageCodeCount = static_cast<int>(message_code::update_library_missing) + 1;

// The text of a stored message code; none for code 19, negative codes and codes above 31.
// Codes 20 and 21 name the host library of `versionParam` (omitted when it is -1).
std::optional<std::wstring> MessageText(int code, int versionParam = -1);
inline std::optional<std::wstring> MessageText(message_code code, int versionParam = -1) {
    return MessageText(static_cast<int>(code), versionParam);
}
