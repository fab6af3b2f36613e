/*
 * Decides, for each path, whether file access goes direct or through the broker, and plugs that
 * decision into the folder library's file tests. The process policy is built once, on first use.
 * It comes from the sharing setting in the common store and from the process's restriction state.
 * When sharing is on, the lowered application data folder becomes the served prefix. Explicit
 * modes pass through untouched; only auto_select and broker_then_direct consult the policy.
 * Building the policy itself triggers the library's file tests, so a thread-local flag sends those
 * straight to the file system until it is done.
 */
#include "velm/file_proxy.h"

#include "velm/file_proxy/access_policy.h"
#include "velm/paths/app_data.h"
#include "velm/paths/file_system.h"
#include "velm/paths/os_checks.h"
#include "velm/paths/profile_registry.h"
#include "velm/profile/pf_profile_string.h"

#include <windows.h>
#include <shlobj.h>

#include <mutex>

namespace velm_file_proxy {
namespace {

// Lowers by the platform's case rules so that stored prefixes and asked-for paths compare alike;
// an empty text is returned as it is.
std::wstring lower(std::wstring_view text) {
    std::wstring result(text);
    if (!result.empty()) {
        ::CharLowerBuffW(result.data(), static_cast<DWORD>(result.size()));
    }
    return result;
}

// Set while this thread works out the policy: the folder library's file tests that the
// set-up itself causes must go straight to the file system instead of asking for the
// policy that is being made.
thread_local bool policy_in_setup = false;

std::wstring sharing_setting() {
    wchar_t buffer[64] = {};
    const velm::paths::VelmProfilePath location = velm::paths::common_store_location();
    velm::profile::PFGetPrivateProfileString(sharing_section, sharing_key, sharing_default, buffer,
                                             64, location.c_str(), -1, nullptr);
    return buffer;
}

// Tries the cached application data folder, then has the folder library work it out, then falls
// back to the platform's roaming application data folder; empty when all three fail, and
// make_policy then serves no prefix at all.
std::wstring served_folder() {
    velm::paths::VelmFilePath folder = velm::paths::cached_application_data_folder();
    if (folder.empty()) {
        velm::paths::application_data_folder(folder);
    }
    if (!folder.empty()) {
        return folder.text();
    }
    wchar_t roaming[MAX_PATH] = {};
    if (SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT,
                                     roaming))) {
        return roaming;
    }
    return {};
}

// Runs once, inside process_policy's static initialisation. The flag goes up first because
// sharing_setting and served_folder reach the folder library, whose file tests come back through
// routed_through_broker; without it they would re-enter process_policy while it is still being
// built.
access_policy make_policy() {
    policy_in_setup = true;
    access_policy policy;
    policy.sharing = sharing_from(sharing_setting(), velm::paths::is_restricted_process(),
                                  velm::paths::is_app_container());
    if (policy.sharing) {
        if (const std::wstring folder = served_folder(); !folder.empty()) {
            policy.served_prefixes.push_back(lower(folder));
        }
    }
    policy_in_setup = false;
    return policy;
}

const access_policy& process_policy() {
    // Built by the first caller while any other thread waits, and never rebuilt, so a changed
    // setting takes effect only in a new process.
    static const access_policy policy = make_policy();
    return policy;
}

// The path is passed so that a path outside every served prefix goes direct even while sharing is
// on.
bool routed_through_broker(const wchar_t* path) {
    return !policy_in_setup && decide_access(auto_select, std::wstring_view(path)) == broker;
}

// nullopt means this path is not routed; otherwise the broker's answer is returned, all bits set
// when the broker failed.
std::optional<std::uint32_t> routed_attributes(const wchar_t* path) {
    if (!routed_through_broker(path)) {
        return std::nullopt;
    }
    return broker_file_attributes(path);
}

std::optional<bool> routed_create_directory(const wchar_t* path) {
    if (!routed_through_broker(path)) {
        return std::nullopt;
    }
    return broker_create_directory(path);
}

// The folder library's file tests take the broker route wherever the policy does; the
// library itself knows nothing of the proxy.
const bool route_registered = [] {
    // Runs during this file's static initialisation, so the route is in place without any call
    // from the program.
    velm::paths::set_file_system_route({routed_attributes, routed_create_directory});
    return true;
}();

}  // namespace

// A refusing setting always wins; otherwise sharing is on only for a restricted process that is
// not an app container. Example: restricted and not app container gives true, while an app
// container gives false whatever the setting.
bool sharing_from(std::wstring_view setting, bool restricted, bool app_container) {
    if (setting == sharing_refused) {
        return false;
    }
    return restricted && !app_container;
}

// Works from the policy it is given, so every case can be tried with a hand-made policy. Example:
// auto_select on a path under a served prefix gives broker, and outside it gives direct; with no
// path, a sharing policy skips the prefix test.
access_mode decide_access_from(access_mode mode, std::optional<std::wstring_view> path,
                               const access_policy& policy) {
    if (mode != auto_select && mode != broker_then_direct) {
        return mode;
    }
    if (!policy.sharing) {
        return direct;
    }
    if (path) {
        const std::wstring lowered = lower(*path);
        bool served = false;
        // One matching prefix is enough; the path was lowered above because the prefixes were
        // stored lowered.
        for (const std::wstring& prefix : policy.served_prefixes) {
            served = served || std::wstring_view(lowered).starts_with(prefix);
        }
        if (!served) {
            return direct;
        }
    }
    return mode == auto_select ? broker : broker_then_direct;
}

// Explicit modes return before process_policy is touched, so they never cause the policy to be
// built.
access_mode decide_access(access_mode mode, std::optional<std::wstring_view> path) {
    if (mode != auto_select && mode != broker_then_direct) {
        return mode;
    }
    return decide_access_from(mode, path, process_policy());
}

}  // namespace velm_file_proxy
