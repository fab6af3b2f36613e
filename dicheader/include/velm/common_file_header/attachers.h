// Field converters: each turns the bytes of one header field into a typed value and back.
// A value the field's encoding cannot hold raises std::bad_cast; a value longer than its
// field is refused when written, never cut.
#pragma once

#include "velm/common_file_header/data_accessor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velm::common_file_header {

class attacher_base {
public:
    attacher_base() = default;
    attacher_base(const attacher_base&) = delete;
    attacher_base& operator=(const attacher_base&) = delete;
    virtual ~attacher_base() = default;

    // Reads size bytes at offset into the buffer.
    virtual bool read_from(data_accessor& accessor, std::uint32_t offset, std::uint32_t size);
    // Writes the buffer padded with zero bytes to size; false when it is longer than size.
    virtual bool write_to(data_accessor& accessor, std::uint32_t offset, std::uint32_t size);

protected:
    std::vector<std::uint8_t> buffer_;
};

// Code page 932 text padded with zero bytes.
class sjis_attacher : public attacher_base {
public:
    using value_type = std::wstring;
    value_type to_value() const;
    void from_value(const value_type& value);
};

// UTF-16 code units stored high byte first, padded with zero units.
class utf16_attacher : public attacher_base {
public:
    using value_type = std::wstring;
    value_type to_value() const;
    void from_value(const value_type& value);
};

class unsigned_1byte_attacher : public attacher_base {
public:
    using value_type = std::uint8_t;
    value_type to_value() const;
    void from_value(value_type value);
};

// A big-endian 16-bit number.
class unsigned_2byte_attacher : public attacher_base {
public:
    using value_type = std::uint16_t;
    value_type to_value() const;
    void from_value(value_type value);
};

class unsigned_binary_attacher : public attacher_base {
public:
    using value_type = std::vector<std::uint8_t>;
    value_type to_value() const;
    void from_value(const value_type& value);
};

}  // namespace velm::common_file_header
