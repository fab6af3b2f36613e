// The process-wide record of the application-data folder for the file access policy.
#pragma once

#include "velm/paths/velm_file_path.h"

namespace velm::paths {

// Keeps the folder when it is an existing directory; otherwise the previous one stays.
void remember_application_data_folder(const VelmFilePath& folder);

}  // namespace velm::paths
