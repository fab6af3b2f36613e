/*
 * Implements the direct device's reads, writes and seeks with the Win32 file calls on one handle,
 * which every copy Boost makes shares. Each platform call is capped at one mebibyte so its count
 * fits a DWORD. A write loops until everything is written, while a read returns what a single call
 * gives.
 */
#include "direct_device.h"

#include <windows.h>

#include <algorithm>

namespace velm_file_proxy::detail {
namespace {

// One platform call moves at most this much, so a count always fits a DWORD.
constexpr std::streamsize max_chunk = 1 << 20;

}  // namespace

direct_device::direct_device(velm::unique_file file)
    : file_(std::make_shared<velm::unique_file>(std::move(file))) {}

// A non-empty read that gets nothing returns -1, Boost's end-of-stream signal; a short read is
// returned as it is and Boost asks again. Example: n of 3 MiB reads at most 1 MiB here.
std::streamsize direct_device::read(char* s, std::streamsize n) {
    const DWORD want = static_cast<DWORD>(std::min(n, max_chunk));
    DWORD got = 0;
    if (!::ReadFile(file_->get(), s, want, &got, nullptr)) {
        throw std::ios_base::failure("read failed");
    }
    return got == 0 && want > 0 ? -1 : static_cast<std::streamsize>(got);
}

// Loops because each pass is capped and WriteFile may move less than asked; a pass that moves
// nothing throws instead of looping forever.
std::streamsize direct_device::write(const char* s, std::streamsize n) {
    std::streamsize done = 0;
    while (done < n) {
        const DWORD want = static_cast<DWORD>(std::min(n - done, max_chunk));
        DWORD put = 0;
        if (!::WriteFile(file_->get(), s + done, want, &put, nullptr) || put == 0) {
            throw std::ios_base::failure("write failed");
        }
        done += put;
    }
    return done;
}

// The new absolute position the platform reports is what Boost expects back from seek.
std::streampos direct_device::seek(boost::iostreams::stream_offset off,
                                   std::ios_base::seekdir way) {
    DWORD method = FILE_BEGIN;
    if (way == std::ios_base::cur) {
        method = FILE_CURRENT;
    } else if (way == std::ios_base::end) {
        method = FILE_END;
    }
    LARGE_INTEGER distance;
    distance.QuadPart = off;
    LARGE_INTEGER position;
    if (!::SetFilePointerEx(file_->get(), distance, &position, method)) {
        throw std::ios_base::failure("seek failed");
    }
    return boost::iostreams::offset_to_position(position.QuadPart);
}

}  // namespace velm_file_proxy::detail
