// cCharaGroupWindow: the tool window that shows which of the 60 character groups the
// characters placed in the stage use; it edits nothing.
#pragma once

#include "common/CheckCtrl.h"
#include "common/Dlg.h"
#include "editor/palettes/CharaGroups.h"

class cStageEditWindow;

enum { kCharaGroupDialogId = 271 };

// Made by the stage edit window with the palette windows and living as long as it; its
// placement is kept in g_EditConfig. UI thread only.
class cCharaGroupWindow : public DLG_CLASS {
public:
    cCharaGroupWindow(cStageEditWindow& owner, cWndManager* manager);
    ~cCharaGroupWindow() override;

    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    // The shared commands of accelerator table 105 go to the stage edit window.
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Checks exactly the buttons of the groups the stage's characters use.
    void Draw() override;

    static cCharaGroupWindow* s_lpInstance;

    cStageEditWindow* m_lpStageWindow = nullptr;
    int32_t m_nGroups[kCharaGroupCount] = {};  // what the buttons are bound to: always 0
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<int32_t>>> m_vButtons;
};
