// The edit box in a real dialog: wrapping as the user types, the line limit, Backspace joins,
// and reading texts longer than the old fixed buffer.
#include "common/Dlg.h"
#include "common/EditBox.h"
#include "tests/support/RoutedDialog.h"

#include <doctest/doctest.h>

#include <string>

namespace {
// A dialog with a single real edit box on id 1003. The parameters are kept from construction
// because the control can only be created once the dialog's window exists.
class EditDialog : public cRoutedDialog<EditDialog> {
public:
    explicit EditDialog(const CTRL_EDIT_CLASS::Param& param) : cRoutedDialog(10, 10, WORD(300), nullptr, 0, nullptr), m_param(param)
    {
    }
    void OnCreate(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnCreate(wParam, lParam);
        m_edit.Create(this, m_param);
        AddCtrl(&m_edit);
        m_bInitialized = 1;
    }

    // Carries the address of the bound string, which the fixture owns and which must outlive the
    // dialog.
    CTRL_EDIT_CLASS::Param m_param;
    CTRL_EDIT_CLASS m_edit;
};

// Serves messages for ten rounds with pauses, since input from SendInput arrives with a delay and
// one pass could miss it.
void EditBoxPump()
{
    MSG msg;
    for (int i = 0; i < 10; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    }
}

// The text is declared before the dialog, so it is built first and destroyed last; the dialog
// holds its address throughout.
struct EditBoxFixture {
    std::string text;
    EditDialog dialog;
    EditBoxFixture(const std::string& initial, int limit, int perLine, int lines, int count)
        : text(initial), dialog({1003, &text, limit, perLine, lines, count, {0, 0, 0, 0}})
    {
        dialog.Create(0, 1);
        REQUIRE(dialog.m_hWnd);
    }
    ~EditBoxFixture()
    {
        dialog.End(0);
        cHook::Unhook();
    }
    HWND Edit() { return dialog.m_edit.m_hWnd; }
    std::string Shown()
    {
        std::string shown;
        // Reads what the control shows, not the bound string, which can differ until CtrlToDataAll
        // copies the text back.
        GetDlgItemString(dialog.m_hWnd, 1003, shown, 8192);
        return shown;
    }
    DWORD Caret()
    {
        DWORD start = 0, end = 0;
        SendMessageA(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return end;
    }
    void TypeAt(DWORD at, const char* typed)
    {
        // An empty selection is the caret, so the replacement inserts there as typing would.
        SendMessageA(Edit(), EM_SETSEL, at, at);
        SendMessageA(Edit(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed));
    }
};
}

TEST_CASE("an 11th character on a full line moves to the next line and the caret follows")
{
    // Ten two-byte characters fill the line. Position 20 is its end in bytes; if the control
    // counts characters, 20 lies past the end and is cut back to it.
    EditBoxFixture f("あいうえおかきくけこ", 0, 10, 5, 1);
    f.TypeAt(20, "さ");
    CHECK(f.Shown() == "あいうえおかきくけこ\r\nさ");
    // After the moved character: byte 24, which the control may count as character 13.
    DWORD caret = f.Caret();
    bool chars = f.dialog.m_edit.CountsPositionsInChars(f.Shown());
    // In characters this is 10 + 2 for the line break + 1 = 13, in bytes 20 + 2 + 2 = 24.
    CHECK(caret == (chars ? 13u : 24u));
    f.dialog.CtrlToDataAll();
    CHECK(f.text == "あいうえおかきくけこ\r\nさ");
}

TEST_CASE("with a line limit of 1 Enter leaves the text unchanged")
{
    EditBoxFixture f("abc", 0, 20, 1, 1);
    f.TypeAt(3, "\r\n");
    CHECK(f.Shown() == "abc");
}

TEST_CASE("the text given at attachment is brought within the limits")
{
    EditBoxFixture f("abcdef", 0, 4, 3, 0);
    CHECK(f.Shown() == "abcd\r\nef");
    CHECK(f.text == "abcdef");  // the bound text changes only when read back
}

TEST_CASE("read-back limits: 2n - 1 bytes with character counting, and more than the old 5120 bytes")
{
    EditBoxFixture f("", 16, 0, 0, 1);
    // 2 * 16 - 1 = 31, enough for two-byte characters. Of the 40 characters set below, 30 come
    // back beside the terminator.
    CHECK(f.dialog.m_edit.ByteLimit() == 31);
    SetDlgItemTextA(f.dialog.m_hWnd, 1003, std::string(40, 'x').c_str());
    f.dialog.CtrlToDataAll();
    CHECK(f.text.size() == 30);  // the count includes the terminator

    EditBoxFixture big("", 0, 0, 0, 1);  // default 4096 characters: 8191 bytes
    // A limit of 0 selects the default: 2 * 4096 - 1 = 8191, so the 6000 characters below are read
    // back whole.
    CHECK(big.dialog.m_edit.ByteLimit() == 8191);
    std::string longLine(6000, 'y');
    SetDlgItemTextA(big.dialog.m_hWnd, 1003, longLine.c_str());
    big.dialog.CtrlToDataAll();
    CHECK(big.text.size() == 6000);
}

TEST_CASE("Backspace at the start of a line: undone after a full line, joins after a shorter one")
{
    struct Case {
        const char* name;
        const char* initial;
        DWORD caret;
        const char* expected;
    } cases[] = {
        {"full previous line", "abcd\r\nef", 6, "abcd\r\nef"},
        {"shorter previous line", "ab\r\nef", 4, "abef"},
    };
    // Both carets stand just behind the line break. Joining "abcd" and "ef" gives six characters,
    // more than the four of a line, so the text wraps again to what it was. "ab" and "ef" make
    // exactly four and stay joined.
    for (const Case& c : cases) {
        CAPTURE(c.name);
        EditBoxFixture f(c.initial, 0, 4, 5, 0);
        // SendInput goes to whatever has the keyboard, so the edit box needs the foreground window
        // and the focus first.
        SetForegroundWindow(f.dialog.m_hWnd);
        SetFocus(f.Edit());
        SendMessageA(f.Edit(), EM_SETSEL, c.caret, c.caret);
        EditBoxPump();
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wVk = input[1].ki.wVk = VK_BACK;
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        // Press and release are sent apart, with messages served in between, so the edit box
        // handles the press before the key goes up.
        SendInput(1, &input[0], sizeof(INPUT));
        EditBoxPump();
        SendInput(1, &input[1], sizeof(INPUT));
        EditBoxPump();
        CHECK(f.Shown() == c.expected);
    }
}
