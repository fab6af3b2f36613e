// The byte layer under the dictionary header: something that reads and writes bytes at
// an offset. Files, pass-through and transforming proxies all look the same to a field.
#pragma once

#include <cstdint>

namespace velm::common_file_header {

class data_accessor {
public:
    data_accessor() = default;
    data_accessor(const data_accessor&) = delete;
    data_accessor& operator=(const data_accessor&) = delete;
    virtual ~data_accessor() = default;

    // Fills size bytes of buffer from offset; false on any failure, a short read included.
    virtual bool read(void* buffer, std::uint32_t offset, std::uint32_t size) = 0;
    // Stores size bytes at offset; false on any failure.
    virtual bool write(const void* buffer, std::uint32_t offset, std::uint32_t size) = 0;
    // Whether the data can be read and written; false when nothing is open.
    virtual bool query_access(bool& can_read, bool& can_write) = 0;
};

}  // namespace velm::common_file_header
