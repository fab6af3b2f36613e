#include "broker_route.h"

#include "texts.h"
#include "velm/stream_failure.h"

namespace velm_file_proxy::detail {

// This build has no broker client yet, so the broker can never be found or started and
// every request fails the way an unreachable broker fails. The policy never chooses this
// route for an unrestricted process; only an explicit broker mode gets here.

std::unique_ptr<std::istream> broker_open_input(const std::wstring& /*path*/) {
    throw stream_failure(texts::broker_not_started());
}

std::unique_ptr<std::ostream> broker_open_output(const std::wstring& /*path*/, bool /*truncate*/) {
    throw stream_failure(texts::broker_not_started());
}

void broker_remove(const std::wstring& /*path*/) {
    throw stream_failure(texts::cannot_delete());
}

}  // namespace velm_file_proxy::detail
