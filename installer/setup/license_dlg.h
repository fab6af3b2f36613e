// The usage agreement: the package's agreement text, to be accepted or declined.
#pragma once

#include "velm/ui/dialog.h"

#include <string>

class CLicenseDlg : public velm::ui::CDialog {
public:
    CLicenseDlg();

    // Stores the agreement file; false (and no file) when the path is empty or 260
    // characters or longer.
    bool SetLicenseFile(const std::wstring& path);

protected:
    BOOL OnInitDialog() override;
    BOOL OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;

private:
    std::wstring ReadAgreement() const;
    void ShowFromTheTop();

    std::wstring licenseFile_;
    bool firstPaintDone_ = false;
};
