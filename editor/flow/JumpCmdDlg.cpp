// The jump command dialog.
#include "editor/flow/JumpCmdDlg.h"

#include "editor/app/EditorGlobals.h"
#include "editor/controls/NumberedNames.h"
#include "records/MoveShotNames.h"

namespace {
// Edits a jump command through controls bound to its fields and int parameter slots. The
// constructor gives a new command its defaults and sets up the bindings; afterwards each change
// works out again, from the selected height mode, which edits are enabled.
constexpr int kModeBySpeed = 2;
}

cCmdJumpDlg::cCmdJumpDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager)
    : cCmdDlg(kCmdJumpDialog, anchor, owner, block, manager)
{
    cEdCommand& c = Command();
    if (m_Block.m_bNew) {
        c.m_sTime = 1;
        c.m_bParallel = 1;
        *Param(JUMP_HEIGHT_MODE) = 0;
        *Param(JUMP_HIGH_SPEED) = 100;
        *Param(JUMP_HIGH_HEIGHT) = 7;
        *Param(JUMP_LOW_SPEED) = 0;
        *Param(JUMP_LOW_HEIGHT) = 4;
    }
    // The two combos below are given the addresses of these row lists, so the lists are members
    // and live as long as the dialog.
    FillDatabaseNames(m_vAnimeRows, g_Database.m_vAnimes, "なし", 0, 2, 0);
    FillDatabaseNames(m_vSoundRows, g_Database.m_vSounds, "なし", 0, 2, 0);
    AddIntValue(1309, Param(JUMP_HIGH_SPEED), 0, 200, 1310);
    AddIntValue(1305, Param(JUMP_HIGH_HEIGHT), 1, 20, 1306);
    AddIntValue(1311, Param(JUMP_LOW_SPEED), 0, 200, 1312);
    AddIntValue(1307, Param(JUMP_LOW_HEIGHT), 1, 20, 1308);
    AddCheck(1435, &c.m_bSkipOffscreen);
    AddNameCombo(1178, Param(JUMP_HEIGHT_MODE), JumpHeightModeNames);
    AddShortCombo(1263, &c.m_sAnime, &m_vAnimeRows, 0);
    AddShortCombo(1131, &c.m_sSound, &m_vSoundRows, 0);
}

void cCmdJumpDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cCmdDlg::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == 1131 && HIWORD(wParam) == CBN_SELCHANGE && m_bInitialized)
        PlaySoundEntryById(m_hWnd, m_vShortCombos, 1131);
}

void cCmdJumpDlg::OnCtrlChanged(WORD)
{
    CTRL_COMBO_CLASS<int>* mode = FindCtrl(m_vCombos, 1178);
    // CB_GETCURSEL gives -1 with nothing selected, the same as a missing combo here; the enabled
    // states are then left alone.
    int row = mode ? int(SendMessageA(mode->m_hWnd, CB_GETCURSEL, 0, 0)) : -1;
    if (row < 0)
        return;
    for (WORD id : {1309, 1311, 1307})
        EnableId(id, row == kModeBySpeed);
    // The high height counts in every mode: as the fixed height, the key's limit or the high jump.
    EnableId(1305, 1);
}
