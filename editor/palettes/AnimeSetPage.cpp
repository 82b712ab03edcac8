// The basic animation set page of the database window.
#include "editor/palettes/AnimeSetPage.h"

#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditWindow.h"
#include "editor/controls/ListRowTexts.h"
#include "editor/flow/CmdDialogs.h"
#include "editor/palettes/AnimePatternDlg.h"
#include "editor/palettes/AnimePreview.h"
#include "editor/palettes/DatabaseWindow.h"

#include <cstdio>

// Edits animation sets through m_Edit, the buffer the controls are bound to, while m_vWork holds
// the sets behind the main list. PageCommand deals with the slot list, the sample picker and the
// step dialog; AfterCommand then brings the sample edits in line with the stored set and loads the
// selected slot into the preview stepper. Handled messages end in DrawPreview, which combines
// sample, shift and stepper value. m_bUpdating is shared by UpdateEnables and ShowStoredSample, so
// that neither runs inside the other.
cAnimeSetPage* cAnimeSetPage::s_lpInstance = nullptr;

void SlotRowText(std::string& out, int, cEdAnime* slot)
{
    char text[64];
    // snprintf stops at 63 characters and still terminates the text, so a long name costs the row
    // its count at the end and not memory beyond the buffer.
    std::snprintf(text, sizeof text, "%s ×%d", slot->m_strName.c_str(), int(slot->m_vPatterns.size()));
    out = text;
}

cAnimeSetPage::cAnimeSetPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cDatabasePageOf(resourceId, owner, kind, manager, g_Database.m_vAnimeSets,
                      {kAnimeSetListId, 1, 0, 999, &NameRowText<cEdAnimeSet>})
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_vEdits.Resize(1, CtrlBinding<CTRL_EDIT_CLASS>());
    m_vEdits.At(0).m_Param.Set(kPageNameEdit, &m_Edit.m_strName, kDatabaseNameLength, 1);
    m_vShifts.Resize(3, CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    m_vShifts.At(0).m_Param.Set(kFlyShiftEdit, &m_Edit.m_nFlyShift, 0, 999, kFlyShiftSpin, 1);
    m_vShifts.At(1).m_Param.Set(kInvincibleShiftEdit, &m_Edit.m_nInvincibleShift, 0, 999, kInvincibleShiftSpin, 1);
    m_vShifts.At(2).m_Param.Set(kBlockShiftEdit, &m_Edit.m_nBlockShift, 0, 999, kBlockShiftSpin, 1);
    // The slots are the edit buffer's own four animations; they travel with it into the list.
    m_SlotList.m_Param.Set(kSlotListId, nullptr, &m_Edit.m_vAnimes, nullptr, 0, SlotRowText, 0, ANIMESET_SLOTS,
                           ANIMESET_SLOTS, 0, 0, 0);
    m_Sample.Bind(m_Edit.m_vAnimes.At(ANIMESET_STAND));
    BindButtons({kPageNewButton, kPageClearButton, kPageCountButton, kSlotEditButton, kSamplePickButton});
}

cAnimeSetPage::~cAnimeSetPage()
{
    // Only the page still registered clears the pointer, so destroying an older page leaves a
    // newer one reachable from StaticDlgProc.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cAnimeSetPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cAnimeSetPage::AttachControls()
{
    AttachMainList();
    AddCtrl(m_SlotList);
    // EditItem in PageCommand relies on this to make its dialog, so it has to be set before the
    // first slot is edited.
    m_SlotList.m_Ctrl.SetItemEditor(MakeItemEditor<cAnimePatternDlg>);
    AddCtrls(m_vEdits);
    AddCtrls(m_vShifts);
    m_Sample.Attach(*this);
    AddCtrls(m_vButtons);
    StartMainList();
    m_SlotList.m_Ctrl.SetCurSel(0, 0);
    m_SlotList.m_Ctrl.RestoreSel();
}

int cAnimeSetPage::SlotRow() { return m_SlotList.m_Ctrl.m_hWnd ? m_SlotList.m_Ctrl.GetCurSel() : -1; }

int cAnimeSetPage::FlyShift()
{
    CTRL_EDITVAL_CLASS<int>* edit = FindCtrl(m_vShifts, kFlyShiftEdit);
    // Reads the text on screen, so a shift just typed counts before it is stored; without a window
    // the buffer's value stands in.
    return edit && edit->m_hWnd ? edit->ParseText() : m_Edit.m_nFlyShift;
}

void cAnimeSetPage::UpdateEnables()
{
    if (m_bUpdating)
        return;
    m_bUpdating = 1;
    const int index = List().GetCurIndex();
    // Ranges follow the stored row and not m_Edit; null tells that no set is selected.
    m_Sample.UpdateRanges(m_vButtons, index >= 0 ? &m_vWork.At(index).m_vAnimes.At(ANIMESET_STAND) : nullptr);
    m_bUpdating = 0;
    DrawPreview(0);
}

void cAnimeSetPage::OnCreate(WPARAM wParam, LPARAM lParam)
{
    cDatabasePageOf::OnCreate(wParam, lParam);
    ShowStoredSample();
}

void cAnimeSetPage::ShowStoredSample()
{
    const int index = List().GetCurIndex();
    if (m_bUpdating || index < 0)
        return;
    const cEdAnime& stored = m_vWork.At(index).m_vAnimes.At(ANIMESET_STAND);
    if (!m_Sample.ShowsOtherThan(stored))
        return;
    // The edits' notifications come back as commands that are no edits; the guard keeps them
    // from updating the ranges and showing the sample again meanwhile.
    m_bUpdating = 1;
    ShowValues([this, &stored] { m_Sample.ShowStored(stored); });
    m_bUpdating = 0;
}

// Each branch returns true, which lets the command go on to its remaining work; pure selection or
// a cancelled pick is no reason to stop it.
bool cAnimeSetPage::PageCommand(WORD id, WORD code)
{
    CTRL_LIST_CLASS<cEdAnime>& slots = m_SlotList.m_Ctrl;
    if (id == kSlotListId && code == LBN_SELCHANGE) {
        slots.OnSelChange();
        return true;
    }
    if (code == BN_CLICKED && id == kSamplePickButton) {
        if (!m_Sample.Pick(this, FindCtrl(m_vButtons, kSamplePickButton)))
            ChangedNothing();
        return true;
    }
    bool edit = (code == BN_CLICKED && id == kSlotEditButton) || (id == kSlotListId && code == LBN_DBLCLK);
    int slot = slots.GetCurIndex();
    if (!edit)
        return true;
    if (slot < 0) {
        ChangedNothing();
        return true;
    }
    // Every edited slot carries the set's sample, which lives in slot 0.
    const cEdAnime& first = m_Edit.m_vAnimes.At(ANIMESET_STAND);
    cEdAnime& edited = m_Edit.m_vAnimes.At(slot);
    edited.m_cSampleKind = first.m_cSampleKind;
    edited.m_sSampleNo = first.m_sSampleNo;
    edited.m_sSampleFrame = first.m_sSampleFrame;
    // Filled before EditItem, because the dialog takes its context while it is being made. The 1
    // marks the set page as opener, and slots below ANIMESET_FLY get shift 0.
    cAnimePatternDlg::s_Context = {&edited, 1, slot >= ANIMESET_FLY ? FlyShift() : 0};
    // The slot belongs to the set's edit buffer, so an accepted edit also has to be stored in the
    // main list's row.
    if (slots.EditItem(m_lpPatternDlg, kAnimePatternDlgId, m_lpWndManager, 0, 1))
        List().StoreEdit();
    return true;
}

void cAnimeSetPage::AfterCommand()
{
    ShowStoredSample();
    int slot = m_SlotList.m_Ctrl.GetCurIndex();
    // Without a selected slot the stepper plays slot 0.
    SetPreviewAnimation(m_Edit.m_vAnimes.At(slot < 0 ? 0 : slot));
}

int cAnimeSetPage::PageMessage(UINT msg, WPARAM, LPARAM lParam)
{
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UINT(PSN_APPLY)) {
        // A failed save keeps the window open with its working copies.
        cDatabaseWindow* window = CurrentDatabaseWindow();
        if (window && !window->ApplyAll())
            SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, PSNRET_INVALID_NOCHANGEPAGE);
        // A dialog procedure's result only says that the message was handled; the answer to
        // PSN_APPLY itself travels through DWLP_MSGRESULT.
        return 1;
    }
    if (msg == WM_DESTROY) {
        BgmPreview().Stop();
        if (g_pStageEditWindow)
            g_pStageEditWindow->AfterAnimeSetChange();
        return 1;
    }
    return 0;
}

int cAnimeSetPage::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    int handled = cDatabasePage::DlgProc(hwnd, msg, wParam, lParam);
    // Nothing is drawn once the window is being destroyed. The 0 keeps ordinary messages from
    // speeding up the animation.
    if (handled && msg != WM_DESTROY)
        DrawPreview(0);
    return handled;
}

void cAnimeSetPage::DrawPreview(int advance)
{
    if (!m_bCreated)
        return;
    // A row of -1 fails the comparison and so adds no shift.
    int shift = SlotRow() >= ANIMESET_FLY ? FlyShift() : 0;
    // With start frame 4, flying shift 10 and stepper value 2 the preview shows frame 16.
    m_nPreviewFrame = PreviewFrame(m_Sample.StartFrame(), shift, advance);
    ShowPreview(m_Sample.m_Preview.m_Ctrl, m_Sample.Kind(), m_Sample.Number(), m_nPreviewFrame);
}
