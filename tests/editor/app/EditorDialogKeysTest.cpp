// editor.exe run as a program on a copy of the shipped project: Enter and Escape typed on the
// keyboard in the palettes and command dialogs of a character's behaviour page. Enter presses the
// palette button that has the focus from the palette's opening, the message text box keeps Enter
// and Ctrl+Enter as line breaks, a dropped-down list keeps Enter and Escape to close itself, and in
// a plain control Enter still presses OK and Escape still cancels.
#include "editor/app/EntryEditState.h"
#include "records/CommandNames.h"
#include "records/CondNames.h"

#include "tests/editor/app/EditorProgram.h"

#include <doctest/doctest.h>

#include <windows.h>
#include <prsht.h>

#include <cctype>
#include <string>
#include <vector>

using namespace editor_program;

namespace dialog_keys {

constexpr WPARAM kProjectOptionsCommand = 40062;
constexpr WORD kDefaultCharaButton = 1431;
// The behaviour page's basic-condition list and command list, each with its button 挿入.
constexpr WORD kCondList = 1086;
constexpr WORD kInsertCondButton = 1083;
constexpr WORD kCommandList = 1095;
constexpr WORD kInsertCommandButton = 1068;
// The command palette's buttons of the kinds メッセージ and ステータスの操作.
constexpr WORD kMessageKindButton = 1267 + CMD_MESSAGE - 1;
constexpr WORD kStatusKindButton = 1267 + CMD_STATUS - 1;
constexpr WORD kOkButton = 1000;
constexpr WORD kMessageText = 1002;
constexpr WORD kOperatorCombo = 1174;
constexpr WORD kConstantEdit = 1403;
// How long a dialog that a key must not close is watched after the key.
constexpr DWORD kStaysOpenMs = 1000;

// Letters and digits typed one key at a time (lower case: no Shift).
void TypeText(const std::string& text)
{
    for (char c : text)
        TypeKeys({WORD(std::toupper(static_cast<unsigned char>(c)))});
}

std::string ControlText(HWND control)
{
    char text[512] = "";
    SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// The rows of a list box of the editor (asked in UTF-16: the narrow text does not cross the
// process boundary whole), in the code page of the editor's text.
std::vector<std::string> ListRows(HWND list)
{
    std::vector<std::string> rows;
    const int count = int(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring wide(std::size_t(SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0)) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&wide[0]));
        char row[1024] = "";
        WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, row, sizeof row, nullptr, nullptr);
        rows.push_back(row);
    }
    return rows;
}

bool RowZeroHolds(HWND list, const std::string& part)
{
    const std::vector<std::string> rows = ListRows(list);
    return !rows.empty() && rows[0].find(part) != std::string::npos;
}

bool Dropped(HWND combo) { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }

// A click in the middle of a control.
void ClickMiddle(HWND control)
{
    RECT rect = {};
    GetClientRect(control, &rect);
    ClickAt(control, rect.right / 2, rect.bottom / 2);
}

// The number box clicked and its text replaced by typing.
void TypeNumber(HWND edit, const std::string& number)
{
    ClickMiddle(edit);
    TypeKeys({VK_END});
    TypeKeys({VK_SHIFT, VK_HOME});
    TypeText(number);
    REQUIRE(PumpUntil([&] { return ControlText(edit) == number; }));
}

// The dialog shows for a while longer: the key typed into it did not end it.
bool StaysOpen(HWND dialog)
{
    return !PumpUntil([&] { return !IsWindowVisible(dialog); }, kStaysOpenMs);
}

// The editor on the shipped stage with the project's default character in its sheet (ツール →
// プロジェクトオプション, button キャラ), the sheet on its behaviour page.
struct BehaviourPage {
    BehaviourPage()
    {
        const EditorProcess& editor = *run.editor;
        PostMessageA(run.stageWindow, WM_COMMAND, kProjectOptionsCommand, 0);
        HWND options = WindowInFront(editor, "プロジェクトオプション");
        REQUIRE(options);
        HWND optionsPage = FindWindowExA(options, nullptr, "#32770", nullptr);
        REQUIRE(optionsPage);
        PostMessageA(GetDlgItem(optionsPage, kDefaultCharaButton), BM_CLICK, 0, 0);
        sheet = WindowInFront(editor, "キャラデータ");
        REQUIRE(sheet);
        PostMessageA(sheet, PSM_SETCURSEL, kCharaPageBehaviour, 0);
        REQUIRE(PumpUntil([&] { return (commands = ShownList(kCommandList)) != nullptr; }));
    }

    // The first row of one of the page's lists made current with a click, then the list's button
    // 挿入: the palette of that title, in front.
    HWND OpenPalette(WORD listId, WORD insertButton, const char* title)
    {
        HWND list = ShownList(listId);
        REQUIRE(list);
        const int rowDots = int(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
        ClickAt(list, 20, rowDots / 2);
        REQUIRE(PumpUntil([&] { return SendMessageA(list, LB_GETSEL, 0, 0) > 0; }));
        PostMessageA(GetDlgItem(GetParent(list), insertButton), BM_CLICK, 0, 0);
        HWND palette = WindowInFront(*run.editor, title);
        REQUIRE(palette);
        return palette;
    }

    // The command palette opened on the first row, then its button of a kind: the kind's dialog,
    // in front.
    HWND InsertCommand(WORD kindButton, const char* title)
    {
        HWND palette = OpenPalette(kCommandList, kInsertCommandButton, "コマンド");
        PostMessageA(GetDlgItem(palette, kindButton), BM_CLICK, 0, 0);
        HWND dialog = WindowInFront(*run.editor, title);
        REQUIRE(dialog);
        return dialog;
    }

    HWND ShownList(WORD listId) const
    {
        for (HWND page = FindWindowExA(sheet, nullptr, "#32770", nullptr); page;
             page = FindWindowExA(sheet, page, "#32770", nullptr)) {
            HWND list = GetDlgItem(page, listId);
            if (list && IsWindowVisible(list))
                return list;
        }
        return nullptr;
    }

    EditorOnShippedStage run;
    HWND sheet = nullptr;
    HWND commands = nullptr;
};

TEST_CASE("editor.exe on the shipped project: Enter typed at once in the condition palette and in the command palette presses the kind button that has the focus, and Escape cancels that kind's dialog")
{
    BehaviourPage page;
    const struct {
        const char* name;
        WORD list, insertButton;
        const char* palette;
        const char* firstKindDialog;
    } cases[] = {
        {"基本条件 → 挿入", kCondList, kInsertCondButton, "条件", CondKindNames[COND_COMMON_VAR]},
        {"コマンド → 挿入", kCommandList, kInsertCommandButton, "コマンド", CommandKindNames[1].name},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        HWND list = page.ShownList(c.list);
        REQUIRE(list);
        const std::vector<std::string> rows = ListRows(list);
        HWND palette = page.OpenPalette(c.list, c.insertButton, c.palette);
        // The focus starts on the first kind's button; Enter presses it at once.
        TypeKeys({VK_RETURN});
        HWND dialog = WindowInFront(*page.run.editor, c.firstKindDialog);
        REQUIRE(dialog);
        // Cancelled, the kind's dialog ends the palette and the inserted row goes again.
        TypeKeys({VK_ESCAPE});
        REQUIRE(PumpUntil([&] { return !IsWindow(dialog) && !IsWindow(palette); }));
        CHECK(PumpUntil([&] { return ListRows(list) == rows; }));
    }
}

TEST_CASE("editor.exe on the shipped project: Enter and Ctrl+Enter in the message command's text box start a new line, and OK keeps both lines")
{
    BehaviourPage page;
    const struct {
        const char* key;
        bool ctrl;
        const char* first;
        const char* second;
    } cases[] = {{"Enter", false, "line1", "line2"}, {"Ctrl+Enter", true, "ctrl1", "ctrl2"}};
    for (const auto& c : cases) {
        CAPTURE(std::string(c.key));
        const std::string twoLines = std::string(c.first) + "\r\n" + c.second;
        HWND dialog = page.InsertCommand(kMessageKindButton, "メッセージ");
        HWND text = GetDlgItem(dialog, kMessageText);
        ClickMiddle(text);
        TypeText(c.first);
        if (c.ctrl)
            TypeKeys({VK_CONTROL, VK_RETURN});
        else
            TypeKeys({VK_RETURN});
        TypeText(c.second);
        PumpUntil([&] { return ControlText(text) == twoLines || !IsWindowVisible(dialog); });
        REQUIRE(IsWindowVisible(dialog));
        CHECK(ControlText(text) == twoLines);

        ClickMiddle(GetDlgItem(dialog, kOkButton));
        REQUIRE(PumpUntil([&] { return !IsWindow(dialog); }));
        CHECK(PumpUntil([&] { return RowZeroHolds(page.commands, twoLines); }));
    }
}

TEST_CASE("editor.exe on the shipped project: in the status operation dialog Escape and Enter on the dropped-down operator list close only the list; in the number box Enter is OK and Escape cancels")
{
    BehaviourPage page;
    HWND dialog = page.InsertCommand(kStatusKindButton, "ステータスの操作");
    HWND constant = GetDlgItem(dialog, kConstantEdit);
    HWND op = GetDlgItem(dialog, kOperatorCombo);
    TypeNumber(constant, "7");

    // Escape on the dropped list: the list closes. F4 then drops it again, a key that comes after
    // whatever Escape left queued: the dialog is still up with the number typed.
    ClickMiddle(op);
    REQUIRE(PumpUntil([&] { return Dropped(op); }));
    TypeKeys({VK_ESCAPE});
    REQUIRE(PumpUntil([&] { return !Dropped(op) || !IsWindowVisible(dialog); }));
    TypeKeys({VK_F4});
    PumpUntil([&] { return Dropped(op) || !IsWindowVisible(dialog); });
    REQUIRE(IsWindowVisible(dialog));
    CHECK(Dropped(op));
    CHECK(ControlText(constant) == "7");

    // Enter on the dropped list picks the row under the cursor (＋, one below ＝) and closes the list.
    TypeKeys({VK_DOWN});
    TypeKeys({VK_RETURN});
    REQUIRE(PumpUntil([&] { return !Dropped(op) || !IsWindowVisible(dialog); }));
    TypeKeys({VK_F4});
    PumpUntil([&] { return Dropped(op) || !IsWindowVisible(dialog); });
    REQUIRE(IsWindowVisible(dialog));
    CHECK(SendMessageA(op, CB_GETCURSEL, 0, 0) == 1);
    TypeKeys({VK_ESCAPE});
    REQUIRE(PumpUntil([&] { return !Dropped(op); }));
    CHECK(StaysOpen(dialog));

    // Enter in the number box is OK: the command is stored with the pick and the number.
    TypeNumber(constant, "7");
    TypeKeys({VK_RETURN});
    REQUIRE(PumpUntil([&] { return !IsWindow(dialog); }));
    const std::string stored = std::string(CalcOpNames[1]) + " 7";
    CHECK(PumpUntil([&] { return RowZeroHolds(page.commands, stored); }));
    const std::vector<std::string> rows = ListRows(page.commands);

    // Escape in the number box cancels: no command is added.
    dialog = page.InsertCommand(kStatusKindButton, "ステータスの操作");
    TypeNumber(GetDlgItem(dialog, kConstantEdit), "9");
    TypeKeys({VK_ESCAPE});
    REQUIRE(PumpUntil([&] { return !IsWindow(dialog); }));
    CHECK(PumpUntil([&] { return ListRows(page.commands) == rows; }));
}

} // namespace dialog_keys
