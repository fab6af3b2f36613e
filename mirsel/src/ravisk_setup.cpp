/*
 * Reads a setting document for one caller version. parse builds the DOM from the copied content
 * and takes the root's caption. It then picks the first ravisk_info whose velm_version matches and
 * turns that description's targets into records_. Any failure clears the records and makes parse
 * return false.
 */
#include "ravisk_setup.h"

#include "dom_reading.h"
#include "velm/text.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace xml_access_library {
namespace {

constexpr std::size_t max_name_length = 20;
constexpr std::size_t max_module_id_length = 16;

bool is_true(const std::optional<std::wstring>& text) { return text && *text == L"true"; }

// A target as the setting file gives it, or none when the rules of the file skip it.
std::optional<association_data> read_target(IXMLDOMElement* target) {
    // A target named "upd" with no module_id is kept only when create_and_delete is "true". A
    // 21-character name is skipped at once.
    association_data record;
    const std::optional<std::wstring> name = child_text(target, L"name");
    if (!name || name->empty() || name->size() > max_name_length) {
        return std::nullopt;
    }
    record.name = *name;
    record.create_and_delete = is_true(child_text(target, L"create_and_delete"));
    record.module_id = child_text(target, L"module_id").value_or(std::wstring());
    if (record.module_id.size() > max_module_id_length) {
        return std::nullopt;
    }
    if (record.module_id.empty() && !record.create_and_delete) {
        return std::nullopt;  // nothing this registration could write
    }
    return record;
}

}  // namespace

ravisk_setup::ravisk_setup(std::string_view content, std::int32_t velm_version)
    : content_(content), velm_version_(velm_version) {}

bool ravisk_setup::parse() {
    // The records are cleared both before and after, so a failed or repeated parse never keeps
    // records from an earlier run.
    records_.clear();
    try {
        parse_document();
        return true;
    } catch (...) {
        records_.clear();
        return false;
    }
}

void ravisk_setup::parse_document() {
    document_ = std::make_unique<xml_access_utility>(content_);
    IXMLDOMElement* root = document_->get_root_node();
    const std::optional<std::wstring> caption = attribute_text(root, L"caption");
    if (!caption || caption->empty()) {
        throw std::runtime_error("ravisk_setup::parse() : failed");
    }
    for (const element_ptr& description : descendants_named(root, L"ravisk_info")) {
        // A missing or non-numeric velm_version reads as 0.
        const std::int32_t version = read_decimal(velm::narrow(
            attribute_text(description.get(), L"velm_version").value_or(std::wstring()),
            velm::cp_utf8));
        const bool greater = is_true(attribute_text(description.get(), L"greater"));
        // With greater set, file version 5 matches callers 5 and 7 but not 4; without it, only
        // caller 5 matches.
        const bool matches = greater ? velm_version_ >= version : velm_version_ == version;
        if (matches) {
            add_targets(description.get(), *caption, greater);
            // Only the first matching description counts. When none matches, the records stay
            // empty and parse still returns true.
            return;
        }
    }
}

void ravisk_setup::add_targets(IXMLDOMElement* description, const std::wstring& caption,
                               bool greater) {
    // Targets are found at any depth below the description, not only among its direct children.
    for (const element_ptr& target : descendants_named(description, L"target")) {
        std::optional<association_data> record = read_target(target.get());
        if (!record) {
            continue;
        }
        const bool known = std::any_of(records_.begin(), records_.end(),
                                       [&](const association_data& r) { return r.name == record->name; });
        if (known) {
            continue;  // the first target of a name is the one that counts
        }
        record->caption = caption;
        // The caller's version is stored, not the file's, so a greater description records the
        // caller's own number.
        record->velm_version = velm_version_;
        record->greater = greater;
        records_.push_back(std::move(*record));
    }
}

}  // namespace xml_access_library
