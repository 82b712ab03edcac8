// The graphic, animation, effect, picture, screen-colour and background command dialogs.
#include "editor/flow/PresentCmdDialogs.h"

#include "editor/app/EditorGlobals.h"
#include "editor/app/ObjectImage.h"
#include "editor/controls/NumberedNames.h"
#include "editor/flow/ShotCmdDialogs.h"
#include "records/CommandNames.h"
#include "records/EdChara.h"
#include "records/PaletteNames.h"

namespace {
// Side of the square preview in dots. The picture controls are created with it and Present copies
// just this square, so both must keep using the one constant.
constexpr int kPreviewDots = 32;
// Rows 3 and 4 of the position combo are the two that take a cell; the X and Y cell edits are
// greyed for the other rows.
constexpr int kPresentCmdDialogsPositionScreen = 3;
constexpr int kPresentCmdDialogsPositionStage = 4;
constexpr int kEraseRow = 0;
// Rows 0 and 1 of the duration combo have fixed rules for the time and pause controls. Every other
// row counts as a timed display.
constexpr int kPresentCmdDialogsUntilKey = 0;
constexpr int kPresentCmdDialogsUntilStageEnd = 1;

// The nine kinds take no time of their own and run alongside the next command when new.
void NewCommand(const CommandEditBlock& block)
{
    // A command opened for editing keeps its stored time and parallel flag; these defaults must
    // not overwrite them.
    if (!block.m_bNew)
        return;
    block.m_pCommand->m_sTime = 0;
    block.m_pCommand->m_bParallel = 1;
}

// The picture control's surface, null before creation or without one.
CTRL_PICTURE_CLASS* Surface(cCheckedVector<CtrlBinding<CTRL_PICTURE_CLASS>>& pictures, WORD id, int created)
{
    if (!created)
        return nullptr;
    CTRL_PICTURE_CLASS* picture = FindCtrl(pictures, id);
    // Present needs both ends of the copy, the control's own DC as the target and the bitmap's DC
    // as the source. If either is absent the callers get null and skip drawing.
    return picture && picture->m_hCtrlDC && picture->m_Dib.GetDC() ? picture : nullptr;
}

// Copies the finished bitmap to the control without any check of its own, so the picture must come
// from Surface.
void Present(CTRL_PICTURE_CLASS& picture)
{
    BitBlt(picture.m_hCtrlDC, 0, 0, kPreviewDots, kPreviewDots, picture.m_Dib.GetDC(), 0, 0, SRCCOPY);
}

// While the dialog is closing or being destroyed its controls may already be gone, so no redraw
// should read them after these messages.
bool RedrawsAfter(UINT msg) { return msg != WM_DESTROY && msg != WM_NCDESTROY && msg != WM_CLOSE; }

enum : WORD {
    kGraphicKindCombo = 1254,
    kGraphicNoEdit = 1036,
    kGraphicPickButton = 1446,
    kGraphicOffsetEdit = 1038,
    kGraphicPreview = 1070,
    kEffectCombo = 1230,
    kPositionCombo = 1232,
    kPictureCombo = 1234,
    kPictureUseId = 1460,
    kPictureIdEdit = 1461,
    kDurationCombo = 1233,
    kPauseCheck = 1231,
    kRestoreCheck = 1241,
    kFlashCheck = 1248,
    // The effect and picture dialogs use the same number for their scale edit. Control ids need to
    // be distinct only within one dialog.
    kFlashCountEdit = 1208,
    kColorPreview = 1249,
};
// Red, green, blue and strength, in the order of slots 0 to 3. The restore check greys all four
// together.
const WORD kColorSliders[] = {1245, 1246, 1247, 1251};
} // namespace

// With 240 entries last becomes 239 and the result is true; with 1 entry last becomes 0 and the
// result is false. The output is written in both cases, so the caller must test the result before
// using it as a range.
bool CharaExcGraphicRange(int entries, short& last)
{
    last = short(entries - 1);
    return entries - 1 >= 1;
}

// ---- kind 25 ----

cCmdChangeGraphicDlg::cCmdChangeGraphicDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                           cWndManager* manager)
    : cCmdDlg(kCmdChangeGraphicDialog, anchor, owner, block, manager)
{
    // Defaults go into the parameter slots before the controls are bound to those slots, so a new
    // command's controls start from them. The other constructors here keep the same order.
    NewCommand(m_Block);
    if (m_Block.m_bNew) {
        *Param(CHANGEGRAPHIC_KIND) = GRAPHIC_CHARA;
        *Param(CHANGEGRAPHIC_NO) = 1;
        *Param(CHANGEGRAPHIC_OFFSET) = 0;
    }
    AddNameCombo(kGraphicKindCombo, Param(CHANGEGRAPHIC_KIND), GraphicKindNames);
    // The limits given here and for the shift are only starting values; OnCtrlChanged sets those
    // that fit the chosen sheet.
    AddIntValue(kGraphicNoEdit, Param(CHANGEGRAPHIC_NO), 1, 119, 1037);
    AddButton(kGraphicPickButton);
    AddIntValue(kGraphicOffsetEdit, Param(CHANGEGRAPHIC_OFFSET), -999, 999, 1039);
    AddPicture(kGraphicPreview, kPreviewDots, kPreviewDots);
}

void cCmdChangeGraphicDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The base class handles the notification first. What follows concerns only a click on the
    // pick button once the dialog is initialized.
    cCmdDlg::OnCommand(wParam, lParam);
    if (LOWORD(wParam) != kGraphicPickButton || HIWORD(wParam) != BN_CLICKED || !m_bInitialized)
        return;
    const int kind = Row(kGraphicKindCombo);
    // The picker is opened just for the sheets from GRAPHIC_BLOCK to GRAPHIC_SHOT; with another
    // row, or none, the click does nothing.
    if (kind < GRAPHIC_BLOCK || kind > GRAPHIC_SHOT)
        return;
    int16_t cell = 0;
    // The picked cell goes into the number edit, not into the command. If the picker returns false
    // the typed number stays as it was.
    if (PickWithGraphicPicker(&cell, kind, this, FindBound(kGraphicPickButton)))
        FindCtrl(m_vIntValues, kGraphicNoEdit)->SetValue(cell);
}

void cCmdChangeGraphicDlg::OnCtrlChanged(WORD id)
{
    // Typing in the edits only redraws: the ranges follow the sheet.
    if (id == 0 || id == kGraphicKindCombo) {
        // An id of 0 names no control and is treated like a change of sheet, so both ranges and
        // all enable states are worked out afresh.
        CTRL_EDITVAL_CLASS<int>* number = FindCtrl(m_vIntValues, kGraphicNoEdit);
        CTRL_EDITVAL_CLASS<int>* offset = FindCtrl(m_vIntValues, kGraphicOffsetEdit);
        const int kind = Row(kGraphicKindCombo);
        // The highest number for every sheet except the character's own bitmaps, where
        // CharaExcGraphicRange replaces it through the reference.
        short last = 119;
        bool numbered = true;
        if (kind == GRAPHIC_CHARAEXC)
            numbered = CharaExcGraphicRange(int(g_Database.m_vBmpCharaExcs.size()), last);
        // Zero means that the sheet has no shift: the edit is then greyed and its range left
        // alone. Otherwise the range is symmetric, so 19 gives -19 to 19.
        const int shift = kind == GRAPHIC_CHARA ? 19 : kind == GRAPHIC_CHARAEXC ? 239 : 0;
        // Without a choosable number last is 0 or less, and 1 to last would be an empty range. The
        // old range is kept and the edit is only disabled.
        if (numbered)
            number->SetRange(1, last);
        number->Enable(numbered);
        offset->Enable(shift != 0);
        if (shift)
            offset->SetRange(-shift, shift);
        EnableId(kGraphicPickButton, kind != GRAPHIC_CHARAEXC);
        // Both texts are read and set again after the ranges have changed, so the values pass
        // through the controls under the new limits. Doing this before SetRange would use the
        // limits of the previous sheet.
        number->SetValue(number->ParseText());
        offset->SetValue(offset->ParseText());
    }
    DrawPreview(kGraphicPreview);
}

void cCmdChangeGraphicDlg::Draw() { DrawPreview(kGraphicPreview); }

void cCmdChangeGraphicDlg::DrawPreview(WORD pictureId)
{
    CTRL_PICTURE_CLASS* picture = Surface(m_vPictures, pictureId, m_bInitialized);
    if (!picture)
        return;
    // A temporary character carries the typed values to the drawing routine. The command's slots
    // are not touched, so previewing changes nothing that a cancel would have to undo.
    cEdChara shown;
    shown.m_cGraphicKind = uint8_t(Row(kGraphicKindCombo));
    shown.m_sGraphic = int16_t(FindCtrl(m_vIntValues, kGraphicNoEdit)->ParseText());
    shown.m_sFrameShift = int16_t(FindCtrl(m_vIntValues, kGraphicOffsetEdit)->ParseText());
    // These fields are held at zero, so that sheet, number and shift are the only inputs that
    // differ from one redraw to the next.
    shown.m_bFacingRight = 0;
    shown.m_cMarkDisplay = 0;
    shown.m_cFly = 0;
    shown.m_cInvincible = 0;
    shown.m_bBlock = 0;
    // The bitmap keeps its contents between redraws; without clearing, the previous graphic would
    // remain wherever the new one does not paint.
    picture->m_Dib.Clear(RGB(0, 0, 0));
    DrawCharaImage(picture->m_Dib, 0, 0, shown, 0);
    Present(*picture);
}

// ---- kinds 26 and 27 ----

cCmdChangeAnimeSetDlg::cCmdChangeAnimeSetDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                             cWndManager* manager)
    : cCmdDlg(kCmdChangeAnimeSetDialog, anchor, owner, block, manager)
{
    NewCommand(m_Block);
    if (m_Block.m_bNew)
        *Param(CHANGEANIMESET_SET) = 0;
    // The slot holds the entry index from 0 while the shown numbers begin at 1: the row labelled
    // 001 stores 0.
    FillDatabaseNames(m_vRows, g_Database.m_vAnimeSets, nullptr, 0, 3, 1);
    AddCombo(1223, Param(CHANGEANIMESET_SET), &m_vRows, 0);
}

cCmdRunAnimeDlg::cCmdRunAnimeDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                 cWndManager* manager)
    : cCmdDlg(kCmdRunAnimeDialog, anchor, owner, block, manager)
{
    NewCommand(m_Block);
    if (m_Block.m_bNew)
        *Param(RUNANIME_ANIME) = 1;
    // The list begins at entry 1, and the combo gets the same 1 as its base, so the first row
    // stands for value 1. The two must change together, or the stored value and the shown name
    // would drift apart.
    FillDatabaseNames(m_vRows, g_Database.m_vAnimes, nullptr, 1, 3, 0);
    AddCombo(1263, Param(RUNANIME_ANIME), &m_vRows, 1);
}

// ---- kind 28 ----

cCmdRunEffectDlg::cCmdRunEffectDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                   cWndManager* manager)
    : cCmdSlotDlg(kCmdRunEffectDialog, anchor, owner, block, manager)
{
    NewCommand(m_Block);
    if (m_Block.m_bNew) {
        *Param(RUNEFFECT_EFFECT) = 1;
        *Param(RUNEFFECT_SCALE) = 100;
    }
    // Row 0 carries the erase text in place of an entry, so row and slot value agree and 0 means
    // erase. A new command starts at 1, a real effect.
    FillDatabaseNames(m_vRows, g_Database.m_vEffects, "エフェクトの消去", 0, 3, 0);
    AddCombo(kEffectCombo, Param(RUNEFFECT_EFFECT), &m_vRows, 0);
    AddNameCombo(kPositionCombo, Param(RUNEFFECT_POSITION), PicturePosNames);
    AddIntValue(1206, Param(RUNEFFECT_CELL_X), 0, 511, 1207);
    AddIntValue(1210, Param(RUNEFFECT_CELL_Y), 0, 511, 1211);
    AddIntValue(1040, Param(RUNEFFECT_OFFSET_X), -999, 999, 1045);
    AddIntValue(1048, Param(RUNEFFECT_OFFSET_Y), -999, 999, 1049);
    AddIntValue(1208, Param(RUNEFFECT_SCALE), 1, 1000, 1209);
    AddSlotCheck(kPauseCheck, RUNEFFECT_PAUSE);
}

// The id is ignored: every change recomputes all enable states from the two combos, so the result
// does not depend on which control changed last.
void cCmdRunEffectDlg::OnCtrlChanged(WORD)
{
    if (Row(kEffectCombo) == kEraseRow) {
        // Erasing needs no position, scale or pause. The early return keeps the position rule
        // below from enabling the cell edits again.
        EnableIds({kPositionCombo, 1206, 1210, 1040, 1048, 1208, kPauseCheck}, 0);
        return;
    }
    EnableIds({kPositionCombo, 1040, 1048, 1208, kPauseCheck}, 1);
    const int position = Row(kPositionCombo);
    EnableIds({1206, 1210}, position == kPresentCmdDialogsPositionScreen || position == kPresentCmdDialogsPositionStage);
}

// The parallel flag is the inverse of the pause: slot 1 gives 0 and the flow waits, slot 0 gives
// 1. This reads the slot and not the check box, so the slot must be stored first. It also replaces
// the flag that NewCommand set.
void cCmdRunEffectDlg::OnStored() { Command().m_bParallel = *Param(RUNEFFECT_PAUSE) ? 0 : 1; }

// ---- kinds 29 and 30 ----

cCmdRunCharaEffectDlg::cCmdRunCharaEffectDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                             cWndManager* manager)
    : cCmdSlotDlg(kCmdRunCharaEffectDialog, anchor, owner, block, manager)
{
    NewCommand(m_Block);
    if (m_Block.m_bNew)
        *Param(RUNCHARAEFFECT_EFFECT) = 1;
    // Row 0 is the "none" choice, so the slot value equals the row; a new command starts on entry
    // 1 instead.
    FillDatabaseNames(m_vRows, g_Database.m_vCharaEffects, "なし", 0, 3, 0);
    AddCombo(1264, Param(RUNCHARAEFFECT_EFFECT), &m_vRows, 0);
    AddNameCombo(1178, Param(RUNCHARAEFFECT_MODE), EffectPlayModeNames);
    AddSlotCheck(1168, RUNCHARAEFFECT_LOOP);
}

cCmdRunScrEffectDlg::cCmdRunScrEffectDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                         cWndManager* manager)
    : cCmdSlotDlg(kCmdRunScrEffectDialog, anchor, owner, block, manager)
{
    NewCommand(m_Block);
    if (m_Block.m_bNew)
        *Param(RUNSCREFFECT_EFFECT) = 1;
    // Laid out like the character effect dialog, but the rows come from the screen effect database
    // and the combo has its own id.
    FillDatabaseNames(m_vRows, g_Database.m_vScrEffects, "なし", 0, 3, 0);
    AddCombo(1235, Param(RUNSCREFFECT_EFFECT), &m_vRows, 0);
    AddNameCombo(1178, Param(RUNSCREFFECT_MODE), EffectPlayModeNames);
    AddSlotCheck(1168, RUNSCREFFECT_LOOP);
}

// ---- kind 31 ----

cCmdShowPictureDlg::cCmdShowPictureDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                       cWndManager* manager)
    : cCmdSlotDlg(kCmdShowPictureDialog, anchor, owner, block, manager)
{
    NewCommand(m_Block);
    if (m_Block.m_bNew) {
        *Param(SHOWPICTURE_PICTURE) = 1;
        *Param(SHOWPICTURE_USE_ID) = 0;
        *Param(SHOWPICTURE_ID) = 0;
        *Param(SHOWPICTURE_FRONT) = 1;
        *Param(SHOWPICTURE_SCALE) = 100;
        *Param(SHOWPICTURE_TIME) = 10;
        *Param(SHOWPICTURE_FOLLOW_SCREEN) = 0;
    }
    // The erase row's text says that without an ID all pictures are erased, which is why the ID
    // controls remain usable on that row.
    FillDatabaseNames(m_vRows, g_Database.m_vPictures, "ピクチャーの消去(ID非設定なら全消去)", 0, 3, 0);
    AddCombo(kPictureCombo, Param(SHOWPICTURE_PICTURE), &m_vRows, 0);
    AddSlotCheck(kPictureUseId, SHOWPICTURE_USE_ID);
    AddIntValue(kPictureIdEdit, Param(SHOWPICTURE_ID), 0, 999, 1462);
    AddNameCombo(kPositionCombo, Param(SHOWPICTURE_POSITION), PicturePosNames);
    AddIntValue(1206, Param(SHOWPICTURE_CELL_X), 0, 511, 1207);
    AddIntValue(1210, Param(SHOWPICTURE_CELL_Y), 0, 511, 1211);
    AddIntValue(1040, Param(SHOWPICTURE_OFFSET_X), -999, 999, 1045);
    AddIntValue(1048, Param(SHOWPICTURE_OFFSET_Y), -999, 999, 1049);
    AddIntValue(1208, Param(SHOWPICTURE_SCALE), 1, 1000, 1209);
    AddSlotCheck(1456, SHOWPICTURE_FOLLOW_SCREEN);
    AddSlotCheck(1181, SHOWPICTURE_FRONT);
    AddNameCombo(kDurationCombo, Param(SHOWPICTURE_DURATION_MODE), PictureDurationNames);
    // In tenths of a second, so 0.1 s to 999.9 s; the default of 10 is one second.
    AddIntValue(1113, Param(SHOWPICTURE_TIME), 1, 9999, 1114);
    AddSlotCheck(kPauseCheck, SHOWPICTURE_PAUSE);
}

void cCmdShowPictureDlg::OnCtrlChanged(WORD)
{
    if (Row(kPictureCombo) == kEraseRow) {
        // The ID check and its edit are left out of this list on purpose: an erase command may
        // still name the picture by ID.
        EnableIds({kPositionCombo, 1206, 1210, 1040, 1048, 1181, 1456, 1208, kDurationCombo, 1113, kPauseCheck}, 0);
    } else {
        // Follow-screen, time and pause are missing here because they depend on the duration,
        // which the branches below settle.
        EnableIds({kPositionCombo, 1040, 1048, 1181, 1208, kDurationCombo}, 1);
        const int position = Row(kPositionCombo);
        EnableIds({1206, 1210}, position == kPresentCmdDialogsPositionScreen || position == kPresentCmdDialogsPositionStage);
        const int duration = Row(kDurationCombo);
        if (duration == kPresentCmdDialogsUntilKey) {
            EnableIds({1456, 1113, kPauseCheck}, 0);
            // Waiting for a key fixes the pause: the box is ticked and greyed, so the user cannot
            // untick it. A stored pause makes OnStored clear the parallel flag.
            SetChecked(kPauseCheck, 1);
        } else if (duration == kPresentCmdDialogsUntilStageEnd) {
            EnableId(1456, 1);
            EnableIds({1113, kPauseCheck}, 0);
            // Until the stage ends there is no time to enter and the pause is fixed off, so the
            // flow runs on; only follow-screen is left to choose.
            SetChecked(kPauseCheck, 0);
        } else {
            // A timed picture leaves all three free. The pause box keeps the state it last had, so
            // after switching here from the key row it is still ticked.
            EnableIds({1456, 1113, kPauseCheck}, 1);
        }
    }
    // Runs for the erase row too, since the ID edit depends on its check box alone.
    EnableId(kPictureIdEdit, IsChecked(kPictureUseId));
}

void cCmdShowPictureDlg::OnStored() { Command().m_bParallel = *Param(SHOWPICTURE_PAUSE) ? 0 : 1; }

// ---- kind 32 ----

cCmdScreenColorDlg::cCmdScreenColorDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                       cWndManager* manager)
    : cCmdSlotDlg(kCmdScreenColorDialog, anchor, owner, block, manager)
{
    NewCommand(m_Block);
    // Each colour runs from 0 to 255, one byte, which DrawPreview relies on when it builds the
    // colour; the strength below is a percentage.
    AddSlider(1245, Param(SCREENCOLOR_R), 0, 255, 30, 1242);
    AddSlider(1246, Param(SCREENCOLOR_G), 0, 255, 30, 1243);
    AddSlider(1247, Param(SCREENCOLOR_B), 0, 255, 30, 1244);
    AddSlider(1251, Param(SCREENCOLOR_PERCENT), 0, 100, 10, 1250);
    AddPicture(kColorPreview, kPreviewDots, kPreviewDots);
    AddSlotCheck(kRestoreCheck, SCREENCOLOR_RESTORE);
    AddIntValue(1113, Param(SCREENCOLOR_TIME), 0, 999, 1114);
    AddSlotCheck(kFlashCheck, SCREENCOLOR_FLASH);
    AddIntValue(kFlashCountEdit, Param(SCREENCOLOR_FLASH_COUNT), 1, 99, 1209);
}

int cCmdScreenColorDlg::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The base class goes first, so the redraw sees trackbar positions that already reflect this
    // message; its result is returned unchanged.
    int handled = cCmdDlg::DlgProc(hwnd, msg, wParam, lParam);
    // Handling the message may have ended the window, so the handle is tested as well as the
    // message.
    if (RedrawsAfter(msg) && m_hWnd)
        Draw();
    return handled;
}

void cCmdScreenColorDlg::OnCtrlChanged(WORD)
{
    const int restore = IsChecked(kRestoreCheck);
    for (WORD slider : kColorSliders)
        EnableId(slider, !restore);
    EnableId(kFlashCheck, !restore);
    // Restoring the screen's colours excludes a flash, so the check is cleared before the count
    // edit takes its state from it below. In the reverse order the count could stay enabled with
    // the flash off.
    if (restore)
        SetChecked(kFlashCheck, 0);
    EnableId(kFlashCountEdit, IsChecked(kFlashCheck));
}

void cCmdScreenColorDlg::Draw() { DrawPreview(kColorPreview); }

void cCmdScreenColorDlg::DrawPreview(WORD pictureId)
{
    CTRL_PICTURE_CLASS* picture = Surface(m_vPictures, pictureId, m_bInitialized);
    if (!picture)
        return;
    // The mask takes the low byte of the position; within the range 0 to 255 it changes nothing.
    auto level = [this](WORD id) { return uint8_t(FindCtrl(m_vSliders, id)->GetPos() & 0xFF); };
    picture->m_Dib.Clear(RGB(level(1245), level(1246), level(1247)));
    Present(*picture);
}

// ---- kind 33 ----

cCmdChangeBackDlg::cCmdChangeBackDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                     cWndManager* manager)
    : cCmdDlg(kCmdChangeBackDialog, anchor, owner, block, manager)
{
    NewCommand(m_Block);
    if (m_Block.m_bNew)
        *Param(CHANGEBACK_NO) = 1;
    // The slot holds the background number counted from 1, not an index from 0, so a new command
    // must be given 1 to be within the range.
    AddIntValue(1259, Param(CHANGEBACK_NO), 1, 8, 1260);
    AddNameCombo(1261, Param(CHANGEBACK_MODE), ShowHideNames);
}
