// The value edit on a real EDIT and up-down under Wine: typing, leaving, spinning and storing
// over each value type, the character filter, enabling and the subclassing.
#include "common/ValueEdit.h"

#include "common/WndManager.h"
#include "tests/support/DialogHarness.h"

#include <commctrl.h>
#include <doctest/doctest.h>

#include <string>

namespace {
enum : WORD { kDialog = 310, kEdit = 1101, kSpin = 1102, kOtherEdit = 1103 };

// One value edit over T at 1101 with its spin 1102, bound to m_Value.
template <typename T>
struct ValuePage {
    // The page's callback reads m_vEdits, which is filled only in the constructor body, so a
    // dialog may be opened only once the page is fully built. The callback holds this, so the page
    // must also stay where it is.
    explicit ValuePage(T minimum, T maximum, T step, T initial, WORD spinId = kSpin)
        : m_Value(initial), m_Page(kDialog, &m_Manager, [this](DLG_CLASS& d) { d.AddCtrls(m_vEdits); })
    {
        m_vEdits.Resize(1, CtrlBinding<CTRL_EDITVAL_CLASS<T>>());
        // The binding keeps the address of m_Value, which is how a store pass reaches the field. A
        // spinId of 0 binds the edit without a spin.
        m_vEdits.At(0).m_Param.Set(kEdit, &m_Value, minimum, maximum, spinId, step);
    }
    CTRL_EDITVAL_CLASS<T>& Edit() { return m_vEdits.At(0).m_Ctrl; }

    T m_Value;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<T>>> m_vEdits;
    cWndManager m_Manager;
    BindingTestPage m_Page;
};

// What a user does to one edit, and what it then shows and stores.
struct EditCase {
    const char* name;
    double minimum, maximum, step, initial;
    const char* typed;  // put in as the new text (null: nothing typed)
    int spin;           // a click on the spin (0: none)
    bool leave;         // the edit loses the focus at the end
    const char* shown;
    double stored;      // the field after the store pass
};

// Runs each case on a page and dialog of its own, so no pending text carries over. The steps have
// a fixed order: typing, then the spin click, then leaving. A case with both typing and a click
// therefore spins from the typed text.
template <typename T>
void RunCases(const EditCase* cases, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const EditCase& c = cases[i];
        CAPTURE(c.name);
        ValuePage<T> page(T(c.minimum), T(c.maximum), T(c.step), T(c.initial));
        OpenDialog open(page.m_Page);
        DialogDriver& d = open.Driver();
        if (c.typed)
            d.SetText(kEdit, c.typed);
        if (c.spin)
            d.Spin(kSpin, c.spin);
        if (c.leave)
            d.LeaveEdit(kEdit);
        CHECK(d.Text(kEdit) == c.shown);
        // The shown text may already be clamped or changed here, while the bound field must still
        // hold its initial value.
        CHECK(page.m_Value == T(c.initial));  // nothing is stored before the store pass
        d.Store();
        // Compared with a tolerance because decimal steps such as 0.1 have no exact binary form.
        // For whole-number types the tolerance is far below 1.
        CHECK(double(page.m_Value) == doctest::Approx(c.stored));
    }
}
}

TEST_CASE("int edits: clamped as typed, pending minus signs, empty texts, spin steps")
{
    // The spin cases start from what the text reads as: 7 + 5 = 12 is held at 10, an empty text
    // counts as the minimum and gives 1 + 1 = 2, and a lone minus counts as 0 and gives 0 - 1 =
    // -1. A minus in 1..119 also reads as 0, which the store lifts to 1 while the edit goes on
    // showing the minus.
    const EditCase cases[] = {
        {"a value shows as it is", 1, 119, 1, 42, nullptr, 0, false, "42", 42},
        {"a value outside the range shows clamped", 1, 119, 1, 500, nullptr, 0, false, "119", 119},
        {"0 typed into 1..119 shows 1", 1, 119, 1, 5, "0", 0, false, "1", 1},
        {"500 typed into 0..119 shows 119", 0, 119, 1, 5, "500", 0, false, "119", 119},
        {"an emptied edit stays empty and stores the minimum", 1, 119, 1, 5, "", 0, false, "", 1},
        {"leaving an empty edit shows the minimum", 1, 119, 1, 5, "", 0, true, "1", 1},
        {"a lone minus in -5..5 stays and stores 0", -5, 5, 1, 3, "-", 0, false, "-", 0},
        {"a minus and a zero stay as typed", -5, 5, 1, 3, "-0", 0, true, "-0", 0},
        {"minus three", -5, 5, 1, 3, "-3", 0, false, "-3", -3},
        {"a lone minus in 1..119 stays after leaving and stores the minimum", 1, 119, 1, 5, "-", 0, true, "-", 1},
        {"step 5 on 7 in 0..10 shows 10", 0, 10, 5, 7, nullptr, 1, false, "10", 10},
        {"a spin click ends a pending minus", -5, 5, 1, 3, "-", -1, false, "-1", -1},
        {"an emptied edit spins from the minimum", 1, 119, 1, 5, "", 1, false, "2", 2},
    };
    RunCases<int>(cases, sizeof cases / sizeof cases[0]);
}

TEST_CASE("short, char and unsigned char edits clamp to their type, then to the range")
{
    SUBCASE("short")
    {
        // Two clamps follow each other: 99999 first becomes 32767, the largest short, and then
        // 1000, the range's maximum. Without the first, the number would not fit the type at all.
        // The second case uses the whole range of short, so only the type's limit is at work.
        const EditCase cases[] = {
            {"99999 parses as 32767 before the range clamp", 0, 1000, 1, 5, "99999", 0, false, "1000", 1000},
            {"99999 in the whole range of short", -32768, 32767, 1, 5, "99999", 0, false, "32767", 32767},
        };
        RunCases<short>(cases, sizeof cases / sizeof cases[0]);
    }
    SUBCASE("char")
    {
        // 127 is the largest signed char, so a spin up must be worked out in a wider type, or 128
        // would wrap to -128. The last two cases show what an empty edit turns into when left: the
        // minimum if that is above zero, as 1 in 1..127, but 0 if the range goes below zero, as in
        // -20..20.
        const EditCase cases[] = {
            {"300 with maximum 100 shows 100", -10, 100, 1, 5, "300", 0, false, "100", 100},
            {"a lone minus stays", -10, 10, 1, 5, "-", 0, false, "-", 0},
            {"-0 stays as typed after leaving", -10, 10, 1, 5, "-0", 0, true, "-0", 0},
            {"a spin at 127 stays at 127", 1, 127, 1, 127, nullptr, 1, false, "127", 127},
            {"emptied 1..127 shows 1 when left", 1, 127, 1, 5, "", 0, true, "1", 1},
            {"emptied -20..20 shows 0 when left", -20, 20, 1, 5, "", 0, true, "0", 0},
        };
        RunCases<char>(cases, sizeof cases / sizeof cases[0]);
    }
    SUBCASE("unsigned char")
    {
        // 200 has the top bit set and would show as -56 if the byte were taken as signed. The two
        // spin cases sit at the ends of the type, where 256 would wrap to 0 and -1 to 255.
        const EditCase cases[] = {
            {"300 stores 255", 0, 255, 1, 5, "300", 0, false, "255", 255},
            {"-5 stores 0", 0, 255, 1, 5, "-5", 0, false, "0", 0},
            {"200 shows as 200", 0, 255, 1, 200, nullptr, 0, false, "200", 200},
            {"the spin stops at 255", 0, 255, 1, 255, nullptr, 1, false, "255", 255},
            {"the spin stops at 0", 0, 255, 1, 0, nullptr, -1, false, "0", 0},
        };
        RunCases<unsigned char>(cases, sizeof cases / sizeof cases[0]);
    }
}

TEST_CASE("double edits show the step's decimals and round what is typed to them")
{
    // The step sets the number of decimals, not a grid: 0.25 has two, so 1.2345 becomes 1.23,
    // which is no multiple of 0.25. Rounding leaves the typed text alone until the edit is left,
    // but the store uses the rounded value, so 1.26 still shows while 1.3 is stored. A value
    // beyond the range is rewritten at once, as 12 becomes 9.9.
    const EditCase cases[] = {
        {"step 0.1: 1.5 shows one decimal", 0, 10, 0.1, 1.5, nullptr, 0, false, "1.5", 1.5},
        {"step 0.1: 2 shows as 2.0", 0, 10, 0.1, 2, nullptr, 0, false, "2.0", 2},
        {"typed 1.26 stays while typing and stores 1.3", 0, 10, 0.1, 2, "1.26", 0, false, "1.26", 1.3},
        {"typed 1.27 shows 1.3 once left", 0, 10, 0.1, 2, "1.27", 0, true, "1.3", 1.3},
        {"a spin up from 1.5 gives 1.6", 0, 10, 0.1, 1.5, nullptr, 1, false, "1.6", 1.6},
        {"a spin at 9.9 with maximum 9.9 stays", 0, 9.9, 0.1, 9.9, nullptr, 1, false, "9.9", 9.9},
        {"step 0.25: 1.2345 typed keeps the text", 0, 10, 0.25, 1, "1.2345", 0, false, "1.2345", 1.23},
        {"step 0.25: 1.2345 shows 1.23 once left", 0, 10, 0.25, 1, "1.2345", 0, true, "1.23", 1.23},
        {"step 1 shows whole numbers", 0, 10, 1, 3, nullptr, 0, false, "3", 3},
        {"typed beyond the range shows the maximum at once", 0, 9.9, 0.1, 1, "12", 0, false, "9.9", 9.9},
        {"emptied and left shows 0.0 below a minimum of 0", 0, 10, 0.1, 1, "", 0, true, "0.0", 0},
    };
    RunCases<double>(cases, sizeof cases / sizeof cases[0]);
}

TEST_CASE("the up-down gets the range as whole numbers and never writes into the edit")
{
    ValuePage<double> page(0.5, 3.5, 0.5, 1.0);
    OpenDialog open(page.m_Page);
    HWND spin = open.Driver().Item(kSpin);
    // Both start at -1, which neither check below accepts, so a message that goes unanswered
    // cannot pass.
    int low = -1, high = -1;
    SendMessageA(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    // The fraction is cut off towards zero: 0.5 gives 0 and 3.5 gives 3. Below, -2.5 gives -2,
    // where rounding down would give -3.
    CHECK(low == 0);
    CHECK(high == 3);
    // With UDS_SETBUDDYINT the up-down would write its own whole number into the edit, and a value
    // such as 1.5 would lose its decimals.
    CHECK((GetWindowLongA(spin, GWL_STYLE) & UDS_SETBUDDYINT) == 0);
    // ES_NUMBER lets only digits be typed, so it would keep out the '-' and '.' that the edit
    // needs.
    CHECK((GetWindowLongA(open.Driver().Item(kEdit), GWL_STYLE) & ES_NUMBER) == 0);

    page.Edit().SetRange(-2.5, 10.0);
    SendMessageA(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    CHECK(low == -2);
    CHECK(high == 10);
    CHECK(page.Edit().m_Spin.m_bMinNegative == 1);
}

TEST_CASE("typed characters other than digits, '-' and '.' never reach the edit")
{
    ValuePage<int> page(-100, 100, 1, 0);
    OpenDialog open(page.m_Page);
    DialogDriver& d = open.Driver();
    // Emptied first, because the page opens showing its initial 0. An empty text stays empty, so
    // the checks below see only what is typed.
    d.SetText(kEdit, "");
    d.TypeChars(kEdit, "1a2b");
    CHECK(d.Text(kEdit) == "12");
    d.TypeChars(kEdit, "+x");
    CHECK(d.Text(kEdit) == "12");
    d.Screenshot("value-edit-typed");
}

TEST_CASE("typing keeps the caret where the user left it")
{
    // The maximum is high enough that 12934 stays in range. A clamp would rewrite the text and
    // hide what this test is about.
    ValuePage<int> page(0, 100000, 1, 0);
    OpenDialog open(page.m_Page);
    DialogDriver& d = open.Driver();
    HWND edit = d.Item(kEdit);
    d.SetText(kEdit, "1234");
    // Puts the caret between 2 and 3. Setting an edit's text moves its caret to the start, so a
    // control that rewrites the text on each change has to put the caret back. After the 9 goes in
    // at position 2, it belongs at 3.
    SendMessageA(edit, EM_SETSEL, 2, 2);
    d.TypeChars(kEdit, "9");
    CHECK(d.Text(kEdit) == "12934");
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    CHECK(start == 3);
    CHECK(end == 3);
}

TEST_CASE("a pending minus gives way when another record's value is shown")
{
    ValuePage<int> page(1, 119, 1, 50);
    OpenDialog open(page.m_Page);
    DialogDriver& d = open.Driver();
    // The minus reads as 0, which the range 1..119 lifts to 1, so the store below writes 1 while
    // the edit still shows the minus.
    d.SetText(kEdit, "-");
    d.Store();
    CHECK(page.m_Value == 1);
    // The page shows back what it stored: the typing stays.
    page.m_Page.DataToCtrlAll();
    CHECK(d.Text(kEdit) == "-");
    // Another record is loaded: its value replaces the pending text, and a store keeps it.
    page.m_Value = 80;
    // The field now holds 80 and no longer the 1 that was stored, so the value must win over the
    // pending minus. If the minus stayed, the next store would overwrite the new record with 1.
    page.m_Page.DataToCtrlAll();
    CHECK(d.Text(kEdit) == "80");
    d.Store();
    CHECK(page.m_Value == 80);
}

TEST_CASE("enabling a value edit enables its spin; an edit without a spin ignores spin clicks")
{
    ValuePage<int> page(0, 10, 1, 5);
    OpenDialog open(page.m_Page);
    DialogDriver& d = open.Driver();
    // Only the edit's id is given, and the spin follows through its binding.
    EnableCtrl(page.m_vEdits, kEdit, 0);
    CHECK_FALSE(d.Enabled(kEdit));
    CHECK_FALSE(d.Enabled(kSpin));
    EnableCtrl(page.m_vEdits, kEdit, 1);
    CHECK(d.Enabled(kEdit));
    CHECK(d.Enabled(kSpin));

    // The dialog still has the spin, but spin id 0 leaves it unbound, so the click must not change
    // the 5.
    ValuePage<int> bare(0, 10, 1, 5, 0);
    OpenDialog second(bare.m_Page);
    second.Driver().Spin(kSpin, 1);
    CHECK(second.Driver().Text(kEdit) == "5");
}

TEST_CASE("the edit is subclassed once, and again after its window was destroyed")
{
    ValuePage<int> page(0, 10, 1, 5);
    {
        OpenDialog open(page.m_Page);
        HWND edit = open.Driver().Item(kEdit);
        CTRL_EDITVAL_CLASS<int>& control = page.Edit();
        WNDPROC installed = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC));
        WNDPROC saved = control.m_lpOldProc;
        CHECK(GetPropA(edit, "CTRL_EDITVAL_CLASS") == &control);
        // A second Attach on the same window must change nothing. If it subclassed again, it would
        // save the control's own procedure as the old one, and passing a message on would call
        // itself without end.
        control.Attach(&page.m_Page, page.m_vEdits.At(0).m_Param);
        CHECK(GetWindowLongPtrA(edit, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(installed));
        CHECK(reinterpret_cast<void*>(control.m_lpOldProc) == reinterpret_cast<void*>(saved));
    }
    // The dialog closed with the block above, and the saved procedure is cleared with its window.
    // That lets the next opening subclass the new window, which the dropped z below proves.
    CHECK(reinterpret_cast<void*>(page.Edit().m_lpOldProc) == nullptr);
    OpenDialog again(page.m_Page);
    again.Driver().SetText(kEdit, "");
    again.Driver().TypeChars(kEdit, "7z");
    CHECK(again.Driver().Text(kEdit) == "7");
}
