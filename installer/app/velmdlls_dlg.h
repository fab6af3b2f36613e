// The hidden main dialog: created modeless, never shown; it is the application's main
// window while a run lasts.
#pragma once

#include "velm/ui/dialog.h"

class CVelmdllsDlg : public velm::ui::CDialog {
public:
    explicit CVelmdllsDlg(HINSTANCE instance = nullptr);

protected:
    BOOL OnInitDialog() override;
    BOOL OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;

private:
    HICON icon_;  // shared resource icon: not destroyed
};
