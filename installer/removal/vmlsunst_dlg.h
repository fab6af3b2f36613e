// The removal dialog: lists the installed dictionary products by name and installation
// date and removes the one the user picks, after asking.
#pragma once

#include "product_record.h"
#include "record_sort.h"
#include "removal_messages.h"

#include "velm/ui/dialog.h"

#include <windows.h>

#include <cstddef>
#include <optional>

class CVmlsunstDlg : public velm::ui::CDialog {
public:
    CVmlsunstDlg();
    ~CVmlsunstDlg() override;

protected:
    virtual void DoDataExchange();
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnNotify(NMHDR* header, LRESULT* result) override;
    BOOL OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;

private:
    void InsertColumns();
    void AttachRowHeightImages();
    void FillList();
    void SortBy(record_column column, bool ascending);
    void SelectRow(int row);
    std::optional<int> SelectedRow() const;
    // The index of the record the row shows; none when it names no record.
    std::optional<size_t> RecordIndexOf(int row) const;
    void EnableControls(bool enable);
    void PostCancel();

    // Runs one removal unless another is running; `needsSelection` makes it a no-op
    // without a selected row (a double click beside the rows).
    void StartRemoval(bool needsSelection);
    void RemoveSelected();
    bool ConfirmRemoval(const ProductRecord& record);
    // Takes the product out and deletes its record; the message of the failure, or none
    // when the record is gone from the list.
    std::optional<removal_message> TakeOut(size_t index);
    void ShowRemainingRecords(int removedRow);

    HWND list_ = nullptr;
    ProductRecordList records_;
    CRecordSortState sort_;
    HICON icon_;  // shared resource icon: not destroyed
};
