// The decisions of the access policy, apart from the process-wide facts that feed them,
// so that restricted processes can be worked through on a machine that runs none.
#pragma once

#include "velm/file_proxy.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velm_file_proxy {

// The profile setting that lets a user keep restricted processes out of their dictionaries.
inline constexpr wchar_t sharing_section[] = L"入力・変換";
inline constexpr wchar_t sharing_key[] = L"保護モードプロセスと学習内容を共有する";
inline constexpr wchar_t sharing_default[] = L"する";
inline constexpr wchar_t sharing_refused[] = L"しない";

struct access_policy {
    // Restricted processes go through the broker.
    bool sharing = false;
    // Folders the broker serves, lower-cased.
    std::vector<std::wstring> served_prefixes;
};

// The setting "しない" turns sharing off; otherwise a restricted process outside an app
// container shares.
bool sharing_from(std::wstring_view setting, bool restricted, bool app_container);

// The policy itself: modes other than 0 and 1 unchanged; with sharing, a given path must
// begin (lower-cased, character by character) with a served prefix, or the answer is 2.
access_mode decide_access_from(access_mode mode, std::optional<std::wstring_view> path,
                               const access_policy& policy);

}  // namespace velm_file_proxy
