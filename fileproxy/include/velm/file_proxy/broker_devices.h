// Stream devices over a file that the file access broker opens for this process. Boost
// copies devices, so each holds its state by shared reference; the last copy closes the
// remote file and ends the connection.
#pragma once

#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/positioning.hpp>

#include <ios>
#include <memory>
#include <string>

namespace velm_file_proxy {

namespace detail {
class broker_client;
// Finds or starts the broker and connects a new client (std::ios_base::failure if not).
std::unique_ptr<broker_client> connected_client();
}  // namespace detail

class source {
public:
    using char_type = char;
    struct category : boost::iostreams::input_seekable,
                      boost::iostreams::device_tag,
                      boost::iostreams::closable_tag {};

    // Opens the file for reading through the broker. Throws std::ios_base::failure.
    explicit source(const std::wstring& path);

    // -1 at the end of the file. Throws std::logic_error after close,
    // std::ios_base::failure when the broker fails.
    std::streamsize read(char* s, std::streamsize n);
    // Throws std::invalid_argument for a direction other than beg, cur and end.
    std::streampos seek(boost::iostreams::stream_offset off, std::ios_base::seekdir way);
    void close();

    struct impl;

private:
    std::shared_ptr<impl> impl_;
};

class sink {
public:
    using char_type = char;
    struct category : boost::iostreams::output_seekable,
                      boost::iostreams::device_tag,
                      boost::iostreams::closable_tag,
                      boost::iostreams::flushable_tag {};

    // Opens the file for writing through the broker; only with create may a missing file
    // be made. Throws std::ios_base::failure.
    sink(const std::wstring& path, bool create);

    std::streamsize write(const char* s, std::streamsize n);
    std::streampos seek(boost::iostreams::stream_offset off, std::ios_base::seekdir way);
    bool flush();
    void close();

    struct impl;

private:
    std::shared_ptr<impl> impl_;
};

}  // namespace velm_file_proxy
