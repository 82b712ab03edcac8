// A dialog class of a test whose dialog procedure reaches its live object: the one of Derived made
// last. The procedure hands each message to DlgProc, which passes it on to the window procedure
// unless Derived answers it first. Main thread only.
#pragma once

#include "common/Dlg.h"

#include <utility>

template <typename Derived>
class cRoutedDialog : public DLG_CLASS {
public:
    template <typename... Args>
    explicit cRoutedDialog(Args&&... args) : DLG_CLASS(std::forward<Args>(args)...)
    {
        s_lpInstance = this;
        m_lpDlgProc = StaticDlgProc;
    }
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        return WndProc(hwnd, msg, wParam, lParam);
    }

private:
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
    }

    static inline DLG_CLASS* s_lpInstance = nullptr;
};
