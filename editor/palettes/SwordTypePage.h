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

class cSwordTypePage : public cItemListPageOf<cEdSwordType, cEdSwordPos> {
public:
    cSwordTypePage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cSwordTypePage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    CTRL_LIST_CLASS<cEdSwordPos>& Positions() { return Items(); }

    static cSwordTypePage* s_lpInstance;

protected:
    cCheckedVector<cEdSwordPos>& ItemsOf(cEdSwordType& type) override { return type.m_vPositions; }
    void AttachControls() override;
    // The name follows the left bitmap's file name.
    void UpdateEnables() override { SyncNameWithFile(kSwordLeftPathEdit); }
    // The two "参照" buttons, then the position list.
    bool PageCommand(WORD id, WORD code) override;
};
