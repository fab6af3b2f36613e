// The hidden main dialog and the application icons.
#pragma once

#define IDD_VELMDLLS_DIALOG 105
#define IDR_MAINFRAME 128
#define IDI_PRODUCT 218
