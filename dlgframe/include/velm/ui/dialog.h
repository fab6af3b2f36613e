// Dialogs over resource templates, modal or modeless, with virtual handlers for the
// messages the installer's dialogs use.
#pragma once

#include <windows.h>

#include <exception>

namespace velm::ui {

class CDialog {
public:
    // The template is looked up in `instance`, the executable's own module by default.
    explicit CDialog(UINT template_id, HWND parent = nullptr, HINSTANCE instance = nullptr);
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;
    virtual ~CDialog();

    // Runs the dialog modally; returns the value given to EndDialog, or -1 when the
    // dialog cannot be created. An exception thrown by a handler ends the dialog and is
    // thrown again from here once the modal loop has returned.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless; it is visible only if its template says so. An
    // exception thrown by a handler while the dialog is created destroys it and is thrown
    // again from here.
    BOOL Create(HWND parent = nullptr);
    BOOL DestroyWindow();

    HWND GetSafeHwnd() const { return m_hWnd; }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void EndDialog(INT_PTR result);
    HINSTANCE instance() const { return instance_; }

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // WM_COMMAND other than IDOK / IDCANCEL clicks; TRUE when handled.
    virtual BOOL OnCommand(int id, int code, HWND control);
    // WM_NOTIFY; TRUE when handled, with the result in `result`.
    virtual BOOL OnNotify(NMHDR* header, LRESULT* result);
    // Every other message; TRUE when handled, with the result in `result`.
    virtual BOOL OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);

    HWND m_hWnd = nullptr;

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    INT_PTR Dispatch(UINT message, WPARAM wparam, LPARAM lparam);
    INT_PTR DispatchGuarded(UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    void RethrowPending();

    UINT template_id_;
    HWND parent_;
    HINSTANCE instance_;
    bool modal_ = false;
    // The first exception a handler threw, kept until the framework call that started
    // the dialog returns to its caller.
    std::exception_ptr pending_;
};

}  // namespace velm::ui
