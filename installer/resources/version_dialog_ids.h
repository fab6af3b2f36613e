// The version selection dialog.
#pragma once

#define IDD_VERSION_DIALOG 102
#define IDC_VERSION_LIST 1003
