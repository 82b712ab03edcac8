// What a combo cuts off of its items, measured as the user sees it: each item's text in the
// control's own font against the dropped list's client area, and against the closed combo's
// selection field, where the chosen item shows.
#pragma once

#include <windows.h>

#include <string>

// Each item of the combo whose text, in the font of `window` and measured on its device context, is
// wider than `shown` dots: one line each, naming where it shows (empty for none).
inline std::string CutItemsOver(HWND combo, HWND window, int shown, const std::string& where)
{
    std::string cuts;
    const std::string name = "combo " + std::to_string(GetDlgCtrlID(combo));
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
    const int items = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < items; ++i) {
        char text[256] = "";
        const int length = int(SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text)));
        SIZE size = {};
        GetTextExtentPoint32A(dc, text, length > 0 ? length : 0, &size);
        if (size.cx > shown)
            cuts += name + ": item \"" + text + "\" is " + std::to_string(size.cx) + " dots wide, its " + where +
                    " shows " + std::to_string(shown) + "\n";
    }
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return cuts;
}

// Each item the dropped list cuts off, one line each (empty for none): its text is wider than the
// list's client area less the dot of margin the list keeps on each side of a text. The list is
// dropped for the measure and closed again.
inline std::string CutComboItems(HWND combo)
{
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(combo, &info) || !info.hwndList) {
        SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
        return "combo " + std::to_string(GetDlgCtrlID(combo)) + " has no drop list\n";
    }
    RECT client = {};
    GetClientRect(info.hwndList, &client);
    const std::string cuts = CutItemsOver(combo, info.hwndList, client.right - 2, "list");
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    return cuts;
}

// Each item the closed combo's selection field would cut off when chosen, one line each (empty for
// none): its text in the combo's font is wider than the field less the dot of margin on each side.
inline std::string CutComboField(HWND combo)
{
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(combo, &info))
        return "combo " + std::to_string(GetDlgCtrlID(combo)) + " tells no selection field\n";
    return CutItemsOver(combo, combo, info.rcItem.right - info.rcItem.left - 2, "field");
}
