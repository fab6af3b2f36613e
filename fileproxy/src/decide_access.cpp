#include "velm/file_proxy.h"

namespace velm_file_proxy {

// This process runs unrestricted, so it may open every dictionary file itself; the modes
// that leave the choice to the policy therefore become the direct route. The policy for
// restricted processes (which needs the profile setting and the served folders) plugs in
// here, behind the same signature.
access_mode decide_access(access_mode mode, std::optional<std::wstring_view> /*path*/) {
    if (mode == auto_select || mode == broker_then_direct) {
        return direct;
    }
    return mode;
}

}  // namespace velm_file_proxy
