#include "registration.h"

#include "ravisk_result.h"
#include "ravisk_setup.h"
#include "setting_file.h"
#include "update_registry.h"

#include <optional>

namespace xml_access_library {
namespace {

ravisk_result_w register_records(const std::wstring& path, std::int32_t velm_version) {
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
        // cut to the record's size, or a name holding the separator, would name other keys.
        const std::wstring text = make_association_text(record);
        if (text.size() > result_text_capacity || !association_text_names(record, text)) {
            continue;
        }
        if (write_ravisk_info(record)) {
            return success_result(text);
        }
    }
    return failure_result(ravisk_error::no_target_set_up);
}

}  // namespace

ravisk_result_w register_from_setting_file(const std::wstring& path,
                                           std::int32_t velm_version) noexcept {
    try {
        return register_records(path, velm_version);
    } catch (...) {
        return failure_result(ravisk_error::unknown);
    }
}

}  // namespace xml_access_library
