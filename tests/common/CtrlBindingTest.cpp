// Bindings laid out and attached as a page does: finding and enabling by id (a missing id is
// logged, boxed while the capture log is on, and closes the program through its main window), attachment order and routing, copies,
// and the check box, plain, picture and edit-box bindings.
#include "common/CheckCtrl.h"
#include "common/CtrlBinding.h"
#include "common/Dlg.h"
#include "common/WndManager.h"
#include "tests/support/DialogHarness.h"
#include "base/ReportLog.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {
// Lays out vectors of CtrlBinding, fills in their parameters, and has a page attach them through
// the callback given to BindingTestPage; the tests then find the controls by id and drive them
// with messages or through DialogDriver. The page keeps the addresses of the m_Ctrl members, so
// bindings and bound variables are declared before the page and outlive it. Opening the page shows
// the variable in its control, and a change in the control reaches the variable only at Store. The
// main window and the two logs are state of the whole process, so a test that sets them also puts
// them back.
enum : WORD { kDialog = 310, kEdit = 1101, kOtherEdit = 1103, kCheck = 1120, kLabel = 1130, kPicture = 1131,
              kText = 1132, kOk = 1000 };

// A control that counts the notifications routed to it.
class CountingCtrl : public CTRL_CLASS {
public:
    // A binding carries its control's own Param type as m_Param and hands it to Attach. As a plain
    // aggregate it can be filled with a braced id, as the first test does.
    struct Param {
        WORD m_wId;
    };
    CountingCtrl() { m_nType = kCtrlValueEdit; }
    void Attach(DLG_CLASS* dialog, const Param& param) { CTRL_CLASS::Attach(dialog, param.m_wId); }
    void OnChange() override { ++m_nChanges; }
    void DataToCtrl() override { ++m_nShown; }
    int m_nChanges = 0;
    int m_nShown = 0;
};

// A main window to receive the close request of a missing control id.
struct MainWindow {
    // The class stays registered after the window is gone. A second MainWindow would fail to
    // register it again and still create its window from the first registration, so the result of
    // RegisterClassA is not looked at.
    MainWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "BindingTestMain";
        RegisterClassA(&wc);
        m_hWnd = CreateWindowExA(0, "BindingTestMain", "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        SetMainWindow(m_hWnd);
    }
    ~MainWindow()
    {
        // The registration goes first, so that no close request can be addressed to a window
        // already destroyed.
        SetMainWindow(nullptr);
        DestroyWindow(m_hWnd);
    }
    // Tells whether a WM_CLOSE was posted since the last call. The messages are removed but not
    // dispatched: DefWindowProcA would answer WM_CLOSE by destroying the window, and the later
    // checks of the same test still need it.
    bool CloseQueued()
    {
        MSG msg;
        bool queued = false;
        // The loop runs on after a WM_CLOSE is found, so that a second one cannot be left over and
        // counted for the next lookup.
        while (PeekMessageA(&msg, m_hWnd, 0, 0, PM_REMOVE))
            queued = queued || msg.message == WM_CLOSE;
        return queued;
    }
    HWND m_hWnd;
};

// Keeps the boxes with the error caption, in the order they came up, so that a box of another kind
// does not disturb the counts.
std::vector<std::string> ErrorTexts(const MessageBoxAnswerer& answerer)
{
    std::vector<std::string> texts;
    for (const AnsweredBox& box : answerer.Boxes())
        if (box.caption == "エラー")
            texts.push_back(box.text);
    return texts;
}
}

TEST_CASE("AddCtrls attaches in vector order; FindCtrl gives the first binding of an id")
{
    cCheckedVector<CtrlBinding<CountingCtrl>> bindings;
    // The vector gets its full size before the page attaches it: the page holds pointers to the
    // elements, and growing it later could move them.
    bindings.Resize(3, CtrlBinding<CountingCtrl>());
    bindings.At(0).m_Param = {kEdit};
    bindings.At(1).m_Param = {kOtherEdit};
    bindings.At(2).m_Param = {kEdit};  // the same id again
    cWndManager manager;
    BindingTestPage page(kDialog, &manager, [&](DLG_CLASS& d) { d.AddCtrls(bindings); });
    OpenDialog open(page);

    REQUIRE(page.m_vCtrls.size() == 3);
    for (int i = 0; i < 3; ++i)
        CHECK(page.m_vCtrls.At(i) == &bindings.At(i).m_Ctrl);
    // Two bindings of one id share one window, since a dialog looks its controls up by id.
    CHECK(bindings.At(2).m_Ctrl.m_hWnd == bindings.At(0).m_Ctrl.m_hWnd);
    CHECK(FindCtrl(bindings, kEdit) == &bindings.At(0).m_Ctrl);
    CHECK(FindCtrl(bindings, kOtherEdit) == &bindings.At(1).m_Ctrl);

    // Both same-id controls are shown by the dialog-wide pass; a notification reaches the first.
    CHECK(bindings.At(0).m_Ctrl.m_nShown == 1);
    CHECK(bindings.At(2).m_Ctrl.m_nShown == 1);
    // lParam is 0, so no control window comes with the notice and the id in wParam has to find the
    // binding.
    SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(kEdit, EN_UPDATE), 0);
    CHECK(bindings.At(0).m_Ctrl.m_nChanges == 1);
    CHECK(bindings.At(2).m_Ctrl.m_nChanges == 0);
}

TEST_CASE("a control id that no binding holds is logged, boxed only while the capture log is on, and closes the program")
{
    TempDir dir;
    REQUIRE(ReportLogInit("Report_Editor.txt"));
    MainWindow main;
    cWndManager manager;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<int>>> checks;
    int flag = 0;
    checks.Resize(1, CtrlBinding<CTRL_CHECK_CLASS<int>>());
    checks.At(0).m_Param.Set(kCheck, &flag);
    BindingTestPage page(kDialog, &manager, [&](DLG_CLASS& d) { d.AddCtrls(checks); });
    OpenDialog open(page);
    // Starts answering once the page is open, so the boxes counted below come from the lookups
    // alone.
    MessageBoxAnswerer answerer(IDOK);

    // With the capture log still off, the miss shows in three ways: a null result, a line in the
    // report and a close request, but no box.
    CHECK(FindCtrl(checks, 1999) == nullptr);
    CHECK(ErrorTexts(answerer).empty());
    CHECK(main.CloseQueued());
    CHECK(ReadFileText("Report_Editor.txt").find("コントロールID 【1999】 が見つかりません！") != std::string::npos);
    ECLogInit(1, "EC_Editor.txt");
    CHECK(FindCtrl(checks, 1999) == nullptr);
    // One text, not two: the first lookup of 1999 came before the capture log was on.
    CHECK(ErrorTexts(answerer) == std::vector<std::string>{"コントロールID 【1999】 が見つかりません！"});
    CHECK(main.CloseQueued());

    EnableCtrl(checks, 1998, 0);  // nothing found: nothing changes
    CHECK(open.Driver().Enabled(kCheck));
    CHECK(main.CloseQueued());
    // 0 is also what ShowCtrl gives for a control that was hidden before, so the result does not
    // tell a missing id from a hidden control.
    CHECK(ShowCtrl(checks, 1997, 0) == 0);
    CHECK(IsWindowVisible(open.Driver().Item(kCheck)));
    CHECK(main.CloseQueued());

    // A vector laid out with no bindings finds nothing.
    checks.Resize(0, CtrlBinding<CTRL_CHECK_CLASS<int>>());
    // The page does have a control kCheck, but the lookup goes through the bindings and not
    // through the dialog.
    CHECK(FindCtrl(checks, kCheck) == nullptr);
    // The four are the second lookup of 1999, then 1998, 1997 and kCheck.
    CHECK(ErrorTexts(answerer).size() == 4);
    // Both logs are switched off again; left on, a missing id in a later test would raise a box.
    ECLogInit(0, "EC_Editor.txt");
    ReportLogInit(nullptr);
}

TEST_CASE("a copied binding has the parameters but never the original's control window")
{
    cCheckedVector<CtrlBinding<CTRL_PLAIN_CLASS>> labels;
    labels.Resize(2, CtrlBinding<CTRL_PLAIN_CLASS>());
    CHECK(labels.At(0).m_Param.m_wId == 0);
    CHECK(labels.At(1).m_Ctrl.m_hWnd == nullptr);
    labels.At(0).m_Param.Set(kLabel);
    cWndManager manager;
    // Only element 0 is attached, so a window found in element 1 could have come from nowhere but
    // the assignment below.
    BindingTestPage page(kDialog, &manager, [&](DLG_CLASS& d) { d.AddCtrl(labels.At(0)); });
    OpenDialog open(page);
    REQUIRE(labels.At(0).m_Ctrl.m_hWnd);

    CtrlBinding<CTRL_PLAIN_CLASS> copy(labels.At(0));
    CHECK(copy.m_Param.m_wId == kLabel);
    CHECK(copy.m_Ctrl.m_hWnd == nullptr);
    // Assignment is checked apart from the copy constructor, as they are two functions and either
    // could let the window handle through.
    labels.At(1) = labels.At(0);
    CHECK(labels.At(1).m_Param.m_wId == kLabel);
    CHECK(labels.At(1).m_Ctrl.m_hWnd == nullptr);

    // The plain control is found, enabled, hidden and shown by id.
    EnableCtrl(labels, kLabel, 0);
    CHECK_FALSE(open.Driver().Enabled(kLabel));
    CHECK(ShowCtrl(labels, kLabel, 0) != 0);  // it was visible
    CHECK_FALSE(IsWindowVisible(labels.At(0).m_Ctrl.m_hWnd));
    CHECK(ShowCtrl(labels, kLabel, 1) == 0);  // it was hidden
    CHECK(IsWindowVisible(labels.At(0).m_Ctrl.m_hWnd));
}

TEST_CASE("DeleteDialog deletes through the virtual destructor and empties the slot")
{
    // The count lives outside the object, so it can still be read after the delete. No window is
    // created for this dialog.
    struct Probe : DLG_CLASS {
        explicit Probe(int* deleted) : DLG_CLASS(kDialog, nullptr, 0, nullptr), m_pDeleted(deleted) {}
        ~Probe() override { ++*m_pDeleted; }
        int* m_pDeleted;
    };
    int deleted = 0;
    DLG_CLASS* slot = new Probe(&deleted);
    DeleteDialog(slot);
    CHECK(deleted == 1);
    CHECK(slot == nullptr);
    // The slot is null by now, and deleting an empty slot must do nothing, so the count stays at
    // 1.
    DeleteDialog(slot);
    CHECK(deleted == 1);
}

TEST_CASE("a control's text: set, formatted within 1023 bytes, read, and set through the dialog")
{
    cWndManager manager;
    cCheckedVector<CtrlBinding<CTRL_PLAIN_CLASS>> labels;
    labels.Resize(1, CtrlBinding<CTRL_PLAIN_CLASS>());
    labels.At(0).m_Param.Set(kLabel);
    BindingTestPage page(kDialog, &manager, [&](DLG_CLASS& d) { d.AddCtrls(labels); });
    OpenDialog open(page);
    CTRL_PLAIN_CLASS& label = labels.At(0).m_Ctrl;

    label.SetText("残り");
    std::string text;
    label.GetText(text);
    CHECK(text == "残り");
    // The percent sign arrives as an argument and must come out as it is; the format string is
    // expanded once.
    label.SetTextF("%d個 %s", 12, "100%");
    CHECK(open.Driver().Text(kLabel) == "12個 100%");
    label.SetTextF("%s", std::string(3000, 'x').c_str());
    label.GetText(text);
    // 3000 bytes are cut to 1023, which with the closing zero makes 1024.
    CHECK(text.size() == 1023);
    label.SetString("名前");
    CHECK(open.Driver().Text(kLabel) == "名前");
}

TEST_CASE("check boxes show the field as it is and store the box's state")
{
    cWndManager manager;
    // 2 is BST_INDETERMINATE. The field is not reduced to on or off, so a store without any click
    // must write 2 back.
    int state = 2;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<int>>> checks;
    checks.Resize(1, CtrlBinding<CTRL_CHECK_CLASS<int>>());
    checks.At(0).m_Param.Set(kCheck, &state);
    BindingTestPage page(kDialog, &manager, [&](DLG_CLASS& d) { d.AddCtrls(checks); });
    OpenDialog open(page);
    DialogDriver& d = open.Driver();

    CHECK(d.CheckState(kCheck) == BST_INDETERMINATE);
    d.Store();
    CHECK(state == 2);

    CTRL_CHECK_CLASS<int>& box = checks.At(0).m_Ctrl;
    box.SetCheck(1);
    CHECK(box.GetCheck() == 1);
    CHECK(state == 2);  // only the store pass writes the field
    d.Store();
    CHECK(state == 1);
    d.Click(kCheck);  // an auto three-state box: checked, then indeterminate
    d.Store();
    CHECK(state == 2);
    d.Screenshot("bound-controls");
}

TEST_CASE("check boxes over char keep the byte")
{
    cWndManager manager;
    // The control is a template over the field's type, so the store writes one byte here; writing
    // an int would run over whatever lies behind the char.
    char flag = 1;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<char>>> checks;
    checks.Resize(1, CtrlBinding<CTRL_CHECK_CLASS<char>>());
    checks.At(0).m_Param.Set(kCheck, &flag);
    BindingTestPage page(kDialog, &manager, [&](DLG_CLASS& d) { d.AddCtrls(checks); });
    OpenDialog open(page);
    CHECK(open.Driver().CheckState(kCheck) == BST_CHECKED);
    checks.At(0).m_Ctrl.SetCheck(0);
    open.Driver().Store();
    CHECK(flag == 0);
}

TEST_CASE("a picture takes its client size or the given size, and a second attach replaces its surfaces")
{
    cWndManager manager;
    cCheckedVector<CtrlBinding<CTRL_PICTURE_CLASS>> pictures;
    pictures.Resize(1, CtrlBinding<CTRL_PICTURE_CLASS>());
    // A width and height of 0 ask for the control's own client size.
    pictures.At(0).m_Param.Set(kPicture, 0, 0);
    BindingTestPage page(kDialog, &manager, [&](DLG_CLASS& d) { d.AddCtrls(pictures); });
    OpenDialog open(page);
    CTRL_PICTURE_CLASS& picture = pictures.At(0).m_Ctrl;
    RECT client;
    GetClientRect(picture.m_hWnd, &client);
    CHECK(picture.m_Dib.GetWidth() == client.right);
    CHECK(picture.m_Dib.GetHeight() == client.bottom);
    HDC first = picture.m_hCtrlDC;
    REQUIRE(first);

    CTRL_PICTURE_CLASS::Param sized{};
    CHECK(picture.Attach(&page, sized.Set(kPicture, 32, 32)));
    CHECK(picture.m_Dib.GetWidth() == 32);
    CHECK(picture.m_Dib.GetHeight() == 32);
    RECT window;
    GetWindowRect(picture.m_hWnd, &window);
    // The control window itself was resized to 32 dots, not just the surface behind it.
    CHECK(window.right - window.left == 32);
    CHECK(picture.m_hCtrlDC);
}

TEST_CASE("the edit box binding: SetText resets the baseline, GetText reads within the limit")
{
    cWndManager manager;
    std::string name = "スライム";
    cCheckedVector<CtrlBinding<CTRL_EDIT_CLASS>> edits;
    edits.Resize(1, CtrlBinding<CTRL_EDIT_CLASS>());
    // The limit of 4 counts characters, not bytes: the four katakana of the start text take eight
    // bytes in Shift-JIS and still fit.
    edits.At(0).m_Param.Set(kText, &name, 4, 1);
    BindingTestPage page(kDialog, &manager, [&](DLG_CLASS& d) { d.AddCtrls(edits); });
    OpenDialog open(page);
    CTRL_EDIT_CLASS& edit = edits.At(0).m_Ctrl;
    DialogDriver& d = open.Driver();
    CHECK(d.Text(kText) == "スライム");

    HWND window = d.Item(kText);
    SendMessageA(window, EM_SETSEL, 1, 1);
    edit.SetText("");
    CHECK(d.Text(kText) == "");
    CHECK(edit.m_strPrev == "");
    edit.SetText("ドラゴンです");  // over the limit of four characters: cut to four whole ones
    CHECK(d.Text(kText) == "ドラゴン");
    std::string read;
    edit.GetText(read);
    CHECK(read == "ドラゴン");
    CHECK(name == "スライム");  // the field changes only at the store pass
    d.Store();
    CHECK(name == "ドラゴン");

    CTRL_EDIT_CLASS::Param lines{};
    // The five-argument form describes a box of several lines: 39 limits a line, 29 the number of
    // lines, and the limit on the whole text stays 0. These parameters are only inspected, never
    // attached.
    lines.Set(1002, &name, 1, 39, 29);
    CHECK(lines.m_nLimit == 0);
    CHECK(lines.m_nLineLimit == 39);
    CHECK(lines.m_nLines == 29);
    CHECK(lines.m_bCount == 1);
}
