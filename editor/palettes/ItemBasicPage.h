// cItemBasicPage (dialog 202): page 1 of the item sheet: inheritance, name, appearance
// conditions, start offsets, graphic, Z, transparency and mark.
#pragma once

#include "common/CtrlBinding.h"
#include "common/ValueEdit.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/controls/ControlHandler.h"
#include "editor/palettes/EntryBasicPage.h"
#include "editor/palettes/GraphicMarkHandlers.h"

enum : WORD { kItemBasicDialog = 202 };

// Flags 0-7 of an item's 13 inherit flags, with their checks and locked controls.
extern const EntryPageLayout kItemBasicLayout;

// One instance at a time. UI thread only.
class cItemBasicPage : public cEntryBasicPage<cEdItem, cItemBasicPage> {
public:
    cItemBasicPage(WND_CLASS* owner, cWndManager* manager);
    ~cItemBasicPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The page and both previews, drawn from the values as typed.
    void Draw() override;

    // Handlers of the ControlHandler table.
    void OnSheetChanged();
    void OnRedrawPreviews();
    void OnPickGraphic() { PickPageGraphic(*this); }
    void OnMarkModeChanged() { FollowMarkMode(*this); }
    void OnPickMark() { PickPageMark(*this); }

    static cItemBasicPage* s_lpInstance;
    cCheckedVector<ControlHandler<cItemBasicPage>> m_vHandlers;

private:
    void BindOwn() override;
};
