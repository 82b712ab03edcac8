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

class cEffectPage : public cDatabasePageOf<cEdEffect> {
public:
    cEffectPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cEffectPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // The frame the frame list shows as current, in the edit buffer; null for none.
    cEdEffectFrame* CurrentFrame();
    CTRL_LIST_CLASS<cEdEffectFrame>& Frames() { return m_FrameList.m_Ctrl; }

    static cEffectPage* s_lpInstance;

protected:
    void AttachControls() override;
    void UpdateEnables() override { SyncNameWithFile(); }
    bool PageCommand(WORD id, WORD code) override;
    // The frame list's keys and popup commands when the main list did nothing.
    int ListKeyCommand(WPARAM wParam) override;
    void PopupAt(POINT screenPoint) override;
    const FileChoice* PageFileChoice() const override;

    CtrlBinding<CTRL_LIST_CLASS<cEdEffectFrame>> m_FrameList;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vValues;
    DLG_CLASS* m_lpFrameDlg = nullptr;  // the frame dialog while it runs
};
