// The step that ends a sheet page's command (DLG_CLASS::NoteCommand), driven by real controls on a
// real sheet: what each kind of control sends when the keys walk through it, when its list drops
// down and closes, when a row already chosen is clicked and when it is edited, and which of those
// notices the step takes for an edit, with the sheet's 適用 following; a list of records, which
// holds no value, with its accelerator; and the verdict of a command kept to that command when
// another command writes into the page.
#include "common/Dlg.h"
#include "common/PropSheet.h"
#include "common/WndManager.h"
#include "tests/support/KeyInput.h"
#include "tests/support/ManagerLoop.h"
#include "tests/support/RoutedDialog.h"

#include <doctest/doctest.h>

#include <commctrl.h>

#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

enum : WORD {
    kTextBox = 1101,
    kDropList = 1102,
    kDropCombo = 1103,
    kRowList = 1104,
    kCheckBox = 1105,
    kPushButton = 1106,
    kNumberBox = 1107,
    kLookButton = 1109,
    kValueList = 1110,
};
constexpr WORD kRowListAccelerator = 500;  // F5 in table 200
constexpr int kNoticePageId = 304;
constexpr int kApplyButtonId = 0x3021;

// One WM_COMMAND the page received and the step's verdict on it at that moment.
struct Notice {
    WORD id;
    WORD code;
    bool edit;
};

std::string Describe(const std::vector<Notice>& notices)
{
    std::string text;
    for (const Notice& n : notices)
        text += std::to_string(n.id) + ":" + std::to_string(n.code) + (n.edit ? " edit; " : " no edit; ");
    return text;
}

// The page of the controls: every command is recorded with IsEditCommand's verdict, then ends
// with NoteCommand as the editor's pages end theirs. Button 見る only looks: its handler says
// that it changed nothing. The list of records is declared as holding no value, with an
// accelerator table of its own; its double click and accelerator change records only when the
// page is told to (an item editor confirmed, a paste): their handler then says so.
class NoticePage : public cRoutedDialog<NoticePage> {
public:
    NoticePage(cWndManager* manager, WND_CLASS* owner = nullptr)
        : cRoutedDialog(WORD(kNoticePageId), owner, kWndKindSheetPage, manager)
    {
    }
    void OnCreate(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnCreate(wParam, lParam);
        for (const char* choice : {"一", "二", "三"}) {
            SendDlgItemMessageA(m_hWnd, kDropList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
            SendDlgItemMessageA(m_hWnd, kDropCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
            SendDlgItemMessageA(m_hWnd, kRowList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
            SendDlgItemMessageA(m_hWnd, kValueList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
        }
        SendDlgItemMessageA(m_hWnd, kDropList, CB_SETCURSEL, 0, 0);
        SendDlgItemMessageA(m_hWnd, kRowList, LB_SETCURSEL, 0, 0);
        SendDlgItemMessageA(m_hWnd, kValueList, LB_SETCURSEL, 0, 0);
        SendDlgItemMessageA(m_hWnd, 1108, UDM_SETRANGE32, 0, 99);
        SendDlgItemMessageA(m_hWnd, 1108, UDM_SETPOS32, 0, 5);
        m_RowList.Attach(this, kRowList);
        m_RowList.m_bHoldsValues = 0;
        AddCtrl(&m_RowList);
        AddAccelerator(m_RowList.m_hWnd, 200);
        m_bInitialized = 1;
    }
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnCommand(wParam, lParam);
        const WORD id = LOWORD(wParam);
        const WORD code = HIWORD(wParam);
        if (id == kLookButton && code == BN_CLICKED)
            ChangedNothing();
        const bool rowCommand = (id == kRowList && code == LBN_DBLCLK) || id == kRowListAccelerator;
        if (rowCommand && m_bRowCommandsChange)
            ChangedData();
        m_vNotices.push_back({id, code, IsEditCommand(wParam, lParam)});
        NoteCommand(wParam, lParam);
    }
    std::vector<Notice> m_vNotices;
    CTRL_PLAIN_CLASS m_RowList;
    bool m_bRowCommandsChange = false;
};

// Another dialog, whose button writes a text into a control of the page from its own command.
class WriterDialog : public cRoutedDialog<WriterDialog> {
public:
    explicit WriterDialog(HWND target) : cRoutedDialog(WORD(310), nullptr, 1, nullptr), m_hTarget(target) {}
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnCommand(wParam, lParam);
        if (LOWORD(wParam) == 1000 && HIWORD(wParam) == BN_CLICKED)
            SetWindowTextA(m_hTarget, "書いた");
    }
    // Its button pressed, as a click sends it.
    void Press()
    {
        SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(m_hWnd, 1000)));
    }
    HWND m_hTarget;
};

class NoticeSheet : public cPropSheet {
public:
    NoticeSheet(cWndManager* manager, NoticeSheet** holder) : cPropSheet(1, nullptr, manager)
    {
        m_lpRegistered = this;
        manager->AddSheet(this, reinterpret_cast<cPropSheet**>(holder));
        m_vPages.push_back(new NoticePage(manager));
    }
    ~NoticeSheet() override
    {
        Destroy();
        for (DLG_CLASS* page : m_vPages)
            delete page;
    }
};


// A left click at the centre of a control, through the system's input queue; twice for a double
// click.
void ClickControl(HWND control, int clicks = 1)
{
    RECT rect = {};
    GetWindowRect(control, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    std::vector<INPUT> inputs;
    for (int i = 0; i < clicks; ++i)
        for (DWORD flag : {DWORD(MOUSEEVENTF_LEFTDOWN), DWORD(MOUSEEVENTF_LEFTUP)}) {
            INPUT input = {};
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = flag;
            inputs.push_back(input);
        }
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The first row of a list box: a click there picks the row already chosen.
void ClickFirstRow(HWND list)
{
    RECT row = {};
    SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    ClickAt(list, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
}

// A plain window that counts the PSM_CHANGED it receives: the parent of a child dialog that is no
// sheet's page.
class CountingParent : public WND_CLASS {
public:
    CountingParent()
    {
        m_hWnd = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, 480, 300, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        s_lpOld = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Count)));
        s_nChanged = 0;
    }
    ~CountingParent() override { DestroyWindow(m_hWnd); }
    static LRESULT CALLBACK Count(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == PSM_CHANGED)
            ++s_nChanged;
        return CallWindowProcA(s_lpOld, hwnd, msg, wParam, lParam);
    }
    static inline WNDPROC s_lpOld = nullptr;
    static inline int s_nChanged = 0;
};

// The sheet of the page, up and in front, the page's notices recorded from then on.
struct NoticeSheetFixture {
    NoticeSheetFixture()
    {
        sheet = new NoticeSheet(&manager, &sheet);
        REQUIRE(sheet->Create());
        window = sheet->m_hWnd;
        page = static_cast<NoticePage*>(sheet->m_vPages.At(0));
        RunManagerLoop(manager, 5);
        SetForegroundWindow(window);
        for (int round = 0; round < 400 && GetForegroundWindow() != window; ++round)
            RunManagerLoop(manager, 1);
        REQUIRE(GetForegroundWindow() == window);
    }
    ~NoticeSheetFixture()
    {
        delete sheet;
        cHook::Unhook();
    }
    NoticeSheetFixture(const NoticeSheetFixture&) = delete;
    NoticeSheetFixture& operator=(const NoticeSheetFixture&) = delete;

    HWND Item(WORD id) const { return GetDlgItem(page->m_hWnd, id); }
    bool ApplyOffered() const { return IsWindowEnabled(GetDlgItem(window, kApplyButtonId)) != 0; }
    void FocusOn(WORD id)
    {
        SendMessageA(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
        RunManagerLoop(manager, 10);
    }
    // Runs the action and gives what the page received meanwhile, once the controls are quiet.
    std::vector<Notice> Record(const std::function<void()>& act)
    {
        page->m_vNotices.clear();
        act();
        RunManagerLoop(manager, 40);
        return page->m_vNotices;
    }
    // 適用 off again, as the sheet leaves it after it applied.
    void Unchanged() { SendMessageA(window, PSM_UNCHANGED, reinterpret_cast<WPARAM>(page->m_hWnd), 0); }

    cWndManager manager;
    NoticeSheet* sheet = nullptr;
    NoticePage* page = nullptr;
    HWND window = nullptr;
};

// An action on the page: the control that has the focus first, what the user does, whether it
// changes a value, and whether that change is the page's handler's to tell (the record list's
// commands that change records).
struct UserAction {
    const char* name;
    WORD start;
    std::function<void(NoticeSheetFixture&)> act;
    bool edits;
    bool handlerChanges = false;
};

} // namespace

TEST_CASE("of the notices real controls send, only those of a changed value mark the sheet: walking, dropping and closing, a row picked again and a button that only looks leave 適用 off")
{
    NoticeSheetFixture f;
    using Chord = std::vector<WORD>;
    auto keys = [](Chord chord) { return [chord](NoticeSheetFixture&) { TypeKeys(chord); }; };
    auto keysInTurn = [](std::vector<Chord> chords) {
        return [chords](NoticeSheetFixture& fx) {
            for (const Chord& chord : chords) {
                TypeKeys(chord);
                RunManagerLoop(fx.manager, 10);
            }
        };
    };
    const UserAction actions[] = {
        {"Shift+Tab into the text box, Tab out of it", kDropList, keysInTurn({{VK_SHIFT, VK_TAB}, {VK_TAB}}), false},
        {"Tab into the drop-down list and out of it", kTextBox, keysInTurn({{VK_TAB}, {VK_TAB}}), false},
        {"Tab into the drop-down combo box and out of it", kDropList, keysInTurn({{VK_TAB}, {VK_TAB}}), false},
        {"Tab into the list box and out of it", kDropCombo, keysInTurn({{VK_TAB}, {VK_TAB}}), false},
        {"Tab into the check box and out of it", kRowList, keysInTurn({{VK_TAB}, {VK_TAB}}), false},
        {"Tab into the push button and out of it", kCheckBox, keysInTurn({{VK_TAB}, {VK_TAB}}), false},
        {"Tab into the number box and out of it", kPushButton, keysInTurn({{VK_TAB}, {VK_TAB}}), false},
        {"F4 drops the drop-down list, Escape closes it", kDropList, keysInTurn({{VK_F4}, {VK_ESCAPE}}), false},
        {"Alt+Down drops the drop-down list, Alt+Up closes it", kDropList,
         keysInTurn({{VK_MENU, VK_DOWN}, {VK_MENU, VK_UP}}), false},
        {"a click drops the drop-down list, Escape closes it", kTextBox,
         [](NoticeSheetFixture& fx) {
             ClickControl(fx.Item(kDropList));
             RunManagerLoop(fx.manager, 20);
             TypeKeys({VK_ESCAPE});
         },
         false},
        {"F4 drops the drop-down combo box, Escape closes it", kDropCombo, keysInTurn({{VK_F4}, {VK_ESCAPE}}), false},
        {"a click on the record list's chosen row", kTextBox, [](NoticeSheetFixture& fx) { ClickFirstRow(fx.Item(kRowList)); },
         false},
        {"Down picks the record list's next row: the record shown", kRowList, keys({VK_DOWN}), false},
        {"a double click on the record list's row that opens nothing", kTextBox,
         [](NoticeSheetFixture& fx) { ClickControl(fx.Item(kRowList), 2); }, false},
        {"F5, the record list's accelerator, when its command changes nothing", kRowList, keys({VK_F5}), false},
        {"Space on the button that only looks", kLookButton, keys({VK_SPACE}), false},
        {"a letter typed into the text box", kTextBox, keys({'A'}), true},
        {"Down picks the drop-down list's next choice", kDropList, keys({VK_DOWN}), true},
        {"F4, Down and Enter choose in the dropped list", kDropList, keysInTurn({{VK_F4}, {VK_DOWN}, {VK_RETURN}}), true},
        {"a letter typed into the drop-down combo box", kDropCombo, keys({'B'}), true},
        {"a double click on the record list's row, its record edited", kTextBox,
         [](NoticeSheetFixture& fx) {
             fx.page->m_bRowCommandsChange = true;
             ClickControl(fx.Item(kRowList), 2);
         },
         true, true},
        {"F5 on the record list, its command changing records", kRowList,
         [](NoticeSheetFixture& fx) {
             fx.page->m_bRowCommandsChange = true;
             TypeKeys({VK_F5});
         },
         true, true},
        {"Down picks the value list's next row", kValueList, keys({VK_DOWN}), true},
        {"Space ticks the check box", kCheckBox, keys({VK_SPACE}), true},
        {"Space presses the push button", kPushButton, keys({VK_SPACE}), true},
        {"Up in the number box steps its spin", kNumberBox, keys({VK_UP}), true},
    };
    // Per control, the notices it sent in actions that changed no value.
    std::set<std::pair<WORD, WORD>> withoutChange;
    for (const UserAction& action : actions) {
        CAPTURE(std::string(action.name));
        f.page->m_bRowCommandsChange = false;
        f.FocusOn(action.start);
        f.Unchanged();
        REQUIRE_FALSE(f.ApplyOffered());
        const std::vector<Notice> notices = f.Record([&] { action.act(f); });
        CAPTURE(Describe(notices));
        bool anyEdit = false;
        for (const Notice& n : notices) {
            anyEdit = anyEdit || n.edit;
            if (!action.edits) {
                CHECK_FALSE(n.edit);
                withoutChange.insert({n.id, n.code});
            } else if (withoutChange.count({n.id, n.code}) && !action.handlerChanges) {
                CHECK_FALSE(n.edit);  // the same notice came when nothing changed
            }
        }
        CHECK(anyEdit == action.edits);
        CHECK(f.ApplyOffered() == action.edits);
    }
    // The walks, drops and closes did send focus and list notices: the checks above saw some.
    CHECK(withoutChange.count({kDropList, CBN_SELENDCANCEL}) == 1);
    CHECK(withoutChange.count({kTextBox, EN_KILLFOCUS}) == 1);
}

TEST_CASE("a command's verdict is its own: after 見る said it changed nothing, a write into the page from another dialog's command is an edit")
{
    NoticeSheetFixture f;
    WriterDialog writer(f.Item(kTextBox));
    writer.Create(0, SW_SHOWNOACTIVATE);
    REQUIRE(writer.m_hWnd);
    f.FocusOn(kLookButton);
    f.Unchanged();
    std::vector<Notice> notices = f.Record([] { TypeKeys({VK_SPACE}); });
    CAPTURE(Describe(notices));
    REQUIRE_FALSE(f.ApplyOffered());

    notices = f.Record([&] { writer.Press(); });
    CAPTURE(Describe(notices));
    bool written = false;
    for (const Notice& n : notices)
        if (n.id == kTextBox && n.code == EN_UPDATE) {
            written = true;
            CHECK(n.edit);
        }
    CHECK(written);
    CHECK(f.ApplyOffered());
    writer.End(0);
}

TEST_CASE("a child dialog that is no sheet's page tells its parent nothing of an edit")
{
    cWndManager manager;
    CountingParent parent;
    NoticePage page(&manager, &parent);
    page.Create(0, SW_SHOW);
    REQUIRE(page.m_hWnd);
    REQUIRE(GetParent(page.m_hWnd) == parent.m_hWnd);
    SetDlgItemTextA(page.m_hWnd, kTextBox, "書いた");
    RunManagerLoop(manager, 10);
    bool edited = false;
    for (const Notice& n : page.m_vNotices)
        edited = edited || (n.id == kTextBox && n.edit);
    CHECK(edited);
    CHECK(CountingParent::s_nChanged == 0);
    page.Destroy();
    cHook::Unhook();
}
