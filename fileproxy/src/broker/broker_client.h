// One client of the file access broker: a shared-memory block, a connection, and at most
// one remote file. Each operation holds the client's lock for its whole duration, answers
// success or failure, and leaves the broker's error number (or 12 for a request that was
// refused before it was sent) as the last result.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace velm_file_proxy::detail {

class broker_client {
public:
    broker_client();
    broker_client(broker_client&&) noexcept;
    broker_client& operator=(broker_client&&) noexcept;
    ~broker_client();  // closes the file and ends the connection

    // Finds or starts the broker when needed, creates the shared memory of size bytes and
    // opens a connection. Fails when a connection is already open.
    bool connect(std::uint32_t size);
    bool open_file(std::wstring_view path, std::uint32_t desired_access);
    bool create_file(std::wstring_view path);
    // Reads until length bytes are served or the file ends; count says how many came.
    bool read(void* buffer, std::uint32_t length, std::uint32_t& count);
    bool write(const void* buffer, std::uint32_t length);
    // The new position; -1 when the request fails, 0 when there is no broker window.
    std::int32_t seek(std::int32_t offset, std::uint32_t origin);
    bool flush();
    // Success without a message when no file is open.
    bool close_file();
    // The shared memory is unmapped and closed whatever the broker answers.
    bool end_connection();
    bool delete_file(std::wstring_view path);
    bool get_attributes(std::wstring_view path, std::uint32_t& attributes);
    bool create_directory(std::wstring_view path);

    std::uint32_t last_result() const;

    struct record;

private:
    std::unique_ptr<record> record_;
};

}  // namespace velm_file_proxy::detail
