// The outcome of a header write or check.
#pragma once

#include <cstdint>

namespace velm::common_file_header {

struct access_result {
    // The meaning of code when failed is set.
    enum : std::int32_t {
        io_error = 0,        // the bytes could not be read or written
        bad_encoding = 1,    // the value cannot be stored in the field's encoding
        unexpected_value = 2,  // a check read the field and found a value its kind refuses
        other_error = 5,     // anything else, an unknown check included
    };

    bool failed = false;
    std::int32_t code = 0;

    static access_result success() { return {}; }
    static access_result failure(std::int32_t code) { return {true, code}; }
};

}  // namespace velm::common_file_header
