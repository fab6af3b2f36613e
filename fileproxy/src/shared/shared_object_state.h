// The process-wide facts behind the shared-object helpers, each worked out on first use.
// They are plain values: working one out twice in a race gives the same answer.
#pragma once

#include <cstdint>

namespace velm_file_proxy::detail {

// The version query's major * 256 + minor; 0 when it fails (and asked again next time).
std::uint32_t label_os_version();
// Labels are set from Vista on, unless LILObjectMode turns them off.
bool low_integrity_labelling_enabled();
// IBMode allows the private namespace. A key that cannot be opened forbids it for this
// call only.
bool namespace_mode_allows_now();
// The private namespace of the family could be opened (tried once).
bool private_namespace_open();

}  // namespace velm_file_proxy::detail
