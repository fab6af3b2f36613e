// The two generic field operations every header getter and setter is built from. They are
// the boundary of the byte layer: nothing thrown below them gets out.
#pragma once

#include "velm/common_file_header/access_result.h"
#include "velm/common_file_header/data_accessor.h"

#include <cstdint>
#include <optional>
#include <typeinfo>

namespace velm::common_file_header {

// The field's value, or empty when it cannot be read or converted.
template <typename Attacher, typename Proxy>
std::optional<typename Attacher::value_type> get_field(data_accessor& accessor,
                                                       std::uint32_t offset, std::uint32_t size) {
    try {
        Attacher attacher;
        Proxy proxy(accessor);
        if (!attacher.read_from(proxy, offset, size)) {
            return std::nullopt;
        }
        return attacher.to_value();
    } catch (...) {
        return std::nullopt;
    }
}

// Code 0 when the bytes cannot be written, 1 when the encoding refuses the value, 5 for
// anything else that goes wrong.
template <typename Attacher, typename Proxy>
access_result set_field(data_accessor& accessor, std::uint32_t offset, std::uint32_t size,
                        const typename Attacher::value_type& value) {
    try {
        Attacher attacher;
        Proxy proxy(accessor);
        attacher.from_value(value);
        if (!attacher.write_to(proxy, offset, size)) {
            return access_result::failure(access_result::io_error);
        }
        return access_result::success();
    } catch (const std::bad_cast&) {
        return access_result::failure(access_result::bad_encoding);
    } catch (...) {
        return access_result::failure(access_result::other_error);
    }
}

}  // namespace velm::common_file_header
