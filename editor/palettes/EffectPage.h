// cEffectPage: the database window's page of the Effect database (dialog 211 "エフェクト"):
// effect animations cut from a bitmap under bmp\effect\, with their cell size, the enlarging
// switch and their frames, each frame edited in the effect frame dialog.
#pragma once

#include "editor/palettes/DatabasePage.h"
#include "records/EffectRecords.h"

#include <string>

enum : WORD {
    kEffectPageId = 211,
    kEffectPageListId = 1158,
    kEffectWidthEdit = 11210,
    kEffectWidthSpin = 11212,
    kEffectHeightEdit = 11211,
    kEffectHeightSpin = 11166,
    kEffectGiantCheck = 1225,
    kEffectFrameListId = 1206,
    kEffectFrameInsertButton = 1227,
    kEffectFrameEditButton = 1228,
    kEffectFrameDeleteButton = 1229,
};

// "%d-%d": the frame's cell and display time (1/10 s).
void EffectFrameRowText(std::string& out, int index, cEdEffectFrame* frame);

class cEffectPage : public cItemListPageOf<cEdEffect, cEdEffectFrame> {
public:
    cEffectPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cEffectPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    CTRL_LIST_CLASS<cEdEffectFrame>& Frames() { return Items(); }

    static cEffectPage* s_lpInstance;

protected:
    cCheckedVector<cEdEffectFrame>& ItemsOf(cEdEffect& effect) override { return effect.m_vFrames; }
    void AttachControls() override;
    void UpdateEnables() override { SyncNameWithFile(); }
    const FileRequest* PageFileRequest() const override;

    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vValues;
};
