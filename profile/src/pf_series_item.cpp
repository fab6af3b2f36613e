/*
 * Reads and writes list-valued settings whose elements are separate registry values under one
 * subkey. Every read first picks the hive through ListLocation, which checks the first element's
 * presence, so a whole list is always read from a single hive. A write to the user hive for a
 * current version first copies the machine's whole list across, element by element, and only then
 * writes the requested element.
 */
#include "velm/profile/pf_item.h"

#include "pf_locations.h"
#include "velm/paths/profile_registry.h"
#include "velm/registry_keys.h"
#include "velm/text_compare.h"

namespace velm::profile {

CPFSeriesItem::CPFSeriesItem(const CPFSection& section, std::wstring name, const CPFItemDesc& desc,
                             std::vector<std::wstring> elementNames)
    : CPFItem(section, std::move(name), desc, pf_class::series),
      elements_(std::move(elementNames)) {}

CPFSeriesItem::~CPFSeriesItem() = default;

// Only the first element is checked; an empty element list never counts as present.
bool CPFSeriesItem::ExistsInUserHive(const std::wstring& location, int) {
    return !elements_.empty() &&
           paths::profile_value_exists(ToUserLocation(location), subkey(), elements_.front());
}

// A list is never assembled from two hives: the first element decides where the whole
// list is read, so a user who changed one element does not see the machine's others.
std::optional<std::wstring> CPFSeriesItem::ListLocation(const std::wstring& location, int version,
                                                        bool fallback) {
    // Old versions and machine locations are read exactly where asked; only current user-hive
    // reads may move to the machine hive.
    if (IsOldVersion(version) || IsMachineLocation(location)) {
        return location;
    }
    // A user list counts as present when its first element exists there, even if later elements
    // are missing.
    if (!elements_.empty() && paths::profile_value_exists(location, subkey(), elements_.front())) {
        return location;
    }
    if (!fallback) {
        return std::nullopt;
    }
    // With fallback, a user location whose list is absent is read from the same location under the
    // machine hive.
    return ToMachineLocation(location);
}

std::optional<std::wstring> CPFSeriesItem::ReadString(const std::wstring& location, int version,
                                                      bool fallback) {
    // All three readers share this choice, so string, DWORD and binary reads of one list come from
    // the same hive.
    const std::optional<std::wstring> at = ListLocation(location, version, fallback);
    if (!at) {
        return std::nullopt;
    }
    return paths::read_profile_text(*at, subkey(), name().c_str());
}

std::optional<std::uint32_t> CPFSeriesItem::ReadDword(const std::wstring& location, int version,
                                                      bool fallback) {
    const std::optional<std::wstring> at = ListLocation(location, version, fallback);
    if (!at) {
        return std::nullopt;
    }
    return paths::read_profile_dword(*at, subkey(), name().c_str());
}

std::optional<std::vector<std::uint8_t>> CPFSeriesItem::ReadSeriesBinary(
    const std::wstring& location, int version, bool fallback) {
    const std::optional<std::wstring> at = ListLocation(location, version, fallback);
    if (!at) {
        return std::nullopt;
    }
    return paths::read_profile_binary(*at, subkey(), name().c_str());
}

// Stops at the first element that fails and reports false, so the user list may then be only
// partly copied.
bool CPFSeriesItem::CopyListFromMachine(const std::wstring& location) {
    const std::wstring machine = ToMachineLocation(location);
    for (const std::wstring& element : elements_) {
        const std::optional<raw_value> value =
            paths::read_profile_value(machine, subkey(), element);
        // An element missing from the machine hive is written through write_profile_text with no
        // text, so the user list keeps every element name.
        const bool copied = value ? paths::write_profile_value(location, subkey(), element, *value)
                                  : paths::write_profile_text(location, subkey(),
                                                              element.c_str(), nullptr);
        if (!copied) {
            return false;
        }
    }
    return true;
}

bool CPFSeriesItem::WriteString(const std::wstring& location, const wchar_t* text, int version) {
    // The user's list starts as a full copy of the machine's, so that the element written
    // now does not make the user's list hide all the others.
    const bool user_location =
        starts_with_ignoring_case(location, registry_keys::current_user_prefix);
    // The copy runs only once, while the user list's first element is absent; a failed copy stops
    // the write.
    if (user_location && !IsOldVersion(version) && !ExistsInUserHive(location, version) &&
        !CopyListFromMachine(location)) {
        return false;
    }
    return CPFItem::WriteString(location, text, version);
}

}  // namespace velm::profile
