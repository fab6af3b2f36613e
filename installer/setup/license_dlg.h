// The usage agreement: the package's agreement text, to be accepted or declined.
#pragma once

#include "velm/ui/dialog.h"

#include <cstdint>
#include <string>

class CLicenseDlg : public velm::ui::CDialog {
public:
    // The largest agreement text file shown, in bytes; a larger one is no agreement.
    static constexpr uint64_t kMaxAgreementBytes = 16 * 1024 * 1024;

    CLicenseDlg();

    // Stores the agreement file; false (and no file) when the path is empty or 260
    // characters or longer.
    bool SetLicenseFile(const std::wstring& path);

    // IDOK when the user accepted, IDCANCEL when declined or closed. -1 when the dialog
    // was not shown, because it could not be created or because the agreement could not
    // be read in full (larger than kMaxAgreementBytes, a failed read, no memory for it);
    // a message has then been recorded. A file that cannot be opened, or an empty one,
    // shows an empty box.
    INT_PTR DoModal() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;

private:
    bool LoadAgreement();
    void ShowFromTheTop();

    std::wstring licenseFile_;
    bool firstPaintDone_ = false;
    // The text read for the box, held until the box has it.
    std::wstring agreement_;
};
