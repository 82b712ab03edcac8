// Escape in the editor's dialogs under Wine: pressed as a user presses it, it closes every dialog
// that has a cancel as that cancel would, with result 0 and the record as it was before the
// controls were changed.
#include "common/InputDialogs.h"
#include "common/WndManager.h"
#include "editor/flow/CondDialogs.h"
#include "editor/flow/KeyCondDlg.h"
#include "editor/flow/ShotCmdDialogs.h"
#include "editor/palettes/DataMoveDlg.h"
#include "editor/palettes/GraphicPicker.h"
#include "records/CommandNames.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>

namespace {
// The defaults describe a failure: result -1 is not the 0 a cancel returns, and both flags start
// false. A field that a run never reaches therefore fails its check instead of passing by
// accident.
struct EscapeOutcome {
    bool closedByKey = false;
    int result = -1;
    bool recordKept = false;
};

// Runs the dialog, lets `edit` change its controls, then presses Escape.
EscapeOutcome PressEscape(DLG_CLASS& dialog, const std::function<void(DialogDriver&)>& edit)
{
    // Filled in two steps: the callback sets closedByKey while the modal loop is still running,
    // and result arrives when RunModal returns. recordKept stays false here, since the caller is
    // the one holding the record to compare.
    EscapeOutcome outcome;
    outcome.result = RunModal(dialog, [&](DialogDriver& d) {
        edit(d);
        d.PressKey(VK_ESCAPE);
        // EndDialog hides the dialog; one still shown ignored the key (the harness ends it after).
        outcome.closedByKey = !IsWindowVisible(d.m_Dialog.m_hWnd);
    });
    return outcome;
}

EscapeOutcome ShotCommand()
{
    // The record, the block pointing at it and the manager are declared before the dialog. Locals
    // are destroyed in reverse order, so they outlive the dialog that was given their addresses.
    cEdCommand command;
    command.m_cKind = uint8_t(CMD_SHOT);
    command.NewShot().m_sGraphic = 1;
    CommandEditBlock block;
    block.m_pCommand = &command;
    cWndManager manager;
    cCmdShotDlg dialog(nullptr, nullptr, block, &manager);
    EscapeOutcome outcome = PressEscape(dialog, [](DialogDriver& d) { d.SetText(1036, "30"); });
    // GetShot() is tested before it is dereferenced, so a command that lost its shot data counts
    // as a changed record and does not crash the test.
    outcome.recordKept = command.GetShot() && command.GetShot()->m_sGraphic == 1;
    return outcome;
}

EscapeOutcome StatusCondition()
{
    cEdCond cond;
    cond.m_cIndex = 1;
    // Taken from the new record instead of written as a number, so the check holds whatever
    // default cEdCond gives this field.
    const int16_t before = cond.m_sVarIndex;
    CondEditBlock block;
    block.m_pCond = &cond;
    cWndManager manager;
    cCondStatus2Dlg dialog(nullptr, nullptr, block, &manager);
    EscapeOutcome outcome = PressEscape(dialog, [](DialogDriver& d) { d.Select(1397, 1); });
    outcome.recordKept = cond.m_cIndex == 1 && cond.m_sVarIndex == before;
    return outcome;
}

EscapeOutcome KeyCondition()
{
    cEdKeyCond keyCond;
    keyCond.m_sHoldMin = 1;
    keyCond.m_sHoldMax = 10;
    KeyCondEditBlock block;
    block.m_pKeyCond = &keyCond;
    cWndManager manager;
    cKeyCondDlg dialog(nullptr, 0, nullptr, block, &manager);
    // 30 is neither 1 nor 10, so it would fail the check below in whichever of the two fields it
    // landed.
    EscapeOutcome outcome = PressEscape(dialog, [](DialogDriver& d) { d.SetText(1038, "30"); });
    outcome.recordKept = keyCond.m_sHoldMin == 1 && keyCond.m_sHoldMax == 10;
    return outcome;
}

EscapeOutcome DataCount()
{
    int count = 5;
    cWndManager manager;
    ValueInputDialog dialog(0, 0, nullptr, &manager, &count, 1, 99, "データ数");
    EscapeOutcome outcome = PressEscape(dialog, [](DialogDriver& d) { d.SetText(1003, "9"); });
    outcome.recordKept = count == 5;
    return outcome;
}

EscapeOutcome DataMove()
{
    cCheckedVector<cEdBlock> blocks;
    blocks.assign(4, cEdBlock());
    // Distinct names b0 to b3 let the check tell blocks apart. If block 1 were deleted, the size
    // would be 3 and b2 would stand at index 1, so both halves of the check would notice.
    for (int n = 0; n < 4; ++n)
        blocks.At(n).m_strName = "b" + std::to_string(n);
    cWndManager manager;
    cDataMoveDlg dialog(nullptr, &manager, &blocks, nullptr, nullptr, 1, 0, 0, 0);
    EscapeOutcome outcome = PressEscape(dialog, [](DialogDriver& d) {
        d.Select(kDataMoveOpCombo, 2);  // 削除
        d.SetText(kDataMoveToEdit, "2");
    });
    outcome.recordKept = blocks.size() == 4 && blocks.At(1).m_strName == "b1";
    return outcome;
}

EscapeOutcome CellPicker()
{
    int16_t cell = 7;
    cWndManager manager;
    cGraphicPickerDlg dialog(nullptr, 1, kGraphicPickerId, nullptr, 1, &manager, &cell, 0);
    // Nothing is edited before the key, so this case shows that closing alone leaves the cell at
    // 7.
    EscapeOutcome outcome = PressEscape(dialog, [](DialogDriver&) {});
    outcome.recordKept = cell == 7;
    return outcome;
}
} // namespace

TEST_CASE("Escape closes each dialog with a cancel as its cancel does: result 0, the record unchanged")
{
    // Each function builds its own record, manager and dialog, so the rows do not depend on their
    // order.
    const struct {
        const char* dialog;
        EscapeOutcome (*run)();
    } cases[] = {
        {"ショット (a command kind dialog)", ShotCommand},
        {"状態2 (a condition kind dialog)", StatusCondition},
        {"キー条件", KeyCondition},
        {"データ数", DataCount},
        {"データの移動", DataMove},
        {"グラフィック (the cell picker, whose cancel is its close box)", CellPicker},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.dialog));
        const EscapeOutcome outcome = c.run();
        CHECK(outcome.closedByKey);
        CHECK(outcome.result == 0);
        CHECK(outcome.recordKept);
    }
}
