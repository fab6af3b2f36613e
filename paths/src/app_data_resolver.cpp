#include "velm/paths/app_data.h"

#include "platform_sources.h"

namespace velm::paths {

int app_data_resolver::current_mode() {
    // Inside an app container the mode is 5 on every call, whatever was settled before.
    if (app_container_mode_applies(sources_.in_app_container(),
                                   sources_.use_desktop_data_folder())) {
        return app_container_mode;
    }
    int mode = mode_.load();
    if (mode == unsettled) {
        int expected = unsettled;
        mode_.compare_exchange_strong(
            expected, configured_folder_mode(sources_.user_folder_mode(),
                                             sources_.machine_folder_mode(), sources_.nt_family()));
        mode = mode_.load();
    }
    return mode;
}

bool app_data_resolver::resolve(VelmFilePath& out) {
    out.assign(L"");
    try {
        return resolve_or_throw(out);
    } catch (...) {
        // A failure inside the system's calls (out of memory, a broken environment block)
        // is an unknown folder like any other.
        out.assign(L"");
        return false;
    }
}

bool app_data_resolver::resolve_or_throw(VelmFilePath& out) {
    for (const int strategy : strategy_order(current_mode())) {
        // An empty value names no folder: that strategy fails like a missing one, and the
        // next is tried. Ending the search there would leave every user folder unknown
        // because of one blank setting.
        const std::optional<std::wstring> answer = try_strategy(strategy);
        if (!answer || answer->empty()) {
            continue;
        }
        out.assign(*answer);
        mode_.store(strategy);
        return true;
    }
    const std::optional<std::wstring> fallback = ask_the_shell();
    if (!fallback || fallback->empty()) {
        return false;
    }
    out.assign(*fallback);
    return true;
}

std::optional<std::wstring> app_data_resolver::try_strategy(int strategy) {
    switch (strategy) {
    case 1:
        return sources_.shell_folders_app_data();
    case 2:
        return sources_.image_app_data_folder();
    case 3:
    case 4: {
        std::optional<std::wstring> expanded = sources_.expanded_app_data();
        if (!expanded || !expansion_accepted(*expanded, app_data_variable)) {
            return std::nullopt;
        }
        if (strategy == 4 && lies_inside(*expanded, sources_.system_directory())) {
            return std::nullopt;
        }
        return expanded;
    }
    default:
        return std::nullopt;
    }
}

std::optional<std::wstring> app_data_resolver::ask_the_shell() {
    std::optional<std::wstring> folder = sources_.shell_app_data();
    if (!folder || folder->empty()) {
        folder = sources_.shfolder_app_data();
    }
    return folder;
}

bool application_data_folder(VelmFilePath& out) {
    static app_data_resolver resolver(process_app_data_sources());
    return resolver.resolve(out);
}

}  // namespace velm::paths
