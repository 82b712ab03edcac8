// cCharaBasicPage (dialog 140): page 1 of the character sheet: inheritance, name, control, force,
// id, appearance conditions, facing, copies and start offsets. Its conditions may measure distance.
#pragma once

#include "common/CtrlBinding.h"
#include "common/ValueEdit.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/controls/ControlHandler.h"
#include "editor/palettes/CharaPage.h"
#include "editor/palettes/EntryBasicPage.h"

enum : WORD { kCharaBasicDialog = 140 };

// One instance at a time. UI thread only.
class cCharaBasicPage : public cEntryBasicPage<cEdChara, cCharaBasicPage> {
public:
    cCharaBasicPage(WND_CLASS* owner, cWndManager* manager);
    ~cCharaBasicPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The page and its preview.
    void Draw() override;

    // Handlers of the ControlHandler table.
    void OnControlChanged();
    void OnFacingChanged();
    void OnNothing() {}

    static cCharaBasicPage* s_lpInstance;
    cCheckedVector<ControlHandler<cCharaBasicPage>> m_vHandlers;

private:
    void BindOwn() override;
    // Group 1 ("操作") of a placed or default character is never edited here.
    void LockFixedControls() override;
    void LockFixedInherit() override;
    void FollowOperation() override;
};
