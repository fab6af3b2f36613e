// Opening, writing and deleting dictionary files for the header library. Each entry point
// first lets the access policy turn the requested mode into the route actually taken:
// straight to the file system, or through the file access broker for processes that may
// not touch the user's dictionary folder themselves.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace velm_file_proxy {

enum access_mode : std::int32_t {
    auto_select = 0,         // the policy chooses broker or direct
    broker_then_direct = 1,  // broker where the policy applies, direct as fallback; input only
    direct = 2,
    broker = 3,
};

// The access policy. Modes 0 and 1 become the broker route (3 and 1) for a restricted
// process that shares the user's dictionaries, for paths in the user's application-data
// folder; otherwise they become 2. Every other value is returned unchanged.
access_mode decide_access(access_mode mode, std::optional<std::wstring_view> path);

// A buffered, seekable binary input stream over the file, or none when it cannot be opened.
// Throws std::logic_error for a mode this entry point does not serve.
std::unique_ptr<std::istream> open_input_stream(const std::wstring& path, access_mode mode);

// A buffered, seekable binary output stream. With truncate the file is created or emptied;
// without it an existing file is opened for update and a missing one gives none.
// Throws std::logic_error for a mode this entry point does not serve.
std::unique_ptr<std::ostream> open_output_stream(const std::wstring& path, access_mode mode,
                                                 bool truncate);

// Overwrites the file's bytes with zeros and deletes it; a missing file is not an error.
// Throws std::ios_base::failure when the file stays, std::logic_error for a mode this entry
// point does not serve.
void remove_file(const std::wstring& path, access_mode mode);

// Questions for the folder library, answered by the broker over a connection of their
// own: the file's attributes (0xFFFFFFFF on any failure) and the creation of one folder.
std::uint32_t broker_file_attributes(const std::wstring& path);
bool broker_create_directory(const std::wstring& path);

}  // namespace velm_file_proxy
