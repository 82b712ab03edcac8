// cCharaDisplayPage (dialog 200): page 2 of the character sheet: how the character looks (graphic,
// anime set, Z, transparency, chara effects, mark) and its states (direction, flying,
// invincibility, block, giant size, scroll synchronisation, sight).
#pragma once

#include "common/CtrlBinding.h"
#include "common/ValueEdit.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/controls/ControlHandler.h"
#include "editor/palettes/GraphicMarkHandlers.h"
#include "editor/palettes/CharaPage.h"

#include <string>

enum : WORD { kCharaDisplayDialog = 200 };

// One instance at a time; it never writes back (the basic page does). UI thread only.
class cCharaDisplayPage : public cCharaSidePage<cCharaDisplayPage> {
public:
    // entries: the basic page's working list (null for a placed or default character).
    cCharaDisplayPage(WND_CLASS* owner, cWndManager* manager, cCheckedVector<cEdChara>* entries);
    ~cCharaDisplayPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The page and both previews, drawn from the controls' current values.
    void Draw() override;

    // Handlers of the ControlHandler table.
    void OnSheetChanged();
    void OnRedrawPreviews() { Draw(); }
    void OnPickGraphic() { PickPageGraphic(*this); }
    void OnMarkModeChanged() { FollowMarkMode(*this); }
    void OnPickMark() { PickPageMark(*this); }
    void OnSightChanged();

    static cCharaDisplayPage* s_lpInstance;
    cCheckedVector<std::string> m_vAnimeSetNames;
    cCheckedVector<std::string> m_vCharaEffectNames;
    cCheckedVector<ControlHandler<cCharaDisplayPage>> m_vHandlers;

private:
    friend class cCharaSidePage<cCharaDisplayPage>;

    // The controls bound to the copy, and the anime set and effect rows they show.
    void Bind();
};
