// What a property sheet cuts off of its current page, read from the window rectangles of this
// process's sheet or another's: each control the page shows that sticks out of the page's client
// area, the page where it sticks out of the sheet's client area, and each button of the sheet that
// covers the page or sticks out of the sheet. The user can neither see nor press what is cut off.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace sheet_layout {

inline std::string Text(const RECT& rect)
{
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ")-(" + std::to_string(rect.right) +
           ", " + std::to_string(rect.bottom) + ")";
}

inline bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A window's client area in screen co-ordinates.
inline RECT ClientOnScreen(HWND window)
{
    RECT rect = {};
    GetClientRect(window, &rect);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

inline RECT WindowOnScreen(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

inline std::string ClassName(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// A control as a failure names it: id, class and text (asked within a second).
inline std::string Named(HWND control)
{
    char text[256] = "";
    DWORD_PTR length = 0;
    SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 1000, &length);
    return "control " + std::to_string(GetDlgCtrlID(control)) + " (" + ClassName(control) + " \"" + text + "\")";
}

// The sheet's buttons that show: OK, キャンセル and 適用 as the editor's sheets have them.
inline std::vector<HWND> ShownButtons(HWND sheet)
{
    std::vector<HWND> buttons;
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && ClassName(child) == "Button")
            buttons.push_back(child);
    return buttons;
}

// Each control shown within `window`, at any depth, that sticks out of the page's client area.
inline void AddCutControls(HWND window, const RECT& page, std::vector<std::string>& cuts)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        const RECT rect = WindowOnScreen(child);
        if (!Inside(rect, page))
            cuts.push_back(Named(child) + " at " + Text(rect) + " is cut off by its page's client area " + Text(page));
        AddCutControls(child, page, cuts);
    }
}

// Everything the sheet cuts off of `page`, its current page, one line each; empty when the page
// shows whole above the sheet's buttons.
inline std::vector<std::string> CutOff(HWND sheet, HWND page)
{
    std::vector<std::string> cuts;
    const RECT client = ClientOnScreen(sheet);
    const RECT pageRect = WindowOnScreen(page);
    if (!Inside(pageRect, client))
        cuts.push_back("the page at " + Text(pageRect) + " is cut off by the sheet's client area " + Text(client));
    AddCutControls(page, ClientOnScreen(page), cuts);
    for (HWND button : ShownButtons(sheet)) {
        const RECT rect = WindowOnScreen(button);
        if (!Inside(rect, client))
            cuts.push_back("the sheet's " + Named(button) + " at " + Text(rect) +
                           " is cut off by the sheet's client area " + Text(client));
        if (rect.top < pageRect.bottom)
            cuts.push_back("the sheet's " + Named(button) + " at " + Text(rect) + " covers the page " + Text(pageRect));
    }
    return cuts;
}

} // namespace sheet_layout
