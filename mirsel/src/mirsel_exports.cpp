// The library's four entry points. Each is a thin wall: it takes the caller's text (within
// the bounds the caller gave, except the wide path, which ends at its NUL), runs the work,
// and lets nothing escape.
#include "mirsel/ravisk_interface.h"

#include "ravisk_result.h"
#include "registration.h"
#include "update_registry.h"
#include "velm/text.h"

#include <cwchar>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

using namespace xml_access_library;

// The caller's characters up to the first NUL, never beyond the length it gave.
template <typename Char>
std::basic_string_view<Char> caller_text(const Char* text, int length) {
    if (text == nullptr || length <= 0) {
        return {};
    }
    std::size_t n = 0;
    const auto limit = static_cast<std::size_t>(length);
    while (n < limit && text[n] != Char(0)) {
        ++n;
    }
    return {text, n};
}

// A wide path is read up to its terminating NUL whatever length the caller gave, as
// callers of this entry point have always relied on. The scan stops at the longest path
// the platform can name; a longer one names no file.
std::wstring terminated_path(const wchar_t* path) {
    constexpr std::size_t longest_path = 32767;
    if (path == nullptr) {
        return {};
    }
    return std::wstring(path, ::wcsnlen(path, longest_path + 1));
}

}  // namespace

extern "C" {

ravisk_result_w __cdecl add_ravisk_infoW(const wchar_t* setting_file, int /*length*/,
                                         int32_t velm_version) {
    try {
        return register_from_setting_file(terminated_path(setting_file), velm_version);
    } catch (...) {
        return failure_result(ravisk_error::unknown);
    }
}

ravisk_result_a __cdecl add_ravisk_info(const char* setting_file, int length,
                                        int32_t velm_version) {
    try {
        const std::wstring path = velm::widen(caller_text(setting_file, length));
        return to_ansi_result(register_from_setting_file(path, velm_version, result_form::ansi));
    } catch (...) {
        return to_ansi_result(failure_result(ravisk_error::unknown));
    }
}

void __cdecl remove_ravisk_infoW(const wchar_t* association, int length) {
    remove_ravisk_registration(caller_text(association, length));
}

void __cdecl remove_ravisk_info(const char* association, int length) {
    try {
        remove_ravisk_registration(velm::widen(caller_text(association, length)));
    } catch (...) {
        // Removal reports nothing, not even a failed conversion.
    }
}

}  // extern "C"

// The definitions are the very types callers bind through GetProcAddress.
static_assert(std::is_same_v<decltype(&add_ravisk_infoW), add_ravisk_infoW_fn>);
static_assert(std::is_same_v<decltype(&add_ravisk_info), add_ravisk_info_fn>);
static_assert(std::is_same_v<decltype(&remove_ravisk_infoW), remove_ravisk_infoW_fn>);
static_assert(std::is_same_v<decltype(&remove_ravisk_info), remove_ravisk_info_fn>);
