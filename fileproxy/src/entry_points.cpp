/*
 * Opens input and output streams and removes files. Each entry point first asks decide_access for
 * a route, then calls the direct or the broker one. A broker that cannot open a stream yields a
 * null pointer rather than an exception. Removal lets either route's exception through. Only input
 * has a fallback: broker_then_direct tries the broker and reads the file directly if that throws
 * or gives null.
 */
#include "velm/file_proxy.h"

#include "broker_route.h"
#include "direct_route.h"
#include "entry_points.h"
#include "texts.h"

#include <stdexcept>

namespace velm_file_proxy {

namespace detail {

std::unique_ptr<std::istream> open_input_decided(const std::wstring& path, access_mode decided) {
    switch (decided) {
    case direct:
        return detail::direct_open_input(path);
    case broker_then_direct:
        try {
            // A null broker stream counts as a failure just as a thrown one does, so both reach
            // the direct route below.
            if (auto stream = detail::broker_open_input(path)) {
                return stream;
            }
        } catch (const std::ios_base::failure&) {
            // fall back to reading the file ourselves
        }
        return detail::direct_open_input(path);
    case broker:
        try {
            return detail::broker_open_input(path);
        } catch (const std::ios_base::failure&) {
            return nullptr;
        }
    default:
        // Reached only with a mode value none of the cases above names.
        throw std::logic_error(texts::unreachable());
    }
}

}  // namespace detail

std::unique_ptr<std::istream> open_input_stream(const std::wstring& path, access_mode mode) {
    return detail::open_input_decided(path, decide_access(mode, path));
}

std::unique_ptr<std::ostream> open_output_stream(const std::wstring& path, access_mode mode,
                                                 bool truncate) {
    switch (decide_access(mode, path)) {
    case direct:
        return detail::direct_open_output(path, truncate);
    case broker:
        try {
            return detail::broker_open_output(path, truncate);
        } catch (const std::ios_base::failure&) {
            return nullptr;
        }
    default:  // writing never falls back, so broker_then_direct is not served here
        throw std::logic_error(texts::unreachable());
    }
}

void remove_file(const std::wstring& path, access_mode mode) {
    // No path is passed, so while sharing is on every removal goes through the broker wherever the
    // file lies.
    switch (decide_access(mode, std::nullopt)) {
    case direct:
        detail::direct_remove(path);
        return;
    case broker:
        detail::broker_remove(path);
        return;
    default:
        throw std::logic_error(texts::unreachable());
    }
}

}  // namespace velm_file_proxy
