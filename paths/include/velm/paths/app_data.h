// The user's application-data folder, under which VELM keeps each user's dictionaries and
// settings. Users, administrators and sandboxes have moved it in many ways, so there are
// four strategies to find it, tried in an order that a setting can change and that
// follows the strategy that worked last time.
//
// Strategies:
//   1  the shell's recorded "AppData" folder of the current user
//   2  VELM's own "ImageAppDataFolder" setting of the current user
//   3  the expansion of %APPDATA%
//   4  as 3, refused inside the Windows system directory (where service accounts keep it)
#pragma once

#include "velm/paths/velm_file_path.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velm::paths {

// --- Decision rules -------------------------------------------------------------------

// What strategies 3 and 4 expand.
inline constexpr wchar_t app_data_variable[] = L"%APPDATA%";

// Inside an app container, mode 5 applies unless the machine asks for the ordinary
// desktop folder (UseDesktopDataFolder not 0).
inline constexpr int app_container_mode = 5;

bool app_container_mode_applies(bool in_app_container,
                                std::optional<std::uint32_t> use_desktop_data_folder);

// The mode from the FolderMode settings: the user's value when there is one, else the
// machine's; only values below 6 count. Without one, 0 on the NT family, 1 on the others.
int configured_folder_mode(std::optional<std::uint32_t> user_value,
                           std::optional<std::uint32_t> machine_value, bool nt_family);

// The strategies in the order they are tried for a mode: {4, 1, 3} with the mode's own
// strategy moved to the front (5 counts as 4; 0 and unknown modes keep the order).
std::vector<int> strategy_order(int mode);

// An expansion of %APPDATA% is an answer when it is not empty and not the unexpanded text.
bool expansion_accepted(std::wstring_view expanded, std::wstring_view unexpanded);

// The path starts with the directory's text, ignoring case.
bool lies_inside(std::wstring_view path, std::wstring_view directory);

// --- Where the answers come from --------------------------------------------------------

// Every query the resolution asks of the system. An empty optional is "cannot be read";
// an empty text is a value that was read and is empty.
class app_data_sources {
public:
    virtual ~app_data_sources() = default;

    virtual bool in_app_container() = 0;
    virtual std::optional<std::uint32_t> use_desktop_data_folder() = 0;
    virtual std::optional<std::uint32_t> user_folder_mode() = 0;
    virtual std::optional<std::uint32_t> machine_folder_mode() = 0;
    virtual bool nt_family() = 0;

    virtual std::optional<std::wstring> shell_folders_app_data() = 0;  // strategy 1
    virtual std::optional<std::wstring> image_app_data_folder() = 0;   // strategy 2
    virtual std::optional<std::wstring> expanded_app_data() = 0;       // strategies 3, 4
    virtual std::wstring system_directory() = 0;                       // strategy 4

    // The fallbacks when no strategy answers.
    virtual std::optional<std::wstring> shell_app_data() = 0;
    virtual std::optional<std::wstring> shfolder_app_data() = 0;
};

// The real system: the registry, the environment and the shell.
class platform_app_data_sources final : public app_data_sources {
public:
    bool in_app_container() override;
    // Read once per process.
    std::optional<std::uint32_t> use_desktop_data_folder() override;
    std::optional<std::uint32_t> user_folder_mode() override;
    std::optional<std::uint32_t> machine_folder_mode() override;
    bool nt_family() override;
    std::optional<std::wstring> shell_folders_app_data() override;
    std::optional<std::wstring> image_app_data_folder() override;
    std::optional<std::wstring> expanded_app_data() override;
    std::wstring system_directory() override;
    std::optional<std::wstring> shell_app_data() override;
    // SHGetFolderPathW of shfolder.dll, looked up once per process.
    std::optional<std::wstring> shfolder_app_data() override;
};

// --- The resolution ---------------------------------------------------------------------

class app_data_resolver {
public:
    explicit app_data_resolver(app_data_sources& sources) : sources_(sources) {}

    // The application-data folder in out; false (and out empty) when none was found. The
    // mode is settled on first use; a strategy that answers with a non-empty folder
    // becomes the mode, so it is tried first next time. An empty answer fails only its
    // own strategy.
    bool resolve(VelmFilePath& out);

    // The mode the next resolution starts from (settling it if that has not happened).
    int current_mode();

private:
    std::optional<std::wstring> try_strategy(int strategy);
    std::optional<std::wstring> ask_the_shell();
    bool resolve_or_throw(VelmFilePath& out);

    static constexpr int unsettled = -1;
    app_data_sources& sources_;
    std::atomic<int> mode_{unsettled};
};

// The process's own resolution over the real system.
bool application_data_folder(VelmFilePath& out);

// The last application-data folder that the user folders were found under and that was
// an existing directory; empty until there is one. The file access policy reads it.
VelmFilePath cached_application_data_folder();

}  // namespace velm::paths
