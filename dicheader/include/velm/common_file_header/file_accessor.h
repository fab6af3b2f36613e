// Byte access to one dictionary file through the file proxy's streams. Only one stream is
// open at a time; a writable file switches between its input and output stream as the
// direction of access changes.
#pragma once

#include "velm/common_file_header/data_accessor.h"

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace velm::common_file_header {

class file_accessor : public data_accessor {
public:
    file_accessor() = default;
    ~file_accessor() override;

    // False when a file is already open here, when the file does not exist, or when the
    // stream fails while opening. A file whose stream merely could not be created counts
    // as open; its reads and writes fail.
    bool open(const std::wstring& path, bool read_only);

    bool read(void* buffer, std::uint32_t offset, std::uint32_t size) override;
    bool write(const void* buffer, std::uint32_t offset, std::uint32_t size) override;
    // Tests the file itself, whatever mode it was opened in, and leaves it ready to read.
    bool query_access(bool& can_read, bool& can_write) override;

private:
    struct open_file {
        std::wstring path;
        bool read_only = false;
        std::unique_ptr<std::istream> input;
        std::unique_ptr<std::ostream> output;
    };
    enum class direction { reading, writing };

    // The stream for the wanted direction, opened if needed; null when there is none.
    // Drops the open file when the stream fails while switching.
    std::istream* reader(bool allow_switch);
    std::ostream* writer(bool allow_switch);
    bool switch_to(direction wanted);

    std::optional<open_file> file_;
};

}  // namespace velm::common_file_header
