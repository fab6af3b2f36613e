// A seekable stream device over a Win32 file handle. The file is opened with full sharing
// so that the input method, the broker and this process can all have it open at once.
#pragma once

#include "velm/unique_resource.h"

#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/positioning.hpp>

#include <ios>
#include <memory>

namespace velm_file_proxy::detail {

class direct_device {
public:
    using char_type = char;
    using category = boost::iostreams::seekable_device_tag;

    // Boost copies devices; the handle is shared by the copies and closed with the last.
    explicit direct_device(velm::unique_file file);

    // Throws std::ios_base::failure when the platform refuses; the stream turns that into
    // its bad state.
    std::streamsize read(char* s, std::streamsize n);
    std::streamsize write(const char* s, std::streamsize n);
    std::streampos seek(boost::iostreams::stream_offset off, std::ios_base::seekdir way);

private:
    std::shared_ptr<velm::unique_file> file_;
};

}  // namespace velm_file_proxy::detail
