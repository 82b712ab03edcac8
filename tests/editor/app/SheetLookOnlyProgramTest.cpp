// editor.exe run as a program on a copy of the shipped project, its three property sheets worked
// as a user works them: every button that only plays or shows something, every dialog a button or
// a double click opens and Escape closes again, and a double click on a record list that opens
// nothing leave 適用 off; one real edit on the same page then turns it on, and 適用 applies it.
#include "tests/editor/app/SheetFocusFixture.h"

#include "editor/app/SysSettingsPages.h"
#include "editor/palettes/AnimePage.h"
#include "editor/palettes/AnimeSetPage.h"
#include "editor/palettes/DatabasePage.h"
#include "editor/palettes/DatabaseWindow.h"
#include "editor/palettes/EffectPage.h"
#include "editor/palettes/GraphicMarkHandlers.h"
#include "editor/palettes/SoundPage.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace sheet_look_only {

using namespace sheet_focus;

// How a control is worked: a button pressed with Space once it has the keyboard focus (as Tab
// gives it); the same and the window it opens closed with Escape; a list's first row
// double-clicked; the same and the window that opens closed.
enum class Press { Space, SpaceAndEscape, DoubleClick, DoubleClickAndEscape };

struct LookOnly {
    const char* name;
    WORD id;
    Press press;
};

// The look-only presses of one page, then the edit box that takes the page's real edit.
struct PageCases {
    int page;
    std::vector<LookOnly> presses;
    WORD editBox;
};

// A sheet of the editor with each of its pages made once (a page is made when first shown).
struct SheetRun {
    SheetRun() = default;
    template <typename Prepare>
    explicit SheetRun(Prepare prepare) : run(prepare)
    {
    }

    EditorOnShippedStage run;
    HWND sheet = nullptr;
    std::vector<HWND> pages;

    void TakePages()
    {
        REQUIRE(sheet);
        pages = MakePages(sheet);
        REQUIRE(Answers(sheet));
        REQUIRE_FALSE(ApplyOffered(sheet));
    }
};

// The character sheet of the common palette's entry 2, a computer character, opened with a right
// click as the palette's right-click mode does.
void OpenCharaSheet(SheetRun& s)
{
    constexpr int kPaletteCellDots = 32;
    constexpr WORD kPaletteViewId = 1006;
    HWND palette = s.run.CommonCharaPaletteInFront();
    REQUIRE(palette);
    RightClickAt(GetDlgItem(palette, kPaletteViewId), kPaletteCellDots * 5 / 2, kPaletteCellDots / 2);
    s.sheet = WindowInFront(*s.run.editor, TitleOf(SheetKind::Chara));
    s.TakePages();
}

void OpenToolsSheet(SheetRun& s, SheetKind kind)
{
    s.sheet = s.run.OpenToolsItem(WORD(kind == SheetKind::System ? 'Y' : 'D'), TitleOf(kind));
    s.TakePages();
}

// A click of the left button at the centre of a control.
void ClickCentre(HWND control)
{
    RECT rect = {};
    GetClientRect(control, &rect);
    ClickAt(control, rect.right / 2, rect.bottom / 2);
}

// Two clicks within the double-click time on the first row of a list box.
void DoubleClickFirstRow(HWND list)
{
    RECT row = {};
    REQUIRE(SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)) != LB_ERR);
    MouseTo(list, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
    INPUT clicks[4] = {};
    for (int i = 0; i < 4; ++i) {
        clicks[i].type = INPUT_MOUSE;
        clicks[i].mi.dwFlags = i % 2 ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
    }
    SendInput(4, clicks, sizeof(INPUT));
}

// The keyboard focus put on a control of the sheet, as Tab puts it there.
void FocusControl(HWND sheet, HWND control)
{
    Ask(sheet, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    REQUIRE(EditorFocus(sheet) == control);
}

// The press has reached the editor's page and its command has ended: the control has the focus,
// a button is up again, and the editor has answered twice since.
void WaitPressHandled(HWND sheet, HWND control)
{
    CHECK(PumpUntil([&] { return EditorFocus(sheet) == control; }, 5000));
    if (ClassOf(control) == "Button")
        CHECK(PumpUntil([&] { return !(Ask(control, BM_GETSTATE) & BST_PUSHED); }, 5000));
    for (int i = 0; i < 2; ++i) {
        Sleep(150);
        REQUIRE(Answers(sheet));
    }
}

// The window the press opened comes in front of the sheet; Escape closes it and gives the sheet
// back.
void EscapeOpenedWindow(const SheetRun& s)
{
    HWND opened = nullptr;
    REQUIRE(PumpUntil([&] {
        opened = EditorWindowInFront(*s.run.editor);
        return opened && opened != s.sheet;
    }));
    CAPTURE(TextOf(opened));
    TypeKeys({VK_ESCAPE});
    REQUIRE(PumpUntil([&] { return EditorWindowInFront(*s.run.editor) == s.sheet; }));
    REQUIRE(Answers(s.sheet));
}

// What the editor shows of the sheet and its 適用 at one moment, as a line: whether 適用 is enabled
// and its button state, whether the sheet is enabled, in front and active, the windows with the
// focus and the mouse capture, the thread's flags, and the window under the mouse pointer.
std::string ApplyState(const SheetRun& s, HWND apply)
{
    const GUITHREADINFO thread = GuiThreadOf(s.sheet);
    POINT cursor = {};
    GetCursorPos(&cursor);
    HWND under = WindowFromPoint(cursor);
    char line[320];
    snprintf(line, sizeof line,
             "apply %s state %lx; sheet %s%s%s; focus %s, capture %s, flags %lx; pointer at (%ld, %ld) over %s",
             IsWindowEnabled(apply) ? "on" : "off", long(Ask(apply, BM_GETSTATE)),
             IsWindowEnabled(s.sheet) ? "enabled" : "disabled", GetForegroundWindow() == s.sheet ? ", in front" : "",
             thread.hwndActive == s.sheet ? ", active" : "",
             thread.hwndFocus == apply ? "適用" : thread.hwndFocus ? ClassOf(thread.hwndFocus).c_str() : "none",
             thread.hwndCapture == apply ? "適用" : thread.hwndCapture ? ClassOf(thread.hwndCapture).c_str() : "none",
             long(thread.flags), cursor.x, cursor.y,
             under == apply ? "適用" : under ? (ClassOf(under) + " " + TextOf(under)).c_str() : "nothing");
    return line;
}

// 適用 clicked: it applies and turns itself off. Each change the editor shows meanwhile is kept
// for the message of a failure.
void ApplyAndWait(const SheetRun& s)
{
    HWND apply = GetDlgItem(s.sheet, kApplyButton);
    std::string last = ApplyState(s, apply);
    std::string trace = "before the click: " + last;
    const ULONGLONG start = GetTickCount64();
    ClickCentre(apply);
    const bool applied = PumpUntil(
        [&] {
            const std::string now = ApplyState(s, apply);
            if (now != last)
                trace += "; after " + std::to_string(GetTickCount64() - start) + " ms: " + now;
            last = now;
            return !ApplyOffered(s.sheet);
        },
        10000);
    CHECK_MESSAGE(applied, trace);
}

void PressLookOnly(const SheetRun& s, HWND page, const LookOnly& press)
{
    CAPTURE(std::string(press.name));
    HWND control = GetDlgItem(page, press.id);
    REQUIRE(control);
    REQUIRE(IsWindowEnabled(control));
    REQUIRE(ShownIn(s.sheet, control));
    const bool doubleClick = press.press == Press::DoubleClick || press.press == Press::DoubleClickAndEscape;
    if (doubleClick) {
        DoubleClickFirstRow(control);
    } else {
        FocusControl(s.sheet, control);
        TypeKeys({VK_SPACE});
    }
    if (press.press == Press::SpaceAndEscape || press.press == Press::DoubleClickAndEscape)
        EscapeOpenedWindow(s);
    else
        WaitPressHandled(s.sheet, control);
    CHECK(EditorWindowInFront(*s.run.editor) == s.sheet);
    CHECK_FALSE(ApplyOffered(s.sheet));
    // A press that offered 適用 is applied, so that the next press is judged on its own.
    if (ApplyOffered(s.sheet))
        ApplyAndWait(s);
}

// A character typed at the end of the edit box offers 適用; 適用 clicked applies it and turns
// itself off again.
void EditAndApply(const SheetRun& s, HWND page, WORD id)
{
    HWND edit = GetDlgItem(page, id);
    CAPTURE(id);
    REQUIRE(edit);
    FocusControl(s.sheet, edit);
    TypeKeys({VK_END});
    TypeKeys({'1'});
    CHECK(PumpUntil([&] { return ApplyOffered(s.sheet); }, 5000));
    ApplyAndWait(s);
}

void CheckPages(SheetRun& s, const std::vector<PageCases>& cases)
{
    for (const PageCases& page : cases) {
        CAPTURE(page.page);
        Ask(s.sheet, PSM_SETCURSEL, WPARAM(page.page));
        REQUIRE(PumpUntil([&] { return CurrentPage(s.sheet) == page.page; }));
        HWND window = s.pages.at(size_t(page.page));
        for (const LookOnly& press : page.presses)
            PressLookOnly(s, window, press);
        EditAndApply(s, window, page.editBox);
    }
}

TEST_CASE("editor.exe: on the system settings' sound page 再生 and a cancelled 参照 leave 適用 off; an edit turns it on")
{
    SheetRun s;
    OpenToolsSheet(s, SheetKind::System);
    const SysSoundRow& sound = kSysSoundRows[0];
    const SysMusicRow& music = kSysMusicRows[0];
    CheckPages(s, {{2,
                    {{"再生 of a sound", sound.m_wPlay, Press::Space},
                     {"再生 of a tune", music.m_wPlay, Press::Space},
                     {"参照 cancelled", sound.m_wBrowse, Press::SpaceAndEscape}},
                    sound.m_wEdit}});
}

TEST_CASE("editor.exe: in the database, players, pickers, pattern and count dialogs cancelled and a double click on a record list leave 適用 off; an edit turns it on")
{
    SheetRun s;
    OpenToolsSheet(s, SheetKind::Database);
    const LookOnly count = {"データ数 cancelled", kPageCountButton, Press::SpaceAndEscape};
    const LookOnly picker = {"一覧 cancelled", kSamplePickButton, Press::SpaceAndEscape};
    const LookOnly browse = {"参照 cancelled", kPageBrowseButton, Press::SpaceAndEscape};
    CheckPages(s, {{kDbAnimeSetPage,
                    {count,
                     picker,
                     {"a slot's 編集 cancelled", kSlotEditButton, Press::SpaceAndEscape},
                     {"a double click on the set list", kAnimeSetListId, Press::DoubleClick}},
                    kPageNameEdit},
                   {kDbAnimePage,
                    {count,
                     picker,
                     {"パターンの編集 cancelled", kAnimePatternButton, Press::SpaceAndEscape},
                     {"a double click on the animation list", kAnimePageListId, Press::DoubleClick}},
                    kPageNameEdit},
                   {kDbEffectPage,
                    {browse,
                     {"a frame's 挿入 cancelled", kEffectFrameInsertButton, Press::SpaceAndEscape},
                     {"a double click on a frame cancelled", kEffectFrameListId, Press::DoubleClickAndEscape}},
                    kPageNameEdit},
                   {kDbSoundPage, {{"再生", kPagePlayButton, Press::Space}, browse}, kPageNameEdit},
                   {kDbBgmPage, {{"再生", kPagePlayButton, Press::Space}, browse}, kPageNameEdit}});
}

TEST_CASE("editor.exe: in the character sheet, a condition's editor cancelled and 一覧 cancelled leave 適用 off; an edit turns it on")
{
    constexpr WORD kAppearanceList = 1044;
    constexpr WORD kInsertCondition = 1041;
    constexpr WORD kEditCondition = 1042;
    SheetRun s([] { AddAppearanceConditions(2, 2); });
    OpenCharaSheet(s);
    CheckPages(s, {{0,
                    {{"a double click on a condition cancelled", kAppearanceList, Press::DoubleClickAndEscape},
                     {"編集 of the condition cancelled", kEditCondition, Press::SpaceAndEscape},
                     {"挿入 cancelled", kInsertCondition, Press::SpaceAndEscape}},
                    kPageNameEdit},
                   {1, {{"一覧 cancelled", GraphicMarkIds::kPickGraphicButton, Press::SpaceAndEscape}}, GraphicMarkIds::kGraphicEdit}});
}

} // namespace sheet_look_only
