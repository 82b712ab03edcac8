// The shot and sword command dialogs and their shot-record frame.
#include "editor/flow/ShotCmdDialogs.h"

#include "editor/app/EditorGlobals.h"
#include "editor/app/EditorPictures.h"
#include "editor/app/StageEditState.h"
#include "editor/controls/NumberedNames.h"
#include "records/DatabaseSizes.h"
#include "records/MoveShotNames.h"
#include "records/PaletteNames.h"

namespace {
// Lets the user edit the commands that fire a shot or swing a sword. The shared base takes a copy
// of the command's shot record, the derived constructors bind their controls to that copy and to a
// few fields of the command itself, and OnStored writes the copy back. OnCtrlChanged with id 0
// sets up what is enabled and what the dependent controls show; later calls refresh the part that
// the changed control governs. The shot dialog also draws a preview and can open a picker, which
// has to be installed beforehand.
constexpr int kShotCell = 16;
constexpr int kShotsPerColumn = 30;
constexpr int kPickerCell = 32;
constexpr int kPickerRows = 15;
constexpr int kPickerShots = 120;
constexpr int kShotSheet = 3;
constexpr int kForceMax = 7;

enum : WORD {
    kGraphicEdit = 1036,
    kPickButton = 1446,
    kPreview = 1070,
    kSoundCombo = 1131,
    kFormationCombo = 12641,
    kTrajectoryCombo = 1265,
    kSwordTypeCombo = 1221,
    kTimeEdit = 1113,
    kItemPaletteCombo = 1270,
    kItemCombo = 12640,
};

// Formations 落雷 and 包囲 always aim at the target, 爆発 never does.
constexpr int kFormationStraightA = 0;
constexpr int kFormationSpread = 2;
constexpr int kFormationThunder = 3;
constexpr int kFormationBurst = 4;
constexpr int kFormationSurround = 5;

GraphicPickFn s_pPick = nullptr;

// Runs in the base constructor, before the derived one binds its controls, so a new dialog opens
// with these values. It fills the command as well as the record, as time, anime and sound lie in
// the command.
void NewShotDefaults(cEdCommand& c, cEdShot& s)
{
    s.m_sGraphic = 1;
    c.m_sTime = 1;
    s.m_sSpeed = 20;
    s.m_nPower = 1;
    s.m_bPierceBlocks = 1;
    s.m_cZ = 3;
    c.m_sAnime = 1;
    c.m_sSound = 1;
    s.m_sEffect = 1;
}

// The time is not set here: UpdateTime puts the duration of the sword type into the time edit once
// the controls exist.
void NewSwordDefaults(cEdCommand& c, cEdShot& s)
{
    s.m_bPierceBlocks = 1;
    s.m_bPierceCharas = 1;
    s.m_bVanishOnShot = 0;
    s.m_nPower = 10;
    s.m_cZ = 3;
    c.m_sAnime = 1;
    c.m_sSound = 1;
    s.m_sEffect = 1;
}

bool EditingCommonEntry() { return g_EditState.m_nEntryEditSource == kEditCommonPaletteEntry; }
} // namespace

// Shots run down a column and then on to the next one. The column step is two cells wide because
// of the second frame: graphic 31 is column 1, row 1, hence (32, 16), and graphic 120 is column 4,
// row 0, hence (128, 0).
ShotCell ShotGraphicCell(int graphic)
{
    return {2 * kShotCell * (graphic / kShotsPerColumn), kShotCell * (graphic % kShotsPerColumn)};
}

int ShotOfPickerCell(int cell) { return cell + 1; }

// Copies shot by shot, since the two layouts break their columns at different rows. Cell 16 lands
// in column 1, row 1, at (40, 40) with the margin of 8, and takes shot 17 from (0, 272) of the
// bitmap.
void ComposeShotPickerSheet(cDib& sheet, const cDib& shots)
{
    sheet.Clear(RGB(0, 0, 0));
    const int margin = (kPickerCell - kShotCell) / 2;
    for (int cell = 0; cell < kPickerShots; ++cell) {
        ShotCell from = ShotGraphicCell(ShotOfPickerCell(cell));
        sheet.Blt(kPickerCell * (cell / kPickerRows) + margin, kPickerCell * (cell % kPickerRows) + margin, kShotCell,
                  kShotCell, shots, from.x, from.y, 0);
    }
}

void SetGraphicPicker(GraphicPickFn pick) { s_pPick = pick; }

int PickWithGraphicPicker(int16_t* cell, int sheet, WND_CLASS* owner, CTRL_CLASS* anchor)
{
    return s_pPick ? s_pPick(cell, sheet, owner, anchor) : 0;
}

// ---- shot-record frame ----

cCmdShotRecordDlg::cCmdShotRecordDlg(WORD dialogId, CTRL_CLASS* anchor, WND_CLASS* owner,
                                     const CommandEditBlock& block, cWndManager* manager, ShotDefaults defaults)
    : cCmdDlg(dialogId, anchor, owner, block, manager)
{
    cEdCommand& c = Command();
    if (m_Block.m_bNew) {
        defaults(c, c.NewShot());
    }
    // An existing command without a record leaves m_Shot as constructed; OnStored then creates the
    // record.
    if (const cEdShot* shot = c.GetShot())
        m_Shot = *shot;
    FillDatabaseNames(m_vSoundRows, g_Database.m_vSounds, "なし", 0, 2, 0);
    FillDatabaseNames(m_vAnimeRows, g_Database.m_vAnimes, "なし", 0, 2, 0);
    FillDatabaseNames(m_vEffectRows, g_Database.m_vEffects, "なし", 0, 2, 0);
}

void cCmdShotRecordDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cCmdDlg::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == kSoundCombo && HIWORD(wParam) == CBN_SELCHANGE && m_bInitialized)
        PlaySoundEntryById(m_hWnd, m_vShortCombos, kSoundCombo);
}

// Replaces the whole record at once, so fields without a control are carried over from the copy
// taken in the constructor.
void cCmdShotRecordDlg::OnStored()
{
    if (!Command().GetShot())
        Command().NewShot();
    *Command().GetShot() = m_Shot;
}

// Expects values to point at three consecutive fields. The range 0 to 999 is provisional:
// FitParams puts the limits of the chosen code in its place.
void cCmdShotRecordDlg::AddParamEdits(ParamGroup& group, int16_t* values, const WORD spins[3])
{
    for (int i = 0; i < 3; ++i) {
        AddPlain(group.labels[i]);
        AddShortValue(group.edits[i], &values[i], 0, 999, spins[i]);
    }
}

void cCmdShotRecordDlg::AddFormationGroup()
{
    static const WORD kSpins[3] = {1051, 1052, 1056};
    AddCharCombo(kFormationCombo, &m_Shot.m_cFormation, SpawnPatternNames);
    AddParamEdits(m_Formation, m_Shot.m_sFormationParam, kSpins);
}

// On the first call nothing is remembered, so the stored values survive the opening of the dialog,
// and a call with the same code keeps what was typed. Opening with code 2 keeps its parameters;
// switching to 3 loads the defaults of 3, and going back to 2 loads the defaults of 2, not the
// earlier values.
void cCmdShotRecordDlg::FitParams(ParamGroup& group, const EffectParamSpec* specs, int code)
{
    bool loadDefaults = group.remembered != -1 && group.remembered != code;
    for (int i = 0; i < 3; ++i) {
        const EffectParamSpec& spec = specs[i];
        FindCtrl(m_vPlains, group.labels[i])->SetText(spec.label);
        CTRL_EDITVAL_CLASS<short>* edit = FindCtrl(m_vShortValues, group.edits[i]);
        if (!edit)
            continue;
        // An empty label marks a parameter the code does not use. Its edit is disabled but still
        // gets the spec's range and a value.
        edit->Enable(spec.label[0] != '\0');
        edit->SetRange(spec.minimum, spec.maximum);
        edit->SetValue(loadDefaults ? spec.defaultValue : edit->ParseText());
    }
    group.remembered = int8_t(code);
}

void cCmdShotRecordDlg::UpdateFormation()
{
    int formation = Row(kFormationCombo);
    FitParams(m_Formation, SpawnPatternParamsAt(formation), formation);
}

// With row 0, or no selection, the combo is only disabled: its rows stay as they were.
void cCmdShotRecordDlg::ShowItemRows(WORD paletteCombo, WORD itemCombo)
{
    int palette = Row(paletteCombo);
    EnableId(itemCombo, palette > 0);
    if (palette == 1)
        SetComboItems(m_vShortCombos, itemCombo, m_vItemRows, g_CommonPalette.m_vItemPalette);
    else if (palette == 2)
        SetComboItems(m_vShortCombos, itemCombo, m_vItemRows, g_Stage.m_vItemPalette);
}

// ---- kind 11 ----

cCmdShotDlg::cCmdShotDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager)
    : cCmdShotRecordDlg(kCmdShotDialog, anchor, owner, block, manager, NewShotDefaults)
{
    cEdCommand& c = Command();
    cEdShot& s = m_Shot;
    static const WORD kTrajectorySpins[3] = {1057, 1059, 1061};
    // The item rows are built from the stored palette before the combo is bound to them, so the
    // stored item index has a row to stand on. Palette 0 leaves them empty.
    if (s.m_cItemPalette == 1)
        BuildNumberedNames(m_vItemRows, g_CommonPalette.m_vItemPalette);
    else if (s.m_cItemPalette == 2)
        BuildNumberedNames(m_vItemRows, g_Stage.m_vItemPalette);

    // Controls bound to c refer to the command's own fields, those bound to s to the copy, which
    // reaches the command only in OnStored.
    AddCheck(1117, &c.m_bParallel);
    AddShortValue(kTimeEdit, &c.m_sTime, 1, 9999, 1114);
    AddShortValue(1115, &c.m_sTimePerClone, -500, 500, 1116);
    AddShortValue(kGraphicEdit, &s.m_sGraphic, 1, kPickerShots, 1037);
    AddButton(kPickButton);
    // Draw takes the picture at index 0, so this has to stay the first picture added.
    AddPicture(kPreview, kShotCell, kShotCell);
    AddCheck(1147, &s.m_bTransparent);
    AddCharValue(1256, &s.m_cZ, 0, 7, 1257);
    AddFormationGroup();
    AddCharValue(1069, &s.m_cCount, 1, 127, 1071);
    AddCharValue(1259, &s.m_cClones, 0, 20, 1260);
    AddCharCombo(1128, &s.m_cDirection, MoveDirectionNames);
    AddCheck(1063, &s.m_bAimAtTarget);
    AddShortValue(1130, &s.m_sAngle, -7200, 7200, 1132);
    AddShortValue(1133, &s.m_sAnglePerClone, -7200, 7200, 1134);
    AddCheck(1158, &s.m_bMirrorRotation);
    AddShortValue(11135, &s.m_sSpread, 0, 180, 11136);
    AddCheck(1062, &s.m_bOffsetByAngle);
    AddShortValue(1040, &s.m_sOffsetX, -640, 640, 1045);
    AddShortValue(1046, &s.m_sOffsetXPerClone, -640, 640, 1047);
    AddCheck(1053, &s.m_bFlipX);
    AddShortValue(1048, &s.m_sOffsetY, -640, 640, 1049);
    AddShortValue(1050, &s.m_sOffsetYPerClone, -640, 640, 1054);
    AddCheck(1055, &s.m_bFlipY);
    AddShortCombo(1263, &c.m_sAnime, &m_vAnimeRows, 0);
    AddShortCombo(kSoundCombo, &c.m_sSound, &m_vSoundRows, 0);
    AddCheck(1435, &c.m_bSkipOffscreen);
    AddCharValue(1261, &s.m_cFaction, 0, kForceMax, 1262);
    AddCheck(1148, &s.m_bSameFaction);
    AddCharCombo(1266, &s.m_cGiant, GiantSizeNames, 1);
    AddCharCombo(kTrajectoryCombo, &s.m_cTrajectory, ShotTrajectoryNames);
    AddParamEdits(m_Trajectory, s.m_sTrajectoryParam, kTrajectorySpins);
    AddCheck(1064, &s.m_bScrollSync);
    AddShortValue(1118, &s.m_sSpeed, -200, 200, 1119);
    AddShortValue(1120, &s.m_sSpeedPerClone, -200, 200, 1121);
    AddCheck(1177, &s.m_bAccel);
    AddShortValue(1126, &s.m_sAccel, -200, 200, 1127);
    AddShortValue(1129, &s.m_sAccelPerClone, -200, 200, 1135);
    AddCheck(1176, &s.m_bRange);
    AddShortValue(1122, &s.m_sRange, 0, 64, 1123);
    AddShortValue(11240, &s.m_sRangePerClone, -40, 40, 11270);
    AddCheck(1157, &s.m_bKeepAtEnd);
    AddCheck(1393, &s.m_bLifetime);
    AddShortValue(1394, &s.m_sLifetime, 1, 999, 1395);
    AddShortValue(11241, &s.m_sLifetimePerClone, -99, 99, 11271);
    AddCheck(1146, &s.m_bVanishOnShot);
    AddCharValue(1124, &s.m_cVanishValue, 1, 9, 1125);
    AddCheck(1149, &s.m_bPierceBlocks);
    AddCheck(1150, &s.m_bPierceCharas);
    AddCheck(1159, &s.m_bPierceBlockCharas);
    AddIntValue(1065, &s.m_nPower, -999999, 999999, 1066);
    AddCharValue(1067, &s.m_cImpact, -20, 20, 1068);
    AddShortCombo(1230, &s.m_sEffect, &m_vEffectRows, 0);
    AddCharCombo(kItemPaletteCombo, &s.m_cItemPalette, EditingCommonEntry() ? ItemSourceCommonNames : ItemSourceNames);
    AddShortCombo(kItemCombo, &s.m_sItemIndex, &m_vItemRows, 1);
}

// Redraws the preview after each handled message, which is how it follows typing and picking
// without a change handler of its own. The two destroy messages are left out because the window
// the picture belongs to is going away.
int cCmdShotDlg::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    int handled = cCmdDlg::DlgProc(hwnd, msg, wParam, lParam);
    if (handled && msg != WM_DESTROY && msg != WM_NCDESTROY)
        Draw();
    return handled;
}

void cCmdShotDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cCmdShotRecordDlg::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == kPickButton && HIWORD(wParam) == BN_CLICKED && m_bInitialized)
        PickGraphic();
}

// Formation and trajectory refit just their own group, and the sound combo and the pick button
// affect no other control. Other ids refresh all the check-driven enabling, and id 0 goes on to
// fit both parameter groups.
void cCmdShotDlg::OnCtrlChanged(WORD id)
{
    if (id == kFormationCombo) {
        UpdatePatternParams();
        return;
    }
    if (id == kTrajectoryCombo) {
        UpdateMoveParams();
        return;
    }
    if (id == kSoundCombo || id == kPickButton)
        return;
    EnableId(1261, !IsChecked(1148));
    EnableIds({1126, 1129}, IsChecked(1177));
    EnableIds({1122, 11240, 1157}, IsChecked(1176));
    EnableIds({1394, 11241}, IsChecked(1393));
    EnableId(1124, IsChecked(1146));
    ShowItemRows(kItemPaletteCombo, kItemCombo);
    if (id != 0)
        return;
    UpdatePatternParams();
    UpdateMoveParams();
}

// Check 1063 is forced where the formation settles the aiming by itself, so the flag agrees with
// it. Moving on to another formation only unlocks the check: it keeps the forced state, not the
// user's earlier one.
void cCmdShotDlg::UpdatePatternParams()
{
    int formation = Row(kFormationCombo);
    if (formation == kFormationThunder || formation == kFormationSurround) {
        EnableId(1063, 0);
        SetChecked(1063, 1);
    } else if (formation == kFormationBurst) {
        EnableId(1063, 0);
        SetChecked(1063, 0);
    } else {
        EnableId(1063, 1);
    }
    EnableId(1062, formation == kFormationStraightA || formation == kFormationSpread);
    UpdateFormation();
}

void cCmdShotDlg::UpdateMoveParams()
{
    int trajectory = Row(kTrajectoryCombo);
    FitParams(m_Trajectory, ShotTrajectoryParamsAt(trajectory), trajectory);
}

void cCmdShotDlg::PickGraphic()
{
    if (!s_pPick)
        return;
    // The picker shows the shot sheet laid out by shot number for this pick only; the sheet
    // that the stage view and the entry editors use is composed again afterwards.
    ComposeShotPickerSheet(g_EditorPictures[kComposedShots], g_EditorPictures[kShotSheetPicture]);
    int16_t cell = 0;
    int picked = s_pPick(&cell, kShotSheet, this, FindBound(kPickButton));
    // Runs whether or not a cell was picked, as the picker layout was composed over the shared
    // sheet.
    ComposeEditorPictures(g_EditorPictures);
    if (picked)
        FindCtrl(m_vShortValues, kGraphicEdit)->SetValue(int16_t(ShotOfPickerCell(cell)));
}

void cCmdShotDlg::Draw()
{
    CTRL_PICTURE_CLASS* picture = m_vPictures.empty() ? nullptr : &m_vPictures.At(0).m_Ctrl;
    if (!m_bInitialized || !picture || !picture->m_hCtrlDC || !picture->m_Dib.GetDC())
        return;
    cDib& surface = picture->m_Dib;
    surface.Clear(RGB(0, 0, 0));
    // Reads the edit's text, not m_Shot, so the preview shows a number that has not been stored
    // yet.
    ShotCell cell = ShotGraphicCell(FindCtrl(m_vShortValues, kGraphicEdit)->ParseText());
    const cDib& shots = g_EditorPictures[kShotSheetPicture];
    if (shots.GetDC())
        surface.Blt(0, 0, kShotCell, kShotCell, shots, cell.x, cell.y, 0);
    BitBlt(picture->m_hCtrlDC, 0, 0, kShotCell, kShotCell, surface.GetDC(), 0, 0, SRCCOPY);
}

// ---- kind 12 ----

cCmdSwordDlg::cCmdSwordDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager)
    : cCmdShotRecordDlg(kCmdSwordDialog, anchor, owner, block, manager, NewSwordDefaults)
{
    cEdCommand& c = Command();
    cEdShot& s = m_Shot;
    // There is no leading row for none here, unlike in the lists of the base: a row number is at
    // the same time an index into m_vSwordTypes, which UpdateTime relies on.
    FillDatabaseNames(m_vSwordRows, g_Database.m_vSwordTypes, nullptr, 0, 2, 0);
    if (s.m_cItemPalette == 1)
        BuildNumberedNames(m_vItemRows, g_CommonPalette.m_vItemPalette);
    else if (s.m_cItemPalette == 2)
        BuildNumberedNames(m_vItemRows, g_Stage.m_vItemPalette);

    AddCheck(1117, &c.m_bParallel);
    // The user cannot type here, but the edit has to be bound so that the value set by UpdateTime
    // can reach m_sTime.
    AddShortValue(kTimeEdit, &c.m_sTime, 1, 9999, 1114);
    AddCharValue(1261, &s.m_cFaction, 0, kForceMax, 1262);
    AddCheck(1148, &s.m_bSameFaction);
    // A sword keeps its type in m_cTrajectory, the field in which a shot keeps its trajectory.
    AddCharComboList(kSwordTypeCombo, &s.m_cTrajectory, &m_vSwordRows, 0);
    AddCharCombo(1266, &s.m_cGiant, GiantSizeNames, 1);
    AddIntValue(1065, &s.m_nPower, -999999, 999999, 1066);
    AddCharValue(1067, &s.m_cImpact, -20, 20, 1068);
    AddShortCombo(1230, &s.m_sEffect, &m_vEffectRows, 0);
    AddCharCombo(kItemPaletteCombo, &s.m_cItemPalette, EditingCommonEntry() ? ItemSourceCommonNames : ItemSourceNames);
    AddShortCombo(kItemCombo, &s.m_sItemIndex, &m_vItemRows, 1);
    AddCheck(1147, &s.m_bTransparent);
    AddCharValue(1256, &s.m_cZ, 0, 7, 1257);
    AddShortCombo(1263, &c.m_sAnime, &m_vAnimeRows, 0);
    AddShortCombo(kSoundCombo, &c.m_sSound, &m_vSoundRows, 0);
    AddCheck(1435, &c.m_bSkipOffscreen);
}

void cCmdSwordDlg::OnCtrlChanged(WORD id)
{
    if (id == kSwordTypeCombo) {
        UpdateTime();
        return;
    }
    if (id == kSoundCombo)
        return;
    EnableId(1261, !IsChecked(1148));
    ShowItemRows(kItemPaletteCombo, kItemCombo);
    if (id != 0)
        return;
    // The time follows the sword type: neither its edit nor its spin takes the user's value.
    EnableId(kTimeEdit, 0);
    UpdateTime();
}

void cCmdSwordDlg::UpdateTime()
{
    int type = Row(kSwordTypeCombo);
    // With no selection or an empty list of sword types the edit keeps its present value.
    if (type < 0 || type >= int(g_Database.m_vSwordTypes.size()))
        return;
    cDatabaseListSizes sizes(g_Database);
    FindCtrl(m_vShortValues, kTimeEdit)->SetValue(SwordDuration(sizes, type));
}
