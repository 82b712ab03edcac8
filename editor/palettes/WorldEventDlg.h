// cWorldEventDlg (dialog 161): one world map event, its name and its pages, each with what the
// event is while the page applies and the conditions under which it applies.
#pragma once

#include "common/CheckCtrl.h"
#include "common/Dlg.h"
#include "common/EditBox.h"
#include "common/ValueEdit.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/controls/ListCtrl.h"
#include "records/WorldEvent.h"

#include <string>

enum {
    kWorldEventDialogId = 161,
    kEventNameEdit = 1002,
    kEventPageList = 1254,
    kEventPageInsert = 1066,
    kEventPageDelete = 1067,
    kEventNeedWorldEdit = 1242,
    kEventVarCombo = 1249,
    kEventVarRename = 1250,
    kEventVarValueEdit = 1251,
    kEventVarOpCombo = 1253,
    kEventMinScoreEdit = 1256,
    kEventPreview = 1070,
    kEventGraphicCombo = 1032,
    kEventTypeCombo = 1033,
    kEventWorldNameEdit = 1255,
    kEventStageEdit = 1247,
    kEventStageBrowse = 1248,
    kEventWorldNumberEdit = 1245,
    kEventPassableCheck = 1036,
    kEventReplayableCheck = 1037,
    kEventClearActionCombo = 1244,
};

// "ワールド番号 %d" of the page's world number.
void WorldPageRowText(std::string& out, int index, cEdWorldEventPage* page);

// Modal; works on a copy of the target, which only OK writes back (after one undo step of the
// world map). The caller owns the target and the dialog. UI thread only.
class cWorldEventDlg : public DLG_CLASS {
public:
    // With an anchor the dialog opens with its top-left corner at the anchor's, kept inside the
    // work area; without one, where the template puts it.
    cWorldEventDlg(WORD resourceId, WND_CLASS* owner, cEdWorldEvent* target, cWndManager* manager,
                   CTRL_CLASS* anchor = nullptr);
    ~cWorldEventDlg() override;

    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The comparison only with a variable; the stage-related controls only for a world (the
    // world number of a road or wall is 0).
    void UpdateEnables();
    // The page's graphic as the preview: the second column while the world number shows 0.
    void DrawGraphic();
    // "1" .. n for the n rows of the event picture.
    void BuildGraphicNames();
    // "変数条件なし", then "001 name" for each common variable.
    void BuildVariableNames();

    static cWorldEventDlg* s_lpInstance;

    cEdWorldEvent* m_lpTarget = nullptr;
    cEdWorldEvent m_Work;
    cCheckedVector<cEdWorldEventPage> m_vPages;
    cEdWorldEventPage m_Page;
    CtrlBinding<CTRL_LIST_CLASS<cEdWorldEventPage>> m_List;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vValues;
    cCheckedVector<CtrlBinding<CTRL_EDIT_CLASS>> m_vEdits;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<int32_t>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<int>>> m_vCombos;
    CtrlBinding<CTRL_PICTURE_CLASS> m_Preview;
    cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>> m_vButtons;
    cCheckedVector<std::string> m_vGraphicNames;
    cCheckedVector<std::string> m_vVariableNames;

private:
    void RenameVariable();
    void BrowseStage();
    void Accept();
};
