// What an installation that asked for uninstall information leaves behind: the removal
// tool (the installer that ran, and the update-registration library when the package
// carries one) in its own folder with its Windows uninstall entry, the online-update
// registration and the product record that lists the installed files.
#pragma once

#include "host_request.h"

#include "velm/profile/product_item.h"

namespace refhost {

bool LeaveUninstallInformation(int version, const HostRequest& request,
                               const velm::profile::ProductItems& items);

}  // namespace refhost
