#include "velm/common_file_header/file_accessor.h"

#include "velm/file_proxy.h"
#include "velm/paths/file_system.h"

namespace velm::common_file_header {
namespace {

// Asked through the folder library, which is where a process that may not reach the
// user's dictionary folder itself gets its answer from the file broker.
bool file_exists(const std::wstring& path) { return paths::path_exists(path.c_str()); }

}  // namespace

file_accessor::~file_accessor() = default;

bool file_accessor::open(const std::wstring& path, bool read_only) {
    if (file_ || !file_exists(path)) {
        return false;
    }
    open_file record{path, read_only, nullptr, nullptr};
    try {
        if (read_only) {
            record.input = velm_file_proxy::open_input_stream(
                path, velm_file_proxy::broker_then_direct);
        } else {
            record.output = velm_file_proxy::open_output_stream(
                path, velm_file_proxy::auto_select, false);
        }
    } catch (const std::ios_base::failure&) {
        return false;
    }
    file_ = std::move(record);
    return true;
}

bool file_accessor::switch_to(direction wanted) {
    open_file& f = *file_;
    if ((wanted == direction::reading && f.input) || (wanted == direction::writing && f.output)) {
        return true;
    }
    // Only one stream at a time: the old one is flushed and closed before the new opens.
    f.output.reset();
    f.input.reset();
    try {
        if (wanted == direction::reading) {
            f.input = velm_file_proxy::open_input_stream(f.path,
                                                         velm_file_proxy::broker_then_direct);
        } else {
            f.output = velm_file_proxy::open_output_stream(f.path, velm_file_proxy::auto_select,
                                                           false);
        }
    } catch (const std::ios_base::failure&) {
        file_.reset();
        return false;
    }
    return true;
}

std::istream* file_accessor::reader(bool allow_switch) {
    if (!file_ || (allow_switch && !switch_to(direction::reading))) {
        return nullptr;
    }
    return file_->input.get();
}

std::ostream* file_accessor::writer(bool allow_switch) {
    if (!file_ || (allow_switch && !switch_to(direction::writing))) {
        return nullptr;
    }
    return file_->output.get();
}

bool file_accessor::read(void* buffer, std::uint32_t offset, std::uint32_t size) {
    std::istream* in = reader(file_ && !file_->read_only);
    if (!in) {
        return false;
    }
    // A short read earlier leaves the stream failed; each access starts afresh, so one
    // bad field does not spoil the next one.
    in->clear();
    in->seekg(static_cast<std::streamoff>(offset), std::ios_base::beg);
    if (in->fail()) {
        return false;
    }
    in->read(static_cast<char*>(buffer), static_cast<std::streamsize>(size));
    return !in->fail();
}

bool file_accessor::write(const void* buffer, std::uint32_t offset, std::uint32_t size) {
    if (!file_ || file_->read_only) {
        return false;
    }
    std::ostream* out = writer(true);
    if (!out) {
        return false;
    }
    out->clear();
    out->seekp(static_cast<std::streamoff>(offset), std::ios_base::beg);
    if (out->fail()) {
        return false;
    }
    out->write(static_cast<const char*>(buffer), static_cast<std::streamsize>(size));
    // Flushed at once, so a failing write is reported here rather than lost when the
    // stream is closed, and other readers of the file see the bytes.
    out->flush();
    return !out->fail();
}

bool file_accessor::query_access(bool& can_read, bool& can_write) {
    if (!file_) {
        return false;
    }
    can_write = writer(true) != nullptr;
    can_read = reader(true) != nullptr;
    return file_.has_value();
}

}  // namespace velm::common_file_header
