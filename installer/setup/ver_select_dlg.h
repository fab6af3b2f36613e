// The choice among the installed VELM versions that can take the package.
#pragma once

#include "velm/ui/dialog.h"

#include <string>
#include <vector>

class CVerSelectDlg : public velm::ui::CDialog {
public:
    CVerSelectDlg();

    // Adds a candidate; the list stays ordered by version, highest first, and equal
    // versions keep their order of addition. The display name is ANSI text of at most
    // 64 bytes, read up to its terminator.
    void AddVersion(int version, const char* displayName);
    // The version chosen when DoModal returned IDOK; -1 before.
    int GetSelectedVersion() const { return selectedVersion_; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(int id, int code, HWND control) override;
    BOOL OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;

private:
    struct Candidate {
        int version;
        std::string displayName;  // ANSI
    };

    void ChooseSelectedRow();

    std::vector<Candidate> candidates_;
    int selectedVersion_ = -1;
};
