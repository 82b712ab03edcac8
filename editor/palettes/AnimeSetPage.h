// cAnimeSetPage: the database window's first page, the AnimeSet database (dialog 212
// "基本アニメセット"): sets of four animations with their frame shifts, the set's sample in its
// first slot. Being always created, it also carries the window's OK, Apply and closing work.
#pragma once

#include "editor/palettes/AnimePage.h"

enum : WORD {
    kAnimeSetPageId = 212,
    kAnimeSetListId = 1159,
    kSlotListId = 1160,
    kSlotEditButton = 1067,
    kFlyShiftEdit = 1201,
    kFlyShiftSpin = 1202,
    kInvincibleShiftEdit = 1199,
    kInvincibleShiftSpin = 1200,
    kBlockShiftEdit = 1263,
    kBlockShiftSpin = 1264,
};

// "%s ×%d": the slot's name and its number of steps.
void SlotRowText(std::string& out, int index, cEdAnime* slot);

class cAnimeSetPage : public cDatabasePageOf<cEdAnimeSet> {
public:
    cAnimeSetPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cAnimeSetPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // Every message the page handles ends with the preview drawn again, without a step.
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void DrawPreview(int advance) override;
    CTRL_PICTURE_CLASS& PreviewPicture() { return m_Sample.m_Preview.m_Ctrl; }
    // The selected slot row (0 立ち … 3 飛行移動), -1 before the page exists.
    int SlotRow();
    // The flying shift the edit shows now.
    int FlyShift();

    static cAnimeSetPage* s_lpInstance;

    int m_nPreviewFrame = 0;  // the frame the preview showed last

protected:
    int PageMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void AttachControls() override;
    void UpdateEnables() override;
    bool PageCommand(WORD id, WORD code) override;
    // The stored sample shown again, then the preview takes the selected slot.
    void AfterCommand() override;
    // Writes the current set's stored sample number and frame (its first slot's) into their
    // edits when they differ from what the edits show, before the command that loaded the set
    // returns (as the animation page does).
    void ShowStoredSample();

    CtrlBinding<CTRL_LIST_CLASS<cEdAnime>> m_SlotList;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vShifts;
    SampleControls m_Sample;
    DLG_CLASS* m_lpPatternDlg = nullptr;  // the slot list's editor while it runs
    int m_bUpdating = 0;
};
