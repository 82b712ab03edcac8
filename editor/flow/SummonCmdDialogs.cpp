// The summon command dialogs.
#include "editor/flow/SummonCmdDialogs.h"

#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/controls/NumberedNames.h"
#include "records/MoveShotNames.h"

namespace {
constexpr int kForceMax = 7;  // the forces a running stage has, as for shots and swords
// Both this and kForceByNumber are rows of combo 1129, which holds the block mode in the kind 13
// dialog and the source of the force in the kind 14 dialog.
constexpr int kRemoveBlocks = 1;
constexpr int kForceByNumber = 2;

enum : WORD {
    kPaletteCombo = 1379,
    kEntryCombo = 1385,
    kFormationCombo = 12641,
    kModeCombo = 1129,
};

// Base step of the three default sets, so a change here reaches block, character and item alike. A
// time of 1 is also the lowest value that edit 1113 takes.
void CommonSummonDefaults(cEdCommand& c, cEdShot& s)
{
    c.m_sTime = 1;
    c.m_sAnime = 1;
    c.m_sSound = 1;
    s.m_sSummonIndex = 1;
}

void BlockDefaults(cEdCommand& c, cEdShot& s)
{
    CommonSummonDefaults(c, s);
    s.m_bFailIfHero = 0;
    s.m_bFailIfEnemy = 1;
    s.m_bFlipX = 1;
}

// Starts with the lifetime switched on at 100, inside the 1..9999 range that AddLifetime gives its
// edit.
void CharaDefaults(cEdCommand& c, cEdShot& s)
{
    CommonSummonDefaults(c, s);
    s.m_bZeroScore = 1;
    s.m_bRange = 1;
    s.m_sRange = 100;
}

// Builds on the character defaults, so an item also gets the lifetime and m_bZeroScore = 1. The
// item dialog binds no check to that flag, so it offers no way to clear it.
void ItemDefaults(cEdCommand& c, cEdShot& s)
{
    CharaDefaults(c, s);
    s.m_bFlipX = 1;
}

// Palette 0 reads the common list and any other number the stage list. The signature must stay
// that of EntryRows, as the base dialog calls this through a pointer.
void BlockRows(cCheckedVector<std::string>& rows, int palette)
{
    BuildNumberedNames(rows, palette == 0 ? g_CommonPalette.m_vBlockPalette : g_Stage.m_vBlockPalette);
}

void CharaRows(cCheckedVector<std::string>& rows, int palette)
{
    BuildNumberedNames(rows, palette == 0 ? g_CommonPalette.m_vCharaPalette : g_Stage.m_vCharaPalette);
}

void ItemRows(cCheckedVector<std::string>& rows, int palette)
{
    BuildNumberedNames(rows, palette == 0 ? g_CommonPalette.m_vItemPalette : g_Stage.m_vItemPalette);
}
} // namespace

// The kind of entry comes in as a function pointer because the rows are needed while the base is
// being constructed, when a virtual call would not reach the derived dialog. The derived
// constructors then add their own controls to the shared ones bound here.
cCmdSummonDlg::cCmdSummonDlg(WORD dialogId, CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                             cWndManager* manager, ShotDefaults defaults, EntryRows entryRows)
    : cCmdShotRecordDlg(dialogId, anchor, owner, block, manager, defaults), m_pEntryRows(entryRows)
{
    cEdCommand& c = Command();
    cEdShot& s = m_Shot;
    m_vPaletteRows.push_back(PaletteChoiceNames[0]);
    if (g_EditState.m_nEntryEditSource != kEditCommonPaletteEntry)
        m_vPaletteRows.push_back(PaletteChoiceNames[1]);
    // The rows follow the palette stored in the record here; later ShowEntryRows follows the
    // palette combo instead.
    m_pEntryRows(m_vEntryRows, s.m_cSummonPalette);

    AddCheck(1117, &c.m_bParallel);
    AddShortValue(1113, &c.m_sTime, 1, 9999, 1114);
    AddShortValue(1115, &c.m_sTimePerClone, -500, 500, 1116);
    AddCharComboList(kPaletteCombo, &s.m_cSummonPalette, &m_vPaletteRows, 0);
    // The palette combo counts from 0 and this one from 1: palette 0 with index 1 is the first row
    // of the common list.
    AddShortCombo(kEntryCombo, &s.m_sSummonIndex, &m_vEntryRows, 1);
    AddFormationGroup();
    AddCharValue(1069, &s.m_cCount, 1, 127, 1071);
    AddCharCombo(1128, &s.m_cDirection, MoveDirectionNames);
    AddShortValue(1040, &s.m_sOffsetX, -640, 640, 1045);
    AddCheck(1053, &s.m_bFlipX);
    AddShortValue(1048, &s.m_sOffsetY, -640, 640, 1049);
    AddCheck(1055, &s.m_bFlipY);
    AddShortCombo(1263, &c.m_sAnime, &m_vAnimeRows, 0);
    AddShortCombo(1131, &c.m_sSound, &m_vSoundRows, 0);
    AddCheck(1435, &c.m_bSkipOffscreen);
}

void cCmdSummonDlg::OnCtrlChanged(WORD id)
{
    if (id == kFormationCombo) {
        UpdateFormation();
        return;
    }
    // No rule depends on the sound, so choosing one leaves the other controls alone.
    if (id == 1131)
        return;
    ApplyRules();
    // No control is bound under id 0, so such a call fits everything: the rules first, then the
    // formation.
    if (id == 0)
        UpdateFormation();
}

// Rebuilds the same vector the combo was bound to, then hands it over again so that the combo
// shows the new rows. With no palette chosen the old rows stay.
void cCmdSummonDlg::ShowEntryRows()
{
    int palette = Row(kPaletteCombo);
    if (palette < 0)
        return;
    m_pEntryRows(m_vEntryRows, palette);
    if (CTRL_COMBO_CLASS<short>* combo = FindCtrl(m_vShortCombos, kEntryCombo))
        combo->SetItems(&m_vEntryRows);
}

void cCmdSummonDlg::AddLifetime()
{
    AddCheck(1393, &m_Shot.m_bRange);
    AddShortValue(1394, &m_Shot.m_sRange, 1, 9999, 1395);
}

// ---- kind 13 ----

cCmdSummonBlockDlg::cCmdSummonBlockDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                       cWndManager* manager)
    : cCmdSummonDlg(kCmdSummonBlockDialog, anchor, owner, block, manager, BlockDefaults, BlockRows)
{
    AddCharCombo(kModeCombo, &m_Shot.m_cBlockSummonMode, BlockSummonModeNames);
    AddCheck(1054, &m_Shot.m_bFailIfHero);
    AddCheck(1057, &m_Shot.m_bFailIfEnemy);
}

// Row 1 switches the four controls off; any other row, also a negative one for no choice, leaves
// them on.
void cCmdSummonBlockDlg::ApplyRules()
{
    EnableIds({kPaletteCombo, kEntryCombo, 1054, 1057}, Row(kModeCombo) != kRemoveBlocks);
    ShowEntryRows();
}

// ---- kind 14 ----

cCmdSummonCharaDlg::cCmdSummonCharaDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                       cWndManager* manager)
    : cCmdSummonDlg(kCmdSummonCharaDialog, anchor, owner, block, manager, CharaDefaults, CharaRows)
{
    AddLifetime();
    AddCharCombo(kModeCombo, &m_Shot.m_cSummonFaction, VariationSourceNames);
    AddCharValue(1261, &m_Shot.m_cFaction, 0, kForceMax, 1262);
    AddCheck(1382, &m_Shot.m_bReverseFacing);
    AddCheck(1381, &m_Shot.m_bZeroScore);
}

// The force number can be edited only at source row 2; rows 0 and 1 disable it. With no source
// chosen its state stays as it was.
void cCmdSummonCharaDlg::ApplyRules()
{
    ShowEntryRows();
    EnableId(1394, IsChecked(1393));
    int source = Row(kModeCombo);
    if (source >= 0)
        EnableId(1261, source == kForceByNumber);
}

// ---- kind 15 ----

cCmdSummonItemDlg::cCmdSummonItemDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                     cWndManager* manager)
    : cCmdSummonDlg(kCmdSummonItemDialog, anchor, owner, block, manager, ItemDefaults, ItemRows)
{
    AddLifetime();
}

void cCmdSummonItemDlg::ApplyRules()
{
    ShowEntryRows();
    EnableId(1394, IsChecked(1393));
}
