// cSwordTypePage: the database window's page of the SwordType database (dialog 222 "ソードタイプ"):
// named sword graphics with a bitmap for each facing and their positions, each position edited
// in the sword position dialog.
#pragma once

#include "editor/controls/ListInstances.h"
#include "editor/palettes/DatabasePage.h"
#include "records/SwordRecords.h"

enum : WORD {
    kSwordTypePageId = 222,
    kSwordLeftPathEdit = 1208,
    kSwordLeftBrowseButton = 1209,
    kSwordRightPathEdit = 1210,
    kSwordRightBrowseButton = 1211,
    kSwordPosEditButton = 1212,
    kSwordPosDeleteButton = 1213,
    kSwordPosInsertButton = 1214,
};

class cSwordTypePage : public cDatabasePageOf<cEdSwordType> {
public:
    cSwordTypePage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cSwordTypePage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // The position the position list shows as current, in the edit buffer; null for none.
    cEdSwordPos* CurrentPosition();
    CTRL_LIST_CLASS<cEdSwordPos>& Positions() { return m_PosList.m_Ctrl; }

    static cSwordTypePage* s_lpInstance;

protected:
    void AttachControls() override;
    // The name follows the left bitmap's file name.
    void UpdateEnables() override { SyncNameWithFile(kSwordLeftPathEdit); }
    bool PageCommand(WORD id, WORD code) override;
    // The position list's keys and popup commands when the main list did nothing.
    int ListKeyCommand(WPARAM wParam) override;
    void PopupAt(POINT screenPoint) override;

    CtrlBinding<CTRL_LIST_CLASS<cEdSwordPos>> m_PosList;
    DLG_CLASS* m_lpPosDlg = nullptr;  // the position dialog while it runs
};
