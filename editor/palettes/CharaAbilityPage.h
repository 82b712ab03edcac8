// cCharaAbilityPage (dialog 143): page 3 of the character sheet: the abilities (HP, SP, body
// attack, defence, impact resistance, inertia), the action condition (range, judge type, group)
// and what defeating the character yields, with the item-holding switch.
#pragma once

#include "common/CtrlBinding.h"
#include "common/ValueEdit.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/controls/ControlHandler.h"
#include "editor/palettes/CharaPage.h"

#include <string>

enum : WORD { kCharaAbilityDialog = 143 };

// One instance at a time; it never writes back (the basic page does). UI thread only.
class cCharaAbilityPage : public cCharaSidePage<cCharaAbilityPage> {
public:
    // entries: the basic page's working list (null for a placed or default character).
    cCharaAbilityPage(WND_CLASS* owner, cWndManager* manager, cCheckedVector<cEdChara>* entries);
    ~cCharaAbilityPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The page and its preview.
    void Draw() override;

    // Handlers of the ControlHandler table.
    void OnRangeChanged();
    void OnGroupChanged();
    void OnNothing() {}

    static cCharaAbilityPage* s_lpInstance;
    cCheckedVector<std::string> m_vEffectNames;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vIntValues;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<char>>> m_vSignedByteValues;
    cCheckedVector<ControlHandler<cCharaAbilityPage>> m_vHandlers;

private:
    friend class cCharaSidePage<cCharaAbilityPage>;

    void Bind();
    void AttachOwn(int again) override;
};
