// The trackbar binding under Wine: the thumb and the buddy follow the field, the buddy follows
// the thumb at once, the field follows the thumb only at the store pass.
#include "editor/controls/SliderCtrl.h"

#include "common/WndManager.h"
#include "tests/support/DialogHarness.h"

#include <commctrl.h>
#include <doctest/doctest.h>

namespace {
enum : WORD { kSliderCtrlDialog = 320, kRed = 1245, kRedBuddy = 1242, kGreen = 1246, kGreenBuddy = 1243, kPercent = 1251,
              kScroll = 1260 };

// Two colour trackbars with buddies and a percentage trackbar without one.
struct SliderPage {
    SliderPage(int red, int green, int percent)
        : m_nRed(red), m_nGreen(green), m_nPercent(percent),
          m_Page(kSliderCtrlDialog, &m_Manager, [this](DLG_CLASS& d) { d.AddCtrls(m_vSliders); })
    {
        m_vSliders.Resize(3, CtrlBinding<CTRL_SLIDER_CLASS>());
        m_vSliders.At(0).m_Param.Set(kRed, &m_nRed, 0, 255, 30, 1, kRedBuddy);
        m_vSliders.At(1).m_Param.Set(kGreen, &m_nGreen, 0, 255, 30, 1, kGreenBuddy);
        m_vSliders.At(2).m_Param.Set(kPercent, &m_nPercent, 0, 100, 10, 1, 0);
    }
    int m_nRed, m_nGreen, m_nPercent;
    cCheckedVector<CtrlBinding<CTRL_SLIDER_CLASS>> m_vSliders;
    cWndManager m_Manager;
    BindingTestPage m_Page;
};
}

TEST_CASE("the page's trackbars and buddies are in its template")
{
    SliderPage page(0, 0, 0);
    BoundIds ids;
    ids.Add(page.m_vSliders, "trackbar");
    CHECK(CheckBoundIds(kSliderCtrlDialog, ids) == 0);
}

TEST_CASE("attaching sets range, page and line sizes and shows the field in thumb and buddy")
{
    SliderPage page(100, 20, 50);
    OpenDialog open(page.m_Page);
    DialogDriver& d = open.Driver();
    HWND red = d.Item(kRed);
    CHECK(SendMessageA(red, TBM_GETRANGEMIN, 0, 0) == 0);
    CHECK(SendMessageA(red, TBM_GETRANGEMAX, 0, 0) == 255);
    CHECK(SendMessageA(red, TBM_GETPAGESIZE, 0, 0) == 30);
    CHECK(SendMessageA(red, TBM_GETLINESIZE, 0, 0) == 1);
    CHECK(d.SliderPos(kRed) == 100);
    CHECK(d.Text(kRedBuddy) == "100");
    CHECK(d.SliderPos(kPercent) == 50);
    REQUIRE(page.m_Page.m_vCtrls.size() == 3);  // the buddies are not in the control list
    d.Screenshot("trackbars");
}

TEST_CASE("dragging updates the buddy at once; the field changes only at the store pass")
{
    SliderPage page(100, 20, 50);
    OpenDialog open(page.m_Page);
    DialogDriver& d = open.Driver();
    d.Slide(kRed, 200);
    CHECK(d.Text(kRedBuddy) == "200");
    CHECK(d.Text(kGreenBuddy) == "20");  // another trackbar's buddy stays
    CHECK(page.m_nRed == 100);
    d.Slide(kPercent, 75);  // no buddy: the thumb alone
    d.Store();
    CHECK(page.m_nRed == 200);
    CHECK(page.m_nGreen == 20);
    CHECK(page.m_nPercent == 75);

    // A scroll message of a plain scroll bar leaves the buddies alone and still reaches every control.
    SetWindowTextA(d.Item(kRedBuddy), "x");
    SendMessageA(page.m_Page.m_hWnd, WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(d.Item(kScroll)));
    CHECK(d.Text(kRedBuddy) == "x");
    // The red trackbar's message passes the red binding on to the green one, which ignores it.
    SendMessageA(page.m_Page.m_hWnd, WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(d.Item(kRed)));
    CHECK(d.Text(kRedBuddy) == "200");
    CHECK(d.Text(kGreenBuddy) == "20");
}

TEST_CASE("a field outside the range: thumb at the nearer end, buddy clamped, field kept until stored")
{
    SliderPage page(300, -5, 50);
    OpenDialog open(page.m_Page);
    DialogDriver& d = open.Driver();
    CHECK(d.SliderPos(kRed) == 255);
    CHECK(d.Text(kRedBuddy) == "255");
    CHECK(d.SliderPos(kGreen) == 0);
    CHECK(d.Text(kGreenBuddy) == "0");
    CHECK(page.m_nRed == 300);
    d.Store();
    CHECK(page.m_nRed == 255);
    CHECK(page.m_nGreen == 0);

    page.m_nRed = 64;
    page.m_Page.DataToCtrlAll();
    CHECK(d.SliderPos(kRed) == 64);
    CHECK(d.Text(kRedBuddy) == "64");
}

TEST_CASE("disabling a trackbar disables its buddy")
{
    SliderPage page(1, 2, 3);
    OpenDialog open(page.m_Page);
    DialogDriver& d = open.Driver();
    EnableCtrl(page.m_vSliders, kRed, 0);
    CHECK_FALSE(d.Enabled(kRed));
    CHECK_FALSE(d.Enabled(kRedBuddy));
    CHECK(d.Enabled(kGreenBuddy));
    EnableCtrl(page.m_vSliders, kPercent, 0);
    CHECK_FALSE(d.Enabled(kPercent));
    EnableCtrl(page.m_vSliders, kRed, 1);
    CHECK(d.Enabled(kRedBuddy));
    CHECK(FindCtrl(page.m_vSliders, kGreen)->GetPos() == 2);
}
