// The dialogs of command kinds 11 (shot) and 12 (sword) over the command's shot record, the
// frame they share with the summon dialogs, the shot graphics' cells and the picker of shots.
#pragma once

#include "common/Dib.h"
#include "editor/flow/CmdDialogs.h"
#include "records/EdShot.h"
#include "records/EffectParamSpec.h"

#include <cstdint>
#include <string>

enum : WORD {
    kCmdShotDialog = 209,
    kCmdSwordDialog = 224,
};

// Shot graphic n is the 16 × 16 cell at (32 × (n ÷ 30), 16 × (n mod 30)) of the shot bitmap, the
// first of its two frames (the second lies 16 dots to its right): what the game draws for n.
struct ShotCell {
    int x;
    int y;
};
ShotCell ShotGraphicCell(int graphic);

// The shot picker numbers its cells from 0 while shot graphics count from 1: cell c (column
// c ÷ 15, row c mod 15 of 32 × 32 cells) shows shot c + 1, so every stored number 1..120 has a
// cell and a pick gives the number the cell shows.
int ShotOfPickerCell(int cell);
// Lays the shots 1..120 of the shot bitmap into those cells, each centred; the sheet is cleared
// to black first.
void ComposeShotPickerSheet(cDib& sheet, const cDib& shots);

// The cell picker the "一覧" button opens: sheet 0..4 (3 the shots), anchored at the button; 1
// with the cell in *cell when one was clicked. The editor installs its picker; without one
// nothing is picked.
using GraphicPickFn = int (*)(int16_t* cell, int sheet, WND_CLASS* owner, CTRL_CLASS* anchor);
void SetGraphicPicker(GraphicPickFn pick);
// Runs the installed picker on sheet 0..4; 0 without one.
int PickWithGraphicPicker(int16_t* cell, int sheet, WND_CLASS* owner, CTRL_CLASS* anchor);

// A kind dialog over a copy of the command's shot record: OK stores the copy into the command,
// so Cancel leaves an existing command as it was, and a command that lacks its record gets one
// only then. A new command gets a default record (with `defaults`) at once, which stays when
// cancelled (the list then drops the command). The formation group's three parameters follow
// the formation; choosing a sound in 1131 plays it.
class cCmdShotRecordDlg : public cCmdDlg {
public:
    using ShotDefaults = void (*)(cEdCommand& command, cEdShot& shot);
    cCmdShotRecordDlg(WORD dialogId, CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                      cWndManager* manager, ShotDefaults defaults);
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnStored() override;

    cEdShot m_Shot;
    cCheckedVector<std::string> m_vSoundRows;  // "なし", then "01 name" …
    cCheckedVector<std::string> m_vAnimeRows;
    cCheckedVector<std::string> m_vEffectRows;

protected:
    struct ParamGroup {
        WORD labels[3];
        WORD edits[3];
        int8_t remembered;  // the code the edits were last fitted to; -1 before the first
    };
    // 12641 with the parameters 1041..1043 labelled by 1151..1153.
    void AddFormationGroup();
    void AddParamEdits(ParamGroup& group, int16_t* values, const WORD spins[3]);
    // Labels the three statics by the specs of the code, enables each edit that has a label
    // and fits it to its parameter row's limits; a code other than the remembered one (once one is
    // remembered) loads the specs' defaults.
    void FitParams(ParamGroup& group, const EffectParamSpec* specs, int code);
    void UpdateFormation();
    // The item rows of the palette that the row of `paletteCombo` names (0 none, 1 common, 2
    // stage) into the combo `itemCombo`, enabled only with a palette.
    void ShowItemRows(WORD paletteCombo, WORD itemCombo);

    ParamGroup m_Formation = {{1151, 1152, 1153}, {1041, 1042, 1043}, -1};
    cCheckedVector<std::string> m_vItemRows;
    cCheckedVector<std::string> m_vItemPalettes;  // なし, コモンパレット (, ステージパレット)
};

// Kind 11: count, formation, direction and angles, fire position, trajectory with its three
// parameters, speed, acceleration, distance, lifetime, hits and the item a hit gives; the
// graphic is previewed from the shot bitmap and picked from the shot sheet.
class cCmdShotDlg : public cCmdShotRecordDlg {
public:
    cCmdShotDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // After creation (0) also the formation and trajectory groups; 12641 and 1265 fit only
    // their group.
    void OnCtrlChanged(WORD id) override;
    // The preview of the graphic the edit 1036 shows.
    void Draw() override;
    void UpdatePatternParams();
    void UpdateMoveParams();
    void PickGraphic();

    ParamGroup m_Trajectory = {{1154, 1155, 1156}, {1044, 1058, 1060}, -1};
};

// Kind 12: the sword type (its positions' summed time is the command's time), force, power,
// impact, effect, the item a hit gives, Z and transparency.
class cCmdSwordDlg : public cCmdShotRecordDlg {
public:
    cCmdSwordDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCtrlChanged(WORD id) override;
    // The time edit (which cannot be typed into) shows the chosen sword type's time.
    void UpdateTime();

    cCheckedVector<std::string> m_vSwordRows;
};
