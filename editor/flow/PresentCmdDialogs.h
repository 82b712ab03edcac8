// The dialogs of command kinds 25 to 33, all about what a character or the screen shows: the
// graphic, the animation set, an animation, an effect, a character or screen effect, a picture,
// the screen colour and a background. They do not look at the command's family: item commands of
// these kinds open them alike.
#pragma once

#include "editor/controls/SliderCtrl.h"
#include "editor/flow/CmdDialogs.h"
#include "editor/flow/FlowControlCmdDialogs.h"

#include <string>

enum : WORD {
    kCmdChangeGraphicDialog = 232,
    kCmdChangeAnimeSetDialog = 230,
    kCmdRunAnimeDialog = 227,
    kCmdRunEffectDialog = 234,
    kCmdRunCharaEffectDialog = 213,
    kCmdRunScrEffectDialog = 231,
    kCmdShowPictureDialog = 233,
    kCmdScreenColorDialog = 238,
    kCmdChangeBackDialog = 240,
};

// The int parameter slots of kinds 25 to 33. Times in 1/10 s; shifts in dots; positions in cells.
enum ChangeGraphicParam { CHANGEGRAPHIC_KIND = 0, CHANGEGRAPHIC_NO = 1, CHANGEGRAPHIC_OFFSET = 2 };
enum ChangeAnimeSetParam { CHANGEANIMESET_SET = 0 };
enum RunAnimeParam { RUNANIME_ANIME = 0 };
enum RunEffectParam {
    RUNEFFECT_EFFECT = 0,
    RUNEFFECT_POSITION = 1,
    RUNEFFECT_CELL_X = 2,
    RUNEFFECT_CELL_Y = 3,
    RUNEFFECT_OFFSET_X = 4,
    RUNEFFECT_OFFSET_Y = 5,
    RUNEFFECT_SCALE = 6,
    RUNEFFECT_PAUSE = 7,
};
// Kinds 29 and 30 alike.
enum RunCharaEffectParam { RUNCHARAEFFECT_EFFECT = 0, RUNCHARAEFFECT_MODE = 1, RUNCHARAEFFECT_LOOP = 2 };
enum RunScrEffectParam { RUNSCREFFECT_EFFECT = 0, RUNSCREFFECT_MODE = 1, RUNSCREFFECT_LOOP = 2 };
enum ShowPictureParam {
    SHOWPICTURE_PICTURE = 0,
    SHOWPICTURE_POSITION = 1,
    SHOWPICTURE_CELL_X = 2,
    SHOWPICTURE_CELL_Y = 3,
    SHOWPICTURE_OFFSET_X = 4,
    SHOWPICTURE_OFFSET_Y = 5,
    SHOWPICTURE_FRONT = 6,
    SHOWPICTURE_SCALE = 7,
    SHOWPICTURE_DURATION_MODE = 8,
    SHOWPICTURE_TIME = 9,
    SHOWPICTURE_PAUSE = 10,
    SHOWPICTURE_FOLLOW_SCREEN = 11,
    SHOWPICTURE_USE_ID = 12,
    SHOWPICTURE_ID = 13,
};
enum ScreenColorParam {
    SCREENCOLOR_R = 0,
    SCREENCOLOR_G = 1,
    SCREENCOLOR_B = 2,
    SCREENCOLOR_PERCENT = 3,
    SCREENCOLOR_RESTORE = 4,
    SCREENCOLOR_TIME = 5,
    SCREENCOLOR_FLASH = 6,
    SCREENCOLOR_FLASH_COUNT = 7,
};
enum ChangeBackParam { CHANGEBACK_NO = 0, CHANGEBACK_MODE = 1 };

// The range of a graphic number on a character's own bitmaps: 1 to entries − 1. With one entry or
// none there is nothing to choose: false, and the edit is disabled.
bool CharaExcGraphicRange(int entries, short& last);

// Kind 25: the sheet, number and frame shift of the graphic, with a 32 × 32 preview that follows
// the typed values (redrawn on painting and after every change: reading the edits' text from the
// dialog procedure itself would feed their notifications back into it). The ranges follow the sheet: a character ±19 frames, an own bitmap ±239 and
// the numbers of the Bmp_CharaExc database; the other sheets have no shift.
class cCmdChangeGraphicDlg : public cCmdDlg {
public:
    cCmdChangeGraphicDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCtrlChanged(WORD id) override;
    void Draw() override;
    // The preview of the values as typed; nothing before creation or without a surface.
    void DrawPreview(WORD pictureId);
};

// Kind 26: one AnimeSet entry, numbered from 001 for entry 0.
class cCmdChangeAnimeSetDlg : public cCmdDlg {
public:
    cCmdChangeAnimeSetDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);

    cCheckedVector<std::string> m_vRows;
};

// Kind 27: one Anime entry from entry 1.
class cCmdRunAnimeDlg : public cCmdDlg {
public:
    cCmdRunAnimeDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);

    cCheckedVector<std::string> m_vRows;
};

// Kind 28: an effect at a position, or the erase row that greys the rest; the pause decides
// whether the flow runs on alongside.
class cCmdRunEffectDlg : public cCmdSlotDlg {
public:
    cCmdRunEffectDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCtrlChanged(WORD id) override;
    void OnStored() override;

    cCheckedVector<std::string> m_vRows;
};

// Kinds 29 and 30: a character or screen effect with its play mode and loop.
class cCmdRunCharaEffectDlg : public cCmdSlotDlg {
public:
    cCmdRunCharaEffectDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);

    cCheckedVector<std::string> m_vRows;
};

class cCmdRunScrEffectDlg : public cCmdSlotDlg {
public:
    cCmdRunScrEffectDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);

    cCheckedVector<std::string> m_vRows;
};

// Kind 31: a picture at a position for a duration, or the erase row that greys the rest.
class cCmdShowPictureDlg : public cCmdSlotDlg {
public:
    cCmdShowPictureDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCtrlChanged(WORD id) override;
    void OnStored() override;

    cCheckedVector<std::string> m_vRows;
};

// Kind 32: a colour given by three trackbars with a strength, previewed in 32 × 32 (the strength
// does not enter the preview); or the return to the screen's own colours.
class cCmdScreenColorDlg : public cCmdSlotDlg {
public:
    cCmdScreenColorDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCtrlChanged(WORD id) override;
    void Draw() override;
    // The colour of the three trackbars' positions; nothing before creation or without a surface.
    void DrawPreview(WORD pictureId);
};

// Kind 33: show, hide or toggle background 1 to 8.
class cCmdChangeBackDlg : public cCmdDlg {
public:
    cCmdChangeBackDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
};
