#pragma once

#include "velm/paths/app_data.h"

namespace velm::paths {

// The one set of real-system sources the process's own resolution uses.
platform_app_data_sources& process_app_data_sources();

}  // namespace velm::paths
