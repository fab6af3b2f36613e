#include "registration.h"

#include "ravisk_result.h"
#include "ravisk_setup.h"
#include "setting_file.h"
#include "update_registry.h"
#include "velm/text.h"

#include <optional>

namespace xml_access_library {
namespace {

// The association text in a size the caller can keep. Only the caption's encoded part is
// shortened, so the fields removal reads stay whole; the registry keeps the whole caption.
// None when those fields alone do not fit, or when the ANSI code page would change them.
std::optional<std::wstring> keepable_association_text(const association_data& record,
                                                      result_form form) {
    const std::wstring tail = association_tail(record);
    std::size_t tail_units = tail.size();
    if (form == result_form::ansi) {
        const std::optional<std::string> bytes = velm::narrow_exact(tail, velm::cp_ansi);
        if (!bytes) {
            return std::nullopt;
        }
        tail_units = bytes->size();
    }
    if (tail_units > result_text_capacity) {
        return std::nullopt;
    }
    // The encoded caption is ASCII: as many bytes as characters in either form.
    const std::string caption = encode_caption(record.caption, result_text_capacity - tail_units);
    return std::wstring(caption.begin(), caption.end()) + tail;
}

ravisk_result_w register_records(const std::wstring& path, std::int32_t velm_version,
                                 result_form form) {
    const std::optional<std::string> content =
        read_setting_content(path, xml_access_utility::max_content_bytes);
    if (!content) {
        return failure_result(ravisk_error::unknown);
    }
    if (content->empty()) {
        return failure_result(ravisk_error::setting_file_empty);
    }
    ravisk_setup setup(*content, velm_version);
    if (!setup.parse()) {
        return failure_result(ravisk_error::xml_parse_failed);
    }
    if (setup.records().empty()) {
        return failure_result(ravisk_error::no_matching_description);
    }
    for (const association_data& record : setup.records()) {
        // Only a registration that the returned text can remove again is written: a text
        // changed by the code page, or with a name holding the separator, would name other
        // keys.
        const std::optional<std::wstring> text = keepable_association_text(record, form);
        if (!text || !association_text_names(record, *text)) {
            continue;
        }
        if (write_ravisk_info(record)) {
            return success_result(*text);
        }
    }
    return failure_result(ravisk_error::no_target_set_up);
}

}  // namespace

ravisk_result_w register_from_setting_file(const std::wstring& path, std::int32_t velm_version,
                                           result_form form) noexcept {
    try {
        return register_records(path, velm_version, form);
    } catch (...) {
        return failure_result(ravisk_error::unknown);
    }
}

}  // namespace xml_access_library
