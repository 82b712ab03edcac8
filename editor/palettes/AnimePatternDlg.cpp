// The animation pattern dialog.
#include "editor/palettes/AnimePatternDlg.h"

#include "editor/palettes/AnimePreview.h"

#include <windowsx.h>

#include <cstdio>

// Edits the steps of one animation in a modal dialog that works on copies. The caller fills
// s_Context before construction, and the constructor copies the steps of that animation into two
// lists for the list control. The edits and the check are bound to m_Step, the step being edited,
// which is stored back into the list after a control changes. OK assigns the stored list to the
// animation, while Cancel and closing the window end with 0. The still picture is redrawn after
// each message once the dialog is built, so it needs no timer.
cAnimePatternDlg* cAnimePatternDlg::s_lpInstance = nullptr;
AnimePatternContext cAnimePatternDlg::s_Context;

// A step with frame 3 and time 10 reads "3-10", with the mark in front when it runs the command.
void PatternRowText(std::string& out, int, cEdAnimePattern* step)
{
    char text[64];
    std::snprintf(text, sizeof text, step->m_bRunCommand ? "実行 %d-%d" : "%d-%d", int(step->m_nFrame),
                  int(step->m_nTime));
    out = text;
}

cAnimePatternDlg::cAnimePatternDlg(CTRL_CLASS* anchor, int center, WORD resourceId, WND_CLASS* owner, int kind,
                                   cWndManager* manager)
    : DLG_CLASS(anchor, center, resourceId, owner, kind, manager), m_Context(s_Context)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    cEdAnime& anime = *m_Context.m_lpAnime;
    // OnCreate selects row 0, so at least one step must exist. It goes into the caller's animation
    // before the copies are taken, so all three lists agree.
    if (anime.m_vPatterns.empty())
        anime.m_vPatterns.push_back(cEdAnimePattern());
    m_vStored.assign(anime.m_vPatterns.begin(), anime.m_vPatterns.end());
    m_vWork.Assign(m_vStored);
    m_List.m_Param.Set(kPatternListId, &m_vStored, &m_vWork, &m_Step, 1, PatternRowText, 0, 1, 99, 0, 1, 0);
    m_vChecks.Resize(1, CtrlBinding<CTRL_CHECK_CLASS<int32_t>>());
    m_vChecks.At(0).m_Param.Set(kPatternRunCheck, &m_Step.m_bRunCommand);
    m_vValues.Resize(2, CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    m_vValues.At(0).m_Param.Set(kPatternFrameEdit, &m_Step.m_nFrame, 0, 299, kPatternFrameSpin, 1);
    m_vValues.At(1).m_Param.Set(kPatternTimeEdit, &m_Step.m_nTime, 1, 9999, kPatternTimeSpin, 1);
    m_vButtons.Resize(4, CtrlBinding<CTRL_BUTTON_CLASS>());
    const WORD buttons[] = {kPatternInsertButton, kPatternDeleteButton, kPatternOkButton, kPatternCancelButton};
    for (int i = 0; i < 4; ++i)
        m_vButtons.At(i).m_Param.Set(buttons[i]);
    m_Preview.m_Param.Set(kPatternPreview, 32, 32);
}

cAnimePatternDlg::~cAnimePatternDlg()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cAnimePatternDlg::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

int cAnimePatternDlg::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    int result = WndProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CONTEXTMENU && m_bInitialized) {
        // The macros keep the sign of the coordinates: on a monitor left of the main one, x can be
        // -8, which LOWORD would turn into 65528.
        m_List.m_Ctrl.PopupAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        result = 1;
    } else if (msg == WM_CLOSE) {
        End(0);
        result = 1;
    }
    // Drawing waits until OnCreate has finished and stops at WM_DESTROY, when the window is going
    // away.
    if (m_bInitialized && msg != WM_DESTROY)
        DrawStill();
    return result;
}

void cAnimePatternDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    AddCtrl(m_List);
    AddCtrls(m_vChecks);
    AddCtrls(m_vValues);
    AddCtrls(m_vButtons);
    AddCtrl(m_Preview);
    m_List.m_Ctrl.SetMenus(kItemListMenus);
    // The row is selected before DataToCtrlAll so that the edits open with the values of its step.
    m_List.m_Ctrl.SetCurSel(0, 1);
    // A basic animation set's steps cannot be marked; the stored mark still shows.
    if (m_Context.m_bFromSet)
        EnableCtrl(m_vChecks, kPatternRunCheck, 0);
    DataToCtrlAll();
    // Set last, so messages sent while the controls are being made draw nothing.
    m_bInitialized = 1;
}

void cAnimePatternDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCommand(wParam, lParam);
    CTRL_LIST_CLASS<cEdAnimePattern>& list = m_List.m_Ctrl;
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (code == BN_CLICKED && id == kPatternOkButton) {
        // Takes in what the controls show before the steps are copied out, so a value just typed
        // is not lost.
        CtrlToDataAll();
        m_Context.m_lpAnime->m_vPatterns.assign(m_vStored.begin(), m_vStored.end());
        End(1);
        return;
    }
    if (code == BN_CLICKED && id == kPatternCancelButton) {
        End(0);
        return;
    }
    if (code == BN_CLICKED && (id == kPatternInsertButton || id == kPatternDeleteButton)) {
        // The other controls are refreshed only if the list really inserted or deleted a step.
        if (id == kPatternInsertButton ? list.InsertNew() : list.Delete(-1, 0))
            DataToCtrlAllBut(&list);
    } else if (id == kPatternListId && code == LBN_SELCHANGE) {
        list.OnSelChange();
        DataToCtrlAllBut(&list);
    } else if (list.OnCommand(wParam) || list.OnPopupCommand(wParam)) {
        list.Refill();
        DataToCtrlAllBut(&list);
    }
    // A change in another control goes into m_Step first and from there into the list. Commands of
    // the list itself skip this, as they have just filled the controls.
    if (GetCtrlIdOfCommand(wParam) && id != kPatternListId) {
        for (CTRL_CLASS* control : m_vCtrls)
            if (control->m_nType != kCtrlList)
                control->CtrlToData();
        list.StoreEdit();
    }
    RedrawList();
}

// Adds the sample's start frame, the set shift and the step's frame: 4, 0 and 3 draw frame 7. The
// step's frame comes from the edit's text, or from m_Step while the edit has no window.
int cAnimePatternDlg::DrawStill()
{
    const cEdAnime& anime = *m_Context.m_lpAnime;
    int frame = anime.m_sSampleFrame + m_Context.m_nSetShift;
    if (CTRL_EDITVAL_CLASS<int>* edit = FindCtrl(m_vValues, kPatternFrameEdit))
        frame += edit->m_hWnd ? edit->ParseText() : m_Step.m_nFrame;
    ShowPreview(m_Preview.m_Ctrl, anime.m_cSampleKind, anime.m_sSampleNo, frame);
    return frame;
}
