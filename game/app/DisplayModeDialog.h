// DisplayModeDialog: the start-up question of the drawing back end (dialog 103), stored in
// user_data\Boot.dat.
#pragma once

#include "base/CheckedVector.h"
#include "common/CheckCtrl.h"
#include "common/Dlg.h"
#include "common/RadioCtrl.h"

class cBootData;

constexpr WORD kDisplayModeDialog = 103;

// Modal. "ゲーム開始" stores the choice, saves the file (a failed save still lets the choice
// apply to this run) and ends with IDOK; "ゲーム中止" and closing end with 0 and save nothing.
class DisplayModeDialog : public DLG_CLASS {
public:
    // Placed over the middle of the parent window, the cursor over "ゲーム開始". The caption is
    // the game's title.
    DisplayModeDialog(WND_CLASS* parent, cWndManager* manager, cBootData& boot, const char* title);

    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    cCheckedVector<CtrlBinding<CTRL_RADIO_CLASS<int32_t>>> m_vRadios;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<int32_t>>> m_vChecks;

private:
    static DisplayModeDialog* s_lpInstance;
    cBootData& m_Boot;
    const char* m_szTitle;
};

// The back end of this run: Direct3D (1) or DirectDraw (0) as System.ini names it (0 or 1), or,
// for 2 and more, as user_data\Boot.dat keeps it, asking with the dialog unless the player chose
// not to be asked again. False when the player stopped the game in the dialog.
bool ChooseDrawBackEnd(int iniDirect3D, WND_CLASS* parent, cWndManager* manager, cBootData& boot,
                       const char* title, int& direct3D);
