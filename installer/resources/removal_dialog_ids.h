// The product removal dialog.
#pragma once

#define IDD_REMOVAL_DIALOG 253
#define IDC_REMOVAL_HEADLINE 220
#define IDC_REMOVAL_LIST_LABEL 221
#define IDC_REMOVAL_DEFAULT 227
#define IDC_REMOVAL_LIST 254
