// The usage agreement dialog.
#pragma once

#define IDD_LICENSE_DIALOG 101
#define IDC_LICENSE_TEXT 1000
#define IDC_LICENSE_DEFAULT 1004
