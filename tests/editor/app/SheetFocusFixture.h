// editor.exe on a copy of the shipped project with one of its three property sheets open (the
// character sheet from the common palette, the system settings and the database from the menu
// ツール), the page keys typed from a control of a page followed by the keys a user types next,
// and what those tests read of the editor from outside: its keyboard focus, whether it still
// answers, and the values of every control of every page.
#pragma once

#include "tests/editor/app/EditorProgram.h"

#include <doctest/doctest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sheet_focus {

using namespace editor_program;

enum class SheetKind { Chara, System, Database };

inline const char* TitleOf(SheetKind kind)
{
    switch (kind) {
    case SheetKind::Chara:
        return "キャラデータ";
    case SheetKind::System:
        return "システムの設定";
    default:
        return "データベース";
    }
}

// The sheet's own button 適用.
constexpr WORD kApplyButton = 0x3021;
// How long the editor may take to answer a message before it counts as hung. A hung editor never
// answers; beside load five times the cores one step of a busy editor took over a second.
constexpr UINT kAnswerMs = 5000;

// A message to a window of the editor, answered within the time (0 when it was not).
inline LRESULT Ask(HWND window, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, msg, wParam, lParam, SMTO_BLOCK, kAnswerMs, &result) ? LRESULT(result) : 0;
}

// A value read from a control of the editor: the editor must answer within the time, since a read
// it did not answer would be taken for an empty value.
inline LRESULT Read(HWND window, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    DWORD_PTR result = 0;
    const bool answered = SendMessageTimeoutA(window, msg, wParam, lParam, SMTO_BLOCK, kAnswerMs, &result) != 0;
    REQUIRE_MESSAGE(answered, "the editor did not answer a read of a control within " << kAnswerMs << " ms: it hangs");
    return LRESULT(result);
}

// The editor answers within the time: its thread is back in its message loop, not stuck.
inline bool Answers(HWND sheet)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(sheet, WM_NULL, 0, 0, SMTO_BLOCK, kAnswerMs, &result) != 0;
}

inline HWND TabStrip(HWND sheet) { return reinterpret_cast<HWND>(Ask(sheet, PSM_GETTABCONTROL)); }
inline int PageCount(HWND sheet) { return int(Ask(TabStrip(sheet), TCM_GETITEMCOUNT)); }
inline int CurrentPage(HWND sheet) { return TabStrip(sheet) ? int(Ask(TabStrip(sheet), TCM_GETCURSEL)) : -1; }
inline HWND CurrentPageWindow(HWND sheet) { return reinterpret_cast<HWND>(Ask(sheet, PSM_GETCURRENTPAGEHWND)); }

// The sheet's pages, each made once by showing it, the last first (the common controls make a page
// when it is first shown); the first page is shown after. The editor may be slow to answer on a
// loaded machine: each page is waited for, for the program wait at most.
inline std::vector<HWND> MakePages(HWND sheet)
{
    int count = 0;
    REQUIRE(PumpUntil([&] { return (count = PageCount(sheet)) > 0; }));
    std::vector<HWND> pages(size_t(count), nullptr);
    for (int page = count - 1; page >= 0; --page) {
        CAPTURE(page);
        Ask(sheet, PSM_SETCURSEL, WPARAM(page));
        REQUIRE(PumpUntil([&] { return CurrentPage(sheet) == page; }));
        pages[size_t(page)] = CurrentPageWindow(sheet);
        REQUIRE(pages[size_t(page)]);
    }
    return pages;
}

// The window with the keyboard focus in the editor's thread that runs the sheet.
inline HWND EditorFocus(HWND sheet)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(sheet, nullptr), &info) ? info.hwndFocus : nullptr;
}

inline bool ApplyOffered(HWND sheet)
{
    HWND apply = GetDlgItem(sheet, kApplyButton);
    return apply && IsWindowEnabled(apply) != 0;
}

inline std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

inline std::string TextOf(HWND window)
{
    char text[512] = "";
    if (window)
        Read(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// A window and every parent of it below the sheet are visible: the sheet shows it.
inline bool ShownIn(HWND sheet, HWND window)
{
    for (; window && window != sheet; window = GetParent(window))
        if (!(GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE))
            return false;
    return window && window == sheet;
}

// What a control shows that a key can change: its text, its check, its caret row or its chosen
// item, by its class; nothing for a label, a frame or a spin (its buddy box has the value).
inline std::string ValueOf(HWND control)
{
    const std::string name = ClassOf(control);
    if (name == "Static" || name == "msctls_updown32")
        return "";
    if (name == "ListBox")
        return "caret " + std::to_string(long(Read(control, LB_GETCARETINDEX)));
    if (name == "ComboBox")
        return "chosen " + std::to_string(long(Read(control, CB_GETCURSEL)));
    if (name == "Button")
        return (GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX ? ""
               : "check " + std::to_string(long(Read(control, BM_GETCHECK)));
    return TextOf(control);
}

// Every control of a page with its value, by window.
using PageValues = std::map<HWND, std::string>;

// The controls below `window` with their values, each named after the page (`where`), its class
// and its id: pages share control ids.
inline void ReadValues(HWND window, const std::string& where, PageValues& values)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::string value = ValueOf(child);
        if (!value.empty())
            values[child] = where + ClassOf(child) + " " + std::to_string(GetDlgCtrlID(child)) + ": " + value;
        ReadValues(child, where, values);
    }
}

// A key chord that changes the page, and the step it takes.
struct PageKey {
    const char* name;
    std::initializer_list<WORD> keys;
    int step;
};

inline const PageKey kPageKeys[] = {
    {"Ctrl+Tab", {VK_CONTROL, VK_TAB}, 1},
    {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT, VK_TAB}, -1},
    {"Ctrl+PageDown", {VK_CONTROL, VK_NEXT}, 1},
    {"Ctrl+PageUp", {VK_CONTROL, VK_PRIOR}, -1},
};

// A control the focus starts on: its page and id (0: the tab strip).
struct StartControl {
    const char* name;
    int page;
    WORD id;
};

// editor.exe on the shipped project with the sheet of that kind open and in front, each of its
// pages made once (the common controls make a page when it is first shown).
struct EditorWithSheet {
    explicit EditorWithSheet(SheetKind kind) : entryLabel(kind == SheetKind::Chara ? kCharaEntryLabel : 0)
    {
        constexpr int kPaletteCellDots = 32;
        constexpr WORD kPaletteViewId = 1006;
        if (kind == SheetKind::Chara) {
            HWND palette = run.CommonCharaPaletteInFront();
            REQUIRE(palette);
            // Entry 1 (the hero) opened with a right click, as the palette's right-click mode does.
            RightClickAt(GetDlgItem(palette, kPaletteViewId), kPaletteCellDots * 3 / 2, kPaletteCellDots / 2);
            sheet = WindowInFront(*run.editor, TitleOf(kind));
        } else {
            sheet = run.OpenToolsItem(WORD(kind == SheetKind::System ? 'Y' : 'D'), TitleOf(kind));
        }
        REQUIRE(sheet);
        pages = MakePages(sheet);
        REQUIRE(Answers(sheet));
        values = Values();
    }

    PageValues Values() const
    {
        PageValues read;
        for (size_t page = 0; page < pages.size(); ++page)
            ReadValues(pages[page], "page " + std::to_string(page) + " ", read);
        return read;
    }

    // Keys typed, then a pause for the editor to take them; the editor must still answer.
    void Type(std::initializer_list<WORD> keys)
    {
        TypeKeys(keys);
        Sleep(60);
        REQUIRE_MESSAGE(Answers(sheet), "the editor did not answer within " << kAnswerMs << " ms: it hangs");
    }

    // The page of `start` chosen as the program chooses one (PSM_SETCURSEL), which leaves the
    // focus on a shown control, then the focus put on `start`; gives the control.
    HWND FocusOn(const StartControl& start)
    {
        Ask(sheet, PSM_SETCURSEL, WPARAM(start.page));
        REQUIRE(CurrentPage(sheet) == start.page);
        CHECK(ShownIn(sheet, EditorFocus(sheet)));
        HWND control = start.id ? GetDlgItem(pages[size_t(start.page)], start.id) : TabStrip(sheet);
        REQUIRE(control);
        Ask(sheet, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
        REQUIRE(EditorFocus(sheet) == control);
        return control;
    }

    // From `start`, the page key, then a letter, Space, Down and Tab: the editor answers after
    // each, the page key shows the page it leads to with the focus on that page's first tab stop
    // (on the tab strip when that had it), each key leaves the focus on a control the sheet shows,
    // no control of a page not shown changes, and 適用 changes only with a value of a shown page.
    void Check(const StartControl& start, const PageKey& key)
    {
        CAPTURE(std::string(start.name));
        CAPTURE(std::string(key.name));
        HWND control = FocusOn(start);
        const PageValues before = values;
        const std::string entryBefore = EntryShown();
        const bool applyBefore = ApplyOffered(sheet);

        Type(key.keys);
        const int count = int(pages.size());
        const int target = (start.page + key.step + count) % count;
        REQUIRE(PumpUntil([&] { return CurrentPage(sheet) == target; }, 3000));
        REQUIRE(Answers(sheet));
        HWND first = GetNextDlgTabItem(pages[size_t(target)], nullptr, FALSE);
        CHECK(EditorFocus(sheet) == (start.id ? first : control));
        std::set<HWND> shown = {pages[size_t(target)]};
        for (WORD next : {WORD('Q'), WORD(VK_SPACE), WORD(VK_DOWN), WORD(VK_TAB)}) {
            CAPTURE(next);
            Type({next});
            HWND focus = EditorFocus(sheet);
            CHECK(focus != sheet);
            CHECK(ShownIn(sheet, focus));
            shown.insert(CurrentPageWindow(sheet));
        }
        // Space on the first tab stop of a character sheet's page, a button that steps to another
        // entry, shows that entry on every page.
        if (EntryShown() != entryBefore)
            shown.insert(pages.begin(), pages.end());
        values = Values();
        const bool shownChanged = CheckHiddenUnchanged(before, shown);
        if (!shownChanged)
            CHECK(ApplyOffered(sheet) == applyBefore);
    }

    // Checks that every control of the pages not shown still shows its value of `before`; true
    // when a control of a shown page changed.
    bool CheckHiddenUnchanged(const PageValues& before, const std::set<HWND>& shown) const
    {
        bool shownChanged = false;
        for (const auto& [window, value] : before) {
            const auto found = values.find(window);
            const std::string now = found == values.end() ? "(gone)" : found->second;
            if (shown.count(PageOf(window))) {
                shownChanged |= now != value;
                continue;
            }
            CAPTURE(value);
            CHECK(now == value);
        }
        return shownChanged;
    }

    // The numbers of the entry that the pages' labels show (a page shown again catches up with the
    // entry the sheet moved to); empty for a sheet of one record.
    std::string EntryShown() const
    {
        std::string numbers;
        for (HWND page : pages)
            numbers += entryLabel ? TextOf(GetDlgItem(page, entryLabel)) + " " : "";
        return numbers;
    }

    // The page that holds a control.
    HWND PageOf(HWND control) const
    {
        while (control && GetParent(control) != sheet)
            control = GetParent(control);
        return control;
    }

    // The label "No.n" of each page of the character sheet.
    static constexpr WORD kCharaEntryLabel = 1023;

    EditorOnShippedStage run;
    const WORD entryLabel;
    HWND sheet = nullptr;
    std::vector<HWND> pages;
    // The values the sheet showed after the last keys.
    PageValues values;
};

// Every page key from every starting control of the sheet.
inline void CheckPageKeys(SheetKind kind, std::initializer_list<StartControl> starts)
{
    EditorWithSheet editor(kind);
    for (const StartControl& start : starts)
        for (const PageKey& key : kPageKeys)
            editor.Check(start, key);
}

} // namespace sheet_focus
