#include "velm/common_file_header/inner_cached_accessor.h"

namespace velm::common_file_header::inner_accessor {
namespace {

constexpr std::size_t bytes_820_size = 4;

template <typename T, typename Fetch>
T remembered(std::optional<T>& entry, Fetch fetch) {
    if (!entry) {
        entry = fetch();
    }
    return *entry;
}

template <typename T, typename V>
access_result remember_write(std::optional<T>& entry, access_result result, const V& value) {
    if (result.failed) {
        entry.reset();
    } else {
        entry = T(value);
    }
    return result;
}

// What the getter reads back after a successful write of value: a text field ends at its
// first NUL, and a number is stored as it is.
std::wstring as_read_back(const std::wstring& value) { return value.substr(0, value.find(L'\0')); }
std::uint8_t as_read_back(std::uint8_t value) { return value; }
std::uint16_t as_read_back(std::uint16_t value) { return value; }

}  // namespace

#define VELM_CACHED_GETTER(type, name)                                           \
    type inner_cached_accessor::get_##name() {                                   \
        return remembered(cache_.name, [this] { return inner_->get_##name(); }); \
    }

VELM_CACHED_GETTER(opt_text, file_id)
VELM_CACHED_GETTER(opt_text, type_tag)
VELM_CACHED_GETTER(opt_u8, type_code)
VELM_CACHED_GETTER(opt_u8, byte_20)
VELM_CACHED_GETTER(opt_bytes, made_date)
VELM_CACHED_GETTER(opt_u8, byte_31)
VELM_CACHED_GETTER(opt_bytes, area_key)
VELM_CACHED_GETTER(opt_bytes, unique_id)
VELM_CACHED_GETTER(opt_text, title)
VELM_CACHED_GETTER(opt_text, short_text)
VELM_CACHED_GETTER(opt_text, long_text)
VELM_CACHED_GETTER(opt_u16, user_flag)
VELM_CACHED_GETTER(opt_u16, sub_kind)
VELM_CACHED_GETTER(opt_u16, type_version)
VELM_CACHED_GETTER(opt_u16, feature_bits)
VELM_CACHED_GETTER(opt_u16, word_858)
VELM_CACHED_GETTER(opt_bytes, bytes_820)
VELM_CACHED_GETTER(opt_u16, word_776)

#undef VELM_CACHED_GETTER

#define VELM_CACHED_SETTER(type, name)                                        \
    access_result inner_cached_accessor::set_##name(type value) {             \
        return remember_write(cache_.name, inner_->set_##name(value),         \
                              as_read_back(value));                           \
    }

VELM_CACHED_SETTER(std::uint8_t, byte_20)
VELM_CACHED_SETTER(const std::wstring&, title)
VELM_CACHED_SETTER(const std::wstring&, long_text)
VELM_CACHED_SETTER(std::uint16_t, sub_kind)
VELM_CACHED_SETTER(std::uint16_t, feature_bits)
VELM_CACHED_SETTER(std::uint16_t, word_858)
VELM_CACHED_SETTER(std::uint16_t, word_776)

#undef VELM_CACHED_SETTER

access_result inner_cached_accessor::set_short_text(const std::wstring& value) {
    const access_result result = inner_->set_short_text(value);
    // The user kinds have no short text: their setter succeeds without writing and their
    // getter always answers empty, so remembering the value would report a text the
    // header does not hold. Forgetting costs nothing, as that getter reads no file.
    if (inner_->kind() == kind_user_dic || inner_->kind() == kind_legacy_user_dar) {
        cache_.short_text.reset();
        return result;
    }
    return remember_write(cache_.short_text, result, as_read_back(value));
}

access_result inner_cached_accessor::set_bytes_820(const std::vector<std::uint8_t>& value) {
    // A shorter value is stored padded with zero bytes; the getter reads the whole field,
    // so the remembered answer is the padded one.
    std::vector<std::uint8_t> stored = value;
    if (stored.size() < bytes_820_size) {
        stored.resize(bytes_820_size, 0);
    }
    return remember_write(cache_.bytes_820, inner_->set_bytes_820(value), stored);
}

// Whole-header writes may change any field: everything is read afresh afterwards.
access_result inner_cached_accessor::initialise_header() {
    cache_ = cache_record{};
    return inner_->initialise_header();
}

access_result inner_cached_accessor::rewrite_header() {
    cache_ = cache_record{};
    return inner_->rewrite_header();
}

access_result inner_cached_accessor::check(std::uint32_t check_bit) {
    return inner_->check(check_bit);
}
std::int32_t inner_cached_accessor::kind() { return inner_->kind(); }
bool inner_cached_accessor::is_writable() { return inner_->is_writable(); }

}  // namespace velm::common_file_header::inner_accessor
