// Every read and state change an opened header offers, for the randomised runs: the only
// exception allowed out is the bad-cast error of the Shift-JIS title.
#pragma once

#include "velm/common_file_header/common_accessor.h"

#include <cstdint>
#include <typeinfo>

namespace velm::test {

// Calls every getter, forces the accessor and asks every check bit. title_sjis_threw
// reports the one exception the interface names.
inline void walk_accessor(velm::common_file_header::common_accessor_base& a,
                          bool& title_sjis_threw) {
    (void)a.get_type_code_relation();
    (void)a.get_byte_20();
    (void)a.get_made_date();
    (void)a.get_title();
    try {
        (void)a.get_title_sjis();
    } catch (const std::bad_cast&) {
        title_sjis_threw = true;
    }
    (void)a.get_short_text();
    (void)a.get_long_text();
    (void)a.capability_8(); (void)a.capability_9(); (void)a.capability_10();
    (void)a.capability_11(); (void)a.capability_12(); (void)a.capability_13();
    (void)a.capability_14(); (void)a.capability_15(); (void)a.capability_16();
    (void)a.capability_17();
    (void)a.get_word_858_set();
    (void)a.get_word_776_info();
    a.force();
    (void)a.capability_10();
    (void)a.capability_16();
    auto& inner = a.get_inner_accessor();
    for (std::uint32_t bit = 0; bit <= 128; bit = bit == 0 ? 1 : bit * 2) {
        (void)inner.check(bit);
    }
    (void)inner.get_area_key(); (void)inner.get_unique_id(); (void)inner.get_byte_31();
    (void)inner.get_user_flag(); (void)inner.get_type_version(); (void)inner.get_bytes_820();
    (void)inner.is_writable();
}

}  // namespace velm::test
