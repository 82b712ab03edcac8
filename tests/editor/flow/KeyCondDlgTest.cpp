// The key-condition dialog under Wine: the press-time range that follows the lower time, the
// endless switch, and what OK and cancel leave in the record.
#include "editor/flow/KeyCondDlg.h"
#include "common/WndManager.h"
#include "records/FlowNames.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

namespace {
// The block points at the caller's record, so whatever OK writes can be read from keyCond after
// the call. The result is 1 for OK and 0 for cancel or closing.
int RunKeyCond(cEdKeyCond& keyCond, const std::function<void(DialogDriver&)>& drive)
{
    cWndManager manager;
    KeyCondEditBlock block;
    block.m_pKeyCond = &keyCond;
    cKeyCondDlg dialog(nullptr, 0, nullptr, block, &manager);
    return RunModal(dialog, drive);
}

cEdKeyCond TenFrames()
{
    cEdKeyCond k;
    k.m_sHoldMin = 1;
    k.m_sHoldMax = 10;
    return k;
}
}

TEST_CASE("the bound ids are in the template of dialog 204")
{
    cEdKeyCond k;
    KeyCondEditBlock block;
    block.m_pKeyCond = &k;
    // The dialog is only constructed to read its control ids, so it gets by without a window
    // manager.
    cKeyCondDlg dialog(nullptr, 0, nullptr, block, nullptr);
    BoundIds ids;
    ids.Add(dialog.m_vTimes, "time").Add(dialog.m_vChecks, "check").Add(dialog.m_vCombos, "combo");
    CHECK(CheckBoundIds(kKeyCondDialog, ids) == 0);
}

TEST_CASE("typing a lower time above the upper one raises the upper; 1～∞ disables both")
{
    cEdKeyCond k = TenFrames();
    int result = RunKeyCond(k, [](DialogDriver& d) {
        CHECK(d.Items(1091) == std::vector<std::string>{"--", "押", "離"});
        CHECK(d.Text(1109) == "10");
        // 20 lies above the upper time of 10, so the upper one follows to 20. The 5 typed next is
        // below it and changes nothing there.
        d.SetText(1038, "20");
        CHECK(d.Text(1109) == "20");
        d.SetText(1038, "5");
        CHECK(d.Text(1109) == "20");  // a lower time below the upper leaves it
        CHECK(d.Enabled(1038));
        d.Click(1111);
        CHECK_FALSE(d.Enabled(1038));
        CHECK_FALSE(d.Enabled(1109));
        // The combos hold 0 for not used, 1 for pressed and 2 for released. 1091 belongs to the
        // left key and 1106 to the eighth button, which is why index KEY_BUTTON1 + 7 is checked.
        d.Select(1091, 1);
        d.Select(1106, 2);
        d.Select(1112, 2);
        d.Click(1108);
        d.Click(1000);
    });
    CHECK(result == 1);
    // The times were locked when OK was clicked, yet they are stored as last shown, next to the
    // endless flag.
    CHECK(k.m_sHoldMin == 5);
    CHECK(k.m_sHoldMax == 20);
    CHECK(k.m_bHoldUnbounded == 1);
    CHECK(k.m_bMirror == 1);
    CHECK(k.m_cCombine == 2);
    CHECK(k.m_vKeys[KEY_LEFT] == 1);
    CHECK(k.m_vKeys[KEY_BUTTON1 + 7] == 2);
}

TEST_CASE("cancel and closing change nothing")
{
    for (bool close : {false, true}) {
        CAPTURE(close);
        cEdKeyCond k = TenFrames();
        int result = RunKeyCond(k, [close](DialogDriver& d) {
            // Typing 30 also lifts the upper time shown from 10 to 30, so both fields differ from
            // the record. It must still hold 1 and 10 afterwards.
            d.SetText(1038, "30");
            d.Select(1092, 1);
            if (close)
                SendMessageA(d.m_Dialog.m_hWnd, WM_CLOSE, 0, 0);
            else
                d.Click(1001);
        });
        CHECK(result == 0);
        CHECK(k.m_sHoldMin == 1);
        CHECK(k.m_sHoldMax == 10);
        CHECK(k.m_vKeys[KEY_RIGHT] == 0);
    }
}
