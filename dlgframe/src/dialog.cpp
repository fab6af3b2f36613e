/*
 * Runs dialogs from resource templates, modal through DialogBoxParamW or modeless through
 * CreateDialogParamW, passing the object itself as the creation parameter. DialogProc stores that
 * pointer in the window's DWLP_USER slot on WM_INITDIALOG. Each later message goes through
 * DispatchGuarded and Dispatch to the virtual handlers. An exception from a handler is kept in
 * pending_, the dialog is ended, and DoModal or Create rethrows it after the system call returns.
 */
#include "velm/ui/dialog.h"

#include <utility>

namespace velm::ui {

CDialog::CDialog(UINT template_id, HWND parent, HINSTANCE instance)
    : template_id_(template_id),
      parent_(parent),
      instance_(instance ? instance : ::GetModuleHandleW(nullptr)) {}

CDialog::~CDialog() {
    // Modal dialogs are already gone when DoModal returns, so only a live modeless window is
    // destroyed here.
    if (m_hWnd && !modal_) {
        ::DestroyWindow(m_hWnd);
    }
}

INT_PTR CDialog::DoModal() {
    // Set before the dialog starts so that an EndDialog call from OnInitDialog already takes the
    // modal route.
    modal_ = true;
    pending_ = nullptr;
    const INT_PTR result = ::DialogBoxParamW(instance_, MAKEINTRESOURCEW(template_id_), parent_,
                                             DialogProc, reinterpret_cast<LPARAM>(this));
    modal_ = false;
    // The window no longer exists once the modal loop has returned.
    m_hWnd = nullptr;
    RethrowPending();
    return result;
}

BOOL CDialog::Create(HWND parent) {
    modal_ = false;
    pending_ = nullptr;
    HWND window = ::CreateDialogParamW(instance_, MAKEINTRESOURCEW(template_id_), parent,
                                       DialogProc, reinterpret_cast<LPARAM>(this));
    // An exception a handler threw during creation reaches the caller in place of the return
    // value.
    RethrowPending();
    return window != nullptr;
}

void CDialog::RethrowPending() {
    if (pending_) {
        // pending_ is cleared before the throw, so the object carries no stale exception
        // afterwards.
        std::exception_ptr thrown = std::exchange(pending_, nullptr);
        std::rethrow_exception(thrown);
    }
}

BOOL CDialog::DestroyWindow() {
    if (!m_hWnd) {
        return FALSE;
    }
    return ::DestroyWindow(m_hWnd);
}

void CDialog::EndDialog(INT_PTR result) {
    // ::EndDialog applies only to modal dialogs, so a modeless one is destroyed instead; this lets
    // OnOK and OnCancel close either kind.
    if (modal_) {
        ::EndDialog(m_hWnd, result);
    } else {
        DestroyWindow();
    }
}

BOOL CDialog::OnInitDialog() { return TRUE; }
void CDialog::OnOK() { EndDialog(IDOK); }
void CDialog::OnCancel() { EndDialog(IDCANCEL); }
BOOL CDialog::OnCommand(int, int, HWND) { return FALSE; }
BOOL CDialog::OnNotify(NMHDR*, LRESULT*) { return FALSE; }
BOOL CDialog::OnMessage(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    CDialog* self = nullptr;
    // Here lparam is the this pointer given at creation. Messages that arrive before WM_INITDIALOG
    // find the slot empty and get default processing.
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<CDialog*>(lparam);
        ::SetWindowLongPtrW(window, DWLP_USER, lparam);
        self->m_hWnd = window;
    } else {
        self = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(window, DWLP_USER));
    }
    if (!self) {
        return FALSE;
    }
    const INT_PTR handled = self->DispatchGuarded(message, wparam, lparam);
    // After WM_NCDESTROY the handle is dead; clearing the slot and m_hWnd keeps later calls from
    // using it.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, DWLP_USER, 0);
        self->m_hWnd = nullptr;
    }
    return handled;
}

// An exception cannot unwind through the system's frames between this procedure and the
// modal loop: it would end the process. It is kept instead, the dialog ends, and DoModal
// or Create throws it again in the caller's frame.
INT_PTR CDialog::DispatchGuarded(UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    try {
        return Dispatch(message, wparam, lparam);
    } catch (...) {
        // Only the first exception is kept; any thrown while the dialog is being ended are
        // dropped.
        if (!pending_) {
            pending_ = std::current_exception();
        }
    }
    if (m_hWnd) {
        if (modal_) {
            ::EndDialog(m_hWnd, -1);
        } else {
            ::DestroyWindow(m_hWnd);
        }
    }
    // FALSE leaves the message to default dialog processing.
    return FALSE;
}

INT_PTR CDialog::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    switch (message) {
    case WM_INITDIALOG:
        // The handler's return value is the procedure's answer: TRUE lets the system set the
        // initial focus.
        return OnInitDialog();
    case WM_COMMAND: {
        const int id = LOWORD(wparam);
        const int code = HIWORD(wparam);
        // Enter and Escape arrive as IDOK / IDCANCEL with code 0 from the dialog manager.
        if (id == IDOK && (code == BN_CLICKED || code == 0)) {
            OnOK();
            return TRUE;
        }
        if (id == IDCANCEL && (code == BN_CLICKED || code == 0)) {
            OnCancel();
            return TRUE;
        }
        // For control notifications lparam is the control's handle; for menus and accelerators it
        // is null.
        return OnCommand(id, code, reinterpret_cast<HWND>(lparam));
    }
    case WM_NOTIFY:
        // A WM_NOTIFY answer must go through DWLP_MSGRESULT, because the procedure's own return
        // value only says whether the message was handled.
        if (OnNotify(reinterpret_cast<NMHDR*>(lparam), &result)) {
            ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
            return TRUE;
        }
        return FALSE;
    default:
        break;
    }
    // Messages no handler took return FALSE and get default processing.
    if (!OnMessage(message, wparam, lparam, &result)) {
        return FALSE;
    }
    // Messages whose answer is the dialog procedure's own return value.
    switch (message) {
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_INITDIALOG:
        return static_cast<INT_PTR>(result);
    // For every other message the result goes into DWLP_MSGRESULT, and TRUE marks the message
    // handled.
    default:
        ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
        return TRUE;
    }
}

}  // namespace velm::ui
