#include "registration.h"

#include "ravisk_result.h"
#include "ravisk_setup.h"
#include "setting_file.h"
#include "update_registry.h"
#include "velm/text.h"

#include <optional>

namespace xml_access_library {
namespace {

// The text as the caller will hold it still names the record: nothing cut off, and in the
// ANSI form no character replaced by one the code page has.
bool caller_can_keep(const std::wstring& text, result_form form) {
    if (form == result_form::wide) {
        return text.size() <= result_text_capacity;
    }
    const std::optional<std::string> bytes = velm::narrow_exact(text, velm::cp_ansi);
    return bytes && bytes->size() <= result_text_capacity;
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
        // cut to the record's size, changed by the code page, or with a name holding the
        // separator would name other keys.
        const std::wstring text = make_association_text(record);
        if (!caller_can_keep(text, form) || !association_text_names(record, text)) {
            continue;
        }
        if (write_ravisk_info(record)) {
            return success_result(text);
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
