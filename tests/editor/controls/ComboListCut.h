// What a combo cuts off of its items, measured as the user sees it: each item's text in the
// control's own font against the dropped list's client area, and against the closed combo's
// selection field, where the chosen item shows.
#pragma once

#include <windows.h>

#include <string>

// Each item the dropped list cuts off, one line each (empty for none): its text is wider than the
// list's client area less the dot of margin the list keeps on each side of a text. The list is
// dropped for the measure and closed again.
inline std::string CutComboItems(HWND combo)
{
    std::string cuts;
    const std::string name = "combo " + std::to_string(GetDlgCtrlID(combo));
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(combo, &info) || !info.hwndList) {
        SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
        return name + " has no drop list\n";
    }
    RECT client = {};
    GetClientRect(info.hwndList, &client);
    HDC dc = GetDC(info.hwndList);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(info.hwndList, WM_GETFONT, 0, 0)));
    const int items = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < items; ++i) {
        char text[256] = "";
        const int length = int(SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text)));
        SIZE size = {};
        GetTextExtentPoint32A(dc, text, length > 0 ? length : 0, &size);
        if (size.cx + 2 > client.right)
            cuts += name + ": item \"" + text + "\" is " + std::to_string(size.cx) + " dots wide, its list shows " +
                    std::to_string(client.right - 2) + "\n";
    }
    SelectObject(dc, old);
    ReleaseDC(info.hwndList, dc);
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    return cuts;
}

// Each item the closed combo's selection field would cut off when chosen, one line each (empty for
// none): its text in the combo's font is wider than the field less the dot of margin on each side.
inline std::string CutComboField(HWND combo)
{
    std::string cuts;
    const std::string name = "combo " + std::to_string(GetDlgCtrlID(combo));
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(combo, &info))
        return name + " tells no selection field\n";
    const int shown = info.rcItem.right - info.rcItem.left - 2;
    HDC dc = GetDC(combo);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(combo, WM_GETFONT, 0, 0)));
    const int items = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < items; ++i) {
        char text[256] = "";
        const int length = int(SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text)));
        SIZE size = {};
        GetTextExtentPoint32A(dc, text, length > 0 ? length : 0, &size);
        if (size.cx > shown)
            cuts += name + ": item \"" + text + "\" is " + std::to_string(size.cx) + " dots wide, its field shows " +
                    std::to_string(shown) + "\n";
    }
    SelectObject(dc, old);
    ReleaseDC(combo, dc);
    return cuts;
}
