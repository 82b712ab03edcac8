// editor.exe run as a program on a copy of the shipped project: commands that change no value
// leave 適用 off whatever sends them (the accelerator keys of a record list in the database and in
// the character sheet's behaviour page, a double click on the chosen row of the flow list, Down on
// the last choice of an open drop-down list), while a real edit on the same page turns it on.
#include "tests/editor/app/SheetFocusFixture.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace sheet_focus {

namespace {

// How long a command that would turn 適用 on is given to do it.
constexpr DWORD kQuietMs = 1500;

// The behaviour page of the character sheet, its flow and command lists and its choice 判定タイプ.
constexpr int kFlowPage = 3;
constexpr WORD kFlowList = 1082;
constexpr WORD kCommandList = 1095;
constexpr WORD kCondCombine = 1087;
// The database's first page and its list of animation sets.
constexpr WORD kAnimeSetList = 1159;

// A key chord and its name as a failure shows it.
struct Chord {
    const char* name;
    std::vector<WORD> keys;
};

// 適用 is still off once the editor has had the time to take the keys.
bool StaysQuiet(HWND sheet) { return !PumpUntil([&] { return ApplyOffered(sheet); }, kQuietMs); }

// Each chord typed on the focused control leaves 適用 off and the focus where it was.
void CheckQuietKeys(EditorWithSheet& editor, HWND control, const std::vector<Chord>& chords)
{
    for (const Chord& chord : chords) {
        CAPTURE(std::string(chord.name));
        TypeKeys(chord.keys);
        CHECK(StaysQuiet(editor.sheet));
        CHECK(EditorFocus(editor.sheet) == control);
    }
}

// A double click at the middle of the list's current row (the caret row, chosen).
void DoubleClickCurrentRow(HWND list)
{
    const int caret = int(Ask(list, LB_GETCARETINDEX));
    REQUIRE(caret >= 0);
    REQUIRE(Ask(list, LB_GETSEL, WPARAM(caret)) > 0);
    const int height = int(Ask(list, LB_GETITEMHEIGHT, 0));
    const int row = caret - int(Ask(list, LB_GETTOPINDEX));
    REQUIRE(height > 0);
    POINT point = {20, row * height + height / 2};
    ClientToScreen(list, &point);
    SetCursorPos(point.x, point.y);
    INPUT clicks[4] = {};
    for (int i = 0; i < 4; ++i) {
        clicks[i].type = INPUT_MOUSE;
        clicks[i].mi.dwFlags = i % 2 ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
    }
    SendInput(4, clicks, sizeof(INPUT));
}

// 適用 clicked and off again, the focus back on the control that had it.
void Apply(HWND sheet, HWND control)
{
    HWND button = GetDlgItem(sheet, kApplyButton);
    RECT rect = {};
    GetClientRect(button, &rect);
    ClickAt(button, rect.right / 2, rect.bottom / 2);
    REQUIRE(PumpUntil([&] { return !ApplyOffered(sheet); }, 10000));
    REQUIRE(PumpUntil([&] { return EditorFocus(sheet) == control; }, 3000));
}

} // namespace

TEST_CASE("editor.exe: in the database Space, F5, Ctrl+G and Ctrl+C on the record list leave 適用 off; a paste turns it on")
{
    EditorWithSheet editor(SheetKind::Database);
    HWND list = editor.FocusOn({"the anime set list", 0, kAnimeSetList});
    REQUIRE_FALSE(ApplyOffered(editor.sheet));
    CheckQuietKeys(editor, list,
                   {{"Space", {VK_SPACE}}, {"F5", {VK_F5}}, {"Ctrl+G", {VK_CONTROL, 'G'}}, {"Ctrl+C", {VK_CONTROL, 'C'}}});
    const LRESULT rows = Ask(list, LB_GETCOUNT);
    TypeKeys({VK_CONTROL, 'V'});
    CHECK(PumpUntil([&] { return Ask(list, LB_GETCOUNT) == rows + 1 && ApplyOffered(editor.sheet); }, 5000));
}

TEST_CASE("editor.exe: in the behaviour page Ctrl+C on the flow and command lists, a double click on the chosen flow and Down on the last choice of the open 判定タイプ leave 適用 off; a new choice turns it on")
{
    EditorWithSheet editor(SheetKind::Chara);
    HWND flows = editor.FocusOn({"the flow list", kFlowPage, kFlowList});
    REQUIRE_FALSE(ApplyOffered(editor.sheet));
    CheckQuietKeys(editor, flows, {{"Ctrl+C on the flow list", {VK_CONTROL, 'C'}}});
    HWND commands = editor.FocusOn({"the command list", kFlowPage, kCommandList});
    CheckQuietKeys(editor, commands, {{"Ctrl+C on the command list", {VK_CONTROL, 'C'}}});

    const LRESULT flowRows = Ask(flows, LB_GETCOUNT);
    DoubleClickCurrentRow(flows);
    CHECK(StaysQuiet(editor.sheet));
    CHECK(Ask(flows, LB_GETCOUNT) == flowRows);

    // The last choice made and applied, then the list dropped and Down typed on it.
    HWND combine = editor.FocusOn({"判定タイプ", kFlowPage, kCondCombine});
    const LRESULT last = Ask(combine, CB_GETCOUNT) - 1;
    REQUIRE(last > 0);
    if (Ask(combine, CB_GETCURSEL) != last) {
        TypeKeys({VK_END});
        REQUIRE(PumpUntil([&] { return Ask(combine, CB_GETCURSEL) == last && ApplyOffered(editor.sheet); }, 5000));
        Apply(editor.sheet, combine);
    }
    TypeKeys({VK_F4});
    REQUIRE(PumpUntil([&] { return Ask(combine, CB_GETDROPPEDSTATE) != 0; }, 3000));
    TypeKeys({VK_DOWN});
    CHECK(StaysQuiet(editor.sheet));
    TypeKeys({VK_ESCAPE});
    REQUIRE(PumpUntil([&] { return Ask(combine, CB_GETDROPPEDSTATE) == 0; }, 3000));
    CHECK(Ask(combine, CB_GETCURSEL) == last);
    CheckQuietKeys(editor, combine, {{"Down on the closed list's last choice", {VK_DOWN}}});

    TypeKeys({VK_HOME});
    CHECK(PumpUntil([&] { return Ask(combine, CB_GETCURSEL) == 0 && ApplyOffered(editor.sheet); }, 5000));
}

} // namespace sheet_focus
