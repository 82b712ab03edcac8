// cWorldEventDlg: the world map event dialog.
#include "editor/palettes/WorldEventDlg.h"

#include "common/InputDialogs.h"
#include "common/Paths.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/flow/CondEditorNames.h"
#include "editor/palettes/DatabasePage.h"
#include "editor/palettes/WorldMapWindow.h"
#include "records/CondNames.h"

#include <windowsx.h>

#include <cstdio>

// Edits a world map event on a copy. The constructor copies the target into m_Work and binds the
// page list to it, with m_Page as the buffer that the other page controls show. OnCommand carries
// out the list or button action, adjusts the enabled controls, then moves the controls into m_Page
// and on into the list. Accept writes m_Work over the target, while Cancel and closing drop the
// copy.
cWorldEventDlg* cWorldEventDlg::s_lpInstance = nullptr;

namespace {

constexpr int kCell = 32;
constexpr int kListAccelerators = 108;
constexpr int kListPopupMenu = 115;

// The controls that only a world (type 0) uses.
constexpr WORD kWorldOnlyIds[] = {kEventWorldNameEdit, kEventStageEdit, kEventPassableCheck, kEventReplayableCheck,
                                  kEventClearActionCombo};

// Works for a control of whatever type; an id the dialog lacks is passed over.
void EnableItem(HWND dialog, WORD id, bool enable)
{
    if (HWND item = GetDlgItem(dialog, id))
        EnableWindow(item, enable ? TRUE : FALSE);
}

} // namespace

void WorldPageRowText(std::string& out, int, cEdWorldEventPage* page)
{
    char text[32];
    std::snprintf(text, sizeof text, "ワールド番号 %d", int(page->m_nWorldNumber));
    out = text;
}

cWorldEventDlg::cWorldEventDlg(WORD resourceId, WND_CLASS* owner, cEdWorldEvent* target, cWndManager* manager,
                               CTRL_CLASS* anchor)
    : DLG_CLASS(anchor, 0, resourceId, owner, 1, manager), m_lpTarget(target)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    // The target is read here and written in Accept, so it must not be null and must outlive the
    // dialog.
    m_Work = *target;
    m_List.m_Param.Set(kEventPageList, &m_Work.m_vPages, &m_vPages, &m_Page, 1, &WorldPageRowText, 1, 1, 99, 0, 1, 0);
    m_vValues.Resize(4, CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    m_vValues.At(0).m_Param.Set(kEventNeedWorldEdit, &m_Page.m_nNeedWorld, 0, 999, 1243, 1);
    m_vValues.At(1).m_Param.Set(kEventVarValueEdit, &m_Page.m_nVarValue, -999999, 999999, 1252, 1);
    m_vValues.At(2).m_Param.Set(kEventMinScoreEdit, &m_Page.m_nMinScore, -999999, 999999, 1257, 1);
    m_vValues.At(3).m_Param.Set(kEventWorldNumberEdit, &m_Page.m_nWorldNumber, 0, 999, 1246, 1);
    m_vEdits.Resize(3, CtrlBinding<CTRL_EDIT_CLASS>());
    m_vEdits.At(0).m_Param.Set(kEventNameEdit, &m_Work.m_strName, 20, 0);
    m_vEdits.At(1).m_Param.Set(kEventWorldNameEdit, &m_Page.m_strWorldName, 20, 0);
    m_vEdits.At(2).m_Param.Set(kEventStageEdit, &m_Page.m_strStartStage, 260, 0);
    m_vChecks.Resize(2, CtrlBinding<CTRL_CHECK_CLASS<int32_t>>());
    m_vChecks.At(0).m_Param.Set(kEventPassableCheck, &m_Page.m_bPassable);
    m_vChecks.At(1).m_Param.Set(kEventReplayableCheck, &m_Page.m_bReplayable);
    // Both name lists are filled before the combos are given their addresses.
    BuildGraphicNames();
    BuildVariableNames();
    m_vCombos.Resize(5, CtrlBinding<CTRL_COMBO_CLASS<int>>());
    m_vCombos.At(0).m_Param.SetList(kEventVarCombo, &m_Page.m_nVar, &m_vVariableNames, 0);
    m_vCombos.At(1).m_Param.Set(kEventVarOpCombo, &m_Page.m_nVarOp, CompareOpNames, 0);
    m_vCombos.At(2).m_Param.SetList(kEventGraphicCombo, &m_Page.m_nGraphic, &m_vGraphicNames, 0);
    m_vCombos.At(3).m_Param.Set(kEventTypeCombo, &m_Page.m_nType, WorldEventKind, 0);
    m_vCombos.At(4).m_Param.Set(kEventClearActionCombo, &m_Page.m_nClearAction, WorldClearAction, 0);
    m_Preview.m_Param.Set(kEventPreview, kCell, kCell);
    m_vButtons.Resize(2, CtrlBinding<CTRL_BUTTON_CLASS>());
    m_vButtons.At(0).m_Param.Set(kEventVarRename);
    m_vButtons.At(1).m_Param.Set(kEventStageBrowse);
}

cWorldEventDlg::~cWorldEventDlg()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cWorldEventDlg::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cWorldEventDlg::BuildGraphicNames()
{
    m_vGraphicNames.clear();
    // Only whole rows count: a picture 330 pixels high gives 330 / 32 = 10 names. The name is one
    // above the stored number, so graphic 0 reads "1".
    const int rows = g_EditorPictures[kWorldEventPicture].GetHeight() / kCell;
    for (int i = 1; i <= rows; ++i)
        m_vGraphicNames.push_back(std::to_string(i));
}

void cWorldEventDlg::BuildVariableNames()
{
    cCheckedVector<std::string> rows;
    BuildVarNameRows(rows, g_GValInfo);
    m_vVariableNames.clear();
    // Entry 0 means no condition, the value UpdateEnables tests for. RenameVariable uses the
    // combo's number directly as an index into g_GValInfo, so the order of the entries here must
    // keep to that numbering.
    m_vVariableNames.push_back("変数条件なし");
    for (const std::string& row : rows)
        m_vVariableNames.push_back(row);
}

void cWorldEventDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    if (HWND picture = GetDlgItem(m_hWnd, kWorldMapViewId))
        ShowWindow(picture, SW_HIDE);
    AddCtrl(m_List);
    AddCtrls(m_vValues);
    AddCtrls(m_vEdits);
    AddCtrls(m_vChecks);
    AddCtrls(m_vCombos);
    AddCtrl(m_Preview);
    AddCtrls(m_vButtons);
    CTRL_LIST_CLASS<cEdWorldEventPage>& list = m_List.m_Ctrl;
    list.SetAccelerators(kListAccelerators, 40009, 40001, 40007, 0, 40033, 0, 40032);
    list.SetPopupMenu(kListPopupMenu, 40038, 40039, 40040, 0, 40042, 0, 40043);
    list.ResetSelection(0, 1);
    list.Refill();
    DataToCtrlAll();
    // This reads the choices shown in the combos, so it has to follow their filling. The flag
    // comes last: until it is set, OnCommand neither adjusts nor stores, and notifications sent
    // during the filling cannot write half-filled controls into the page.
    UpdateEnables();
    m_bInitialized = 1;
}

int cWorldEventDlg::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    int result = WndProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CONTEXTMENU && m_bInitialized) {
        // The macros keep the sign, which screen positions left of or above the primary monitor
        // need.
        m_List.m_Ctrl.PopupAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        result = 1;
    } else if (msg == WM_CLOSE) {
        End(0);
        result = 1;
    }
    if (!result)
        return 0;
    // Each handled message redraws the preview, except the one that announces the window's end.
    if (msg != WM_DESTROY)
        DrawGraphic();
    return 1;
}

void cWorldEventDlg::UpdateEnables()
{
    CTRL_COMBO_CLASS<int>* variable = FindCtrl(m_vCombos, kEventVarCombo);
    const bool withVariable = variable && variable->GetCurData() != 0;
    EnableCtrl(m_vValues, kEventVarValueEdit, withVariable);
    EnableCtrl(m_vCombos, kEventVarOpCombo, withVariable);
    CTRL_COMBO_CLASS<int>* type = FindCtrl(m_vCombos, kEventTypeCombo);
    // A missing combo gives -1, which, like an unknown type, leaves the stage controls as they
    // are.
    const int kind = type ? type->GetCurData() : -1;
    if (kind != kWorldEventWorld && kind != kWorldEventRoad && kind != kWorldEventWall)
        return;
    const bool world = kind == kWorldEventWorld;
    EnableCtrl(m_vValues, kEventWorldNumberEdit, world);
    // The 0 set here also makes DrawGraphic take the second column for a road or wall.
    if (!world)
        if (CTRL_EDITVAL_CLASS<int>* number = FindCtrl(m_vValues, kEventWorldNumberEdit))
            number->SetValue(0);
    for (WORD id : kWorldOnlyIds)
        EnableItem(m_hWnd, id, world);
}

void cWorldEventDlg::DrawGraphic()
{
    CTRL_PICTURE_CLASS& preview = m_Preview.m_Ctrl;
    // Before the window and the preview's device context exist there is nothing to draw on.
    if (!m_hWnd || !preview.m_hCtrlDC)
        return;
    CTRL_EDITVAL_CLASS<int>* number = FindCtrl(m_vValues, kEventWorldNumberEdit);
    CTRL_COMBO_CLASS<int>* graphic = FindCtrl(m_vCombos, kEventGraphicCombo);
    // The number is read from the text on screen, so the preview follows typing that has not been
    // stored yet.
    const int shown = number && number->m_hWnd ? number->ParseText() : m_Page.m_nWorldNumber;
    const int g = graphic ? graphic->GetCurData() : m_Page.m_nGraphic;
    preview.m_Dib.Clear(COLORREF(0));
    // Graphic 3 with world number 0 is taken from x 32, y 96; with world number 5 it is taken from
    // x 0, y 96.
    preview.m_Dib.Blt(0, 0, kCell, kCell, g_EditorPictures[kWorldEventPicture], shown == 0 ? kCell : 0, g * kCell, 1);
    BitBlt(preview.m_hCtrlDC, 0, 0, kCell, kCell, preview.m_Dib.GetDC(), 0, 0, SRCCOPY);
}

void cWorldEventDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CanCommand())
        return;
    DLG_CLASS::OnCommand(wParam, lParam);
    CTRL_LIST_CLASS<cEdWorldEventPage>& list = m_List.m_Ctrl;
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    bool listChanged = false;
    if (id == kEventPageList && code == LBN_SELCHANGE) {
        list.OnSelChange();
        // The list already shows the new choice, so only the other controls are filled from the
        // page.
        DataToCtrlAllBut(&list);
    } else if (id == kEventPageInsert && code == BN_CLICKED) {
        listChanged = list.InsertNew() != 0;
    } else if (id == kEventPageDelete && code == BN_CLICKED) {
        listChanged = list.Delete(-1, 0) != 0;
    } else if (id == kEventVarRename && code == BN_CLICKED) {
        RenameVariable();
    } else if (id == kEventGraphicCombo || id == kEventWorldNumberEdit) {
        DrawGraphic();
    } else if (id == kEventStageBrowse && code == BN_CLICKED) {
        BrowseStage();
    } else if (id == IDOK || (id == 1000 && code == BN_CLICKED)) {
        // IDOK is what the Enter key sends in a dialog, 1000 the dialog's own button. Both ways of
        // ending return at once, skipping the store and redraw below.
        Accept();
        return;
    } else if (id == 1001 && code == BN_CLICKED) {
        End(0);
        return;
    } else {
        listChanged = list.OnCommand(wParam) || list.OnPopupCommand(wParam);
    }
    // These actions can make another page current. The other controls must show it before they are
    // stored below, or the former page's values would land in it.
    if (listChanged)
        DataToCtrlAllBut(&list);
    // UpdateEnables may set the world number itself, which can send a notification from that edit;
    // leaving its id out keeps the two from calling each other.
    if (m_bInitialized && id != kEventWorldNumberEdit)
        UpdateEnables();
    if (m_bInitialized && id != kEventPageList && GetCtrlIdOfCommand(wParam)) {
        // The controls go into their bound fields first, then StoreEdit passes the finished page
        // to the list and Refill renews the row texts. The list is left out of the loop because
        // its store needs the whole page.
        for (CTRL_CLASS* control : m_vCtrls)
            if (control->m_nType != kCtrlList)
                control->CtrlToData();
        list.StoreEdit();
        list.Refill();
    }
    RedrawList();
}

// The new name is written at once, whatever becomes of the dialog.
void cWorldEventDlg::RenameVariable()
{
    CTRL_COMBO_CLASS<int>* combo = FindCtrl(m_vCombos, kEventVarCombo);
    const int number = combo ? combo->GetCurData() : 0;
    // Entry 0 is no variable and a missing combo counts as 0; both only beep.
    if (number <= 0 || number >= int(g_GValInfo.size())) {
        MessageBeep(0);
        return;
    }
    // The input box edits a copy, so cancelling leaves the variable's name alone.
    std::string name = g_GValInfo.At(number).m_strName;
    if (!InputString(this, m_lpWndManager, &name, 12, 1, "変数名の入力", FindCtrl(m_vButtons, kEventVarRename), 0))
        return;
    g_GValInfo.At(number).m_strName = name;
    // The entries contain the names, so they are built again and handed to the combo, and the same
    // variable is then chosen again.
    BuildVariableNames();
    combo->SetItems(&m_vVariableNames);
    combo->SetCurData(number);
    SaveCommonVarNames();
}

void cWorldEventDlg::BrowseStage()
{
    const FileRequest choice = OpenFileRequest("data\\stg4", "ステージファイルの選択", "StageFile ( *.stg4_* )", "*.stg4_*", nullptr);
    std::string path;
    // Cancelling, or a path that cannot be made relative, leaves the edit as it was.
    if (!AskFile(m_hWnd, choice, path) || !ToRelativePath(path))
        return;
    // The edit's change notification stores the path into the page.
    SetDlgItemTextA(m_hWnd, kEventStageEdit, path.c_str());
}

void cWorldEventDlg::Accept()
{
    // The list's last edit goes into m_Work before m_Work is copied.
    m_List.m_Ctrl.CtrlToData();
    // The undo step must be taken while the target still holds the old event; after the assignment
    // it would record the new one. With no map window the event is written without a step.
    if (g_lpWorldMapWindow)
        g_lpWorldMapWindow->PushUndo();
    *m_lpTarget = m_Work;
    g_EditState.g_bWorldMapModified = 1;
    End(1);
}
