// cAnimePatternDlg: the modal dialog 221 "アニメパターン" that edits the steps of one animation
// (frame, display time, "コマンドを実行する") through its own working copy, written back on OK.
#pragma once

#include "common/CheckCtrl.h"
#include "common/Dlg.h"
#include "common/ValueEdit.h"
#include "editor/controls/ListCtrl.h"
#include "records/AnimeRecords.h"

#include <string>

enum : WORD {
    kAnimePatternDlgId = 221,
    kPatternListId = 1206,
    kPatternInsertButton = 1066,
    kPatternDeleteButton = 1067,
    kPatternRunCheck = 1201,
    kPatternFrameEdit = 1202,
    kPatternFrameSpin = 1203,
    kPatternTimeEdit = 1204,
    kPatternTimeSpin = 1205,
    kPatternPreview = 1070,
    kPatternOkButton = 1000,
    kPatternCancelButton = 1001,
};

// "%d-%d" of frame and time, "実行 %d-%d" for a step that runs the command.
void PatternRowText(std::string& out, int index, cEdAnimePattern* step);

// What the opening page gives the dialog before it is made.
struct AnimePatternContext {
    cEdAnime* m_lpAnime = nullptr;  // the animation whose steps are edited
    int m_bFromSet = 0;             // opened from the animation set page: steps cannot be marked
    int m_nSetShift = 0;            // the set's flying shift, for a flying slot; else 0
};

// Made by the pages (directly, or as their slot list's item editor); the context must be set
// before. Ends with 1 after OK (steps written back), 0 after Cancel or closing.
class cAnimePatternDlg : public DLG_CLASS {
public:
    cAnimePatternDlg(CTRL_CLASS* anchor, int center, WORD resourceId, WND_CLASS* owner, int kind,
                     cWndManager* manager);
    ~cAnimePatternDlg() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The still preview of the current step; gives the frame it shows.
    int DrawStill();

    static cAnimePatternDlg* s_lpInstance;
    static AnimePatternContext s_Context;

    AnimePatternContext m_Context;
    // The steps as the list stores them on OK (the list binds vectors of its own kind); they go
    // back to the animation after that.
    cCheckedVector<cEdAnimePattern> m_vStored;
    cCheckedVector<cEdAnimePattern> m_vWork;
    cEdAnimePattern m_Step;
    CtrlBinding<CTRL_LIST_CLASS<cEdAnimePattern>> m_List;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<int32_t>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vValues;
    cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>> m_vButtons;
    CtrlBinding<CTRL_PICTURE_CLASS> m_Preview;
};
