// A property sheet of editor.exe worked from the test process as a user works it: where the
// editor's keyboard focus is, Tab typed through a whole page with each drop-down list on the way
// dropped with F4 and closed again with Escape, and whether the sheet offers 適用.
#pragma once

#include "tests/editor/app/EditorProgram.h"

#include <doctest/doctest.h>

#include <windows.h>
#include <prsht.h>

#include <string>

namespace sheet_walk {

using namespace editor_program;

// The sheet's own button 適用.
constexpr WORD kApplyButton = 0x3021;

inline bool ApplyOffered(HWND sheet) { return IsWindowEnabled(GetDlgItem(sheet, kApplyButton)) != 0; }

inline int CurrentPage(HWND sheet)
{
    HWND tabs = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    return tabs ? int(SendMessageA(tabs, TCM_GETCURSEL, 0, 0)) : -1;
}

inline HWND CurrentPageWindow(HWND sheet)
{
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// The window that has the keyboard focus in the thread of `window` (another process's), or null.
inline HWND EditorFocus(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

inline std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// A control as a failure names it: its id and class.
inline std::string Describe(HWND control)
{
    if (!control)
        return "no control";
    return "control " + std::to_string(GetDlgCtrlID(control)) + " (" + ClassOf(control) + ")";
}

// The combo box that a focused window is or belongs to (the text box of a drop-down combo box),
// else null.
inline HWND ComboOf(HWND focus)
{
    if (!focus)
        return nullptr;
    if (ClassOf(focus) == "ComboBox")
        return focus;
    HWND parent = GetParent(focus);
    return parent && ClassOf(parent) == "ComboBox" ? parent : nullptr;
}

// A left click at the centre of a control.
inline void ClickControl(HWND control)
{
    RECT rect = {};
    GetClientRect(control, &rect);
    ClickAt(control, rect.right / 2, rect.bottom / 2);
}

// F4 drops the combo box's list, Escape closes it again, each once the one before has acted.
inline void DropAndClose(HWND combo)
{
    CAPTURE(Describe(combo));
    TypeKeys({VK_F4});
    const bool dropped = PumpUntil([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 3000);
    CHECK(dropped);
    if (!dropped)
        return;  // an Escape now would close the sheet
    TypeKeys({VK_ESCAPE});
    CHECK(PumpUntil([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 3000));
}

// Tab typed round the whole sheet: every control of the current page, the sheet's buttons and
// its tabs, from the first control of the page that Tab reaches until the focus is back there.
// Each drop-down list reached is dropped and closed. 適用 stays off all the way; the first
// control after which it came on is named. Gives how many controls the focus visited.
inline int WalkPage(HWND sheet)
{
    HWND page = CurrentPageWindow(sheet);
    CAPTURE(CurrentPage(sheet));
    HWND start = nullptr;
    HWND focus = EditorFocus(sheet);
    int visited = 0;
    for (; visited < 400; ++visited) {
        HWND from = focus;
        CAPTURE(Describe(from));
        TypeKeys({VK_TAB});
        PumpUntil([&] { return EditorFocus(sheet) && EditorFocus(sheet) != from; }, 3000);
        focus = EditorFocus(sheet);
        CAPTURE(Describe(focus));
        REQUIRE((focus && focus != from));
        if (focus == start)
            break;
        if (!start && IsChild(page, focus))
            start = focus;
        if (HWND combo = ComboOf(focus))
            DropAndClose(combo);
        CHECK_FALSE(ApplyOffered(sheet));
        if (ApplyOffered(sheet))
            break;
    }
    CAPTURE(Describe(start));
    CHECK(start);
    CHECK(focus == start);
    return visited;
}

// Each page of the sheet in turn (Ctrl+Tab to the next one), walked with Tab from where the focus
// is after the page came.
inline void WalkEveryPage(HWND sheet, int pages)
{
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            TypeKeys({VK_CONTROL, VK_TAB});
            REQUIRE(PumpUntil([&] { return CurrentPage(sheet) == page; }, 5000));
        }
        CHECK(WalkPage(sheet) > 3);
        if (ApplyOffered(sheet))
            return;
    }
}

// A real edit offers 適用; 適用 clicked applies it and turns itself off; the focus is back on the
// control that had it and Tab moves it on.
template <typename Edit>
void EditApplyAndTab(HWND sheet, HWND control, Edit edit)
{
    CAPTURE(Describe(control));
    edit();
    REQUIRE(PumpUntil([&] { return ApplyOffered(sheet); }, 5000));
    REQUIRE(EditorFocus(sheet) == control);
    ClickControl(GetDlgItem(sheet, kApplyButton));
    REQUIRE(PumpUntil([&] { return !ApplyOffered(sheet); }, 10000));
    CHECK(PumpUntil([&] { return EditorFocus(sheet) == control; }, 3000));
    TypeKeys({VK_TAB});
    CHECK(PumpUntil([&] { return EditorFocus(sheet) && EditorFocus(sheet) != control; }, 3000));
}

} // namespace sheet_walk
