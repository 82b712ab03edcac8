// The command palette, the kind dialog frame and the sound, music and code dialogs.
#include "editor/flow/CmdDialogs.h"

#include "common/Bgm.h"
#include "common/Mci.h"
#include "common/MessageBoxes.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/EntryEditState.h"
#include "editor/controls/NumberedNames.h"
#include "editor/flow/CodeSyntaxCheck.h"
#include "editor/flow/CondEditorNames.h"
#include "editor/flow/FlowControlCmdDialogs.h"
#include "editor/flow/JumpCmdDlg.h"
#include "editor/flow/MoveCmdDialogs.h"
#include "editor/flow/PresentCmdDialogs.h"
#include "editor/flow/ShotCmdDialogs.h"
#include "editor/flow/StatusCmdDialogs.h"
#include "editor/flow/SummonCmdDialogs.h"
#include "editor/flow/VarRename.h"
#include "records/CommandNames.h"

#include <new>
#include <vector>

namespace {
// Dialog of each kind, by the kind's number.
const WORD kKindDialogs[kCmdPaletteKinds + 1] = {
    0,   207, 208, 259, 260, 261, 214, 262, 273, 263, 243, 209, 224, 258, 256, 257, 225, 245, 244,
    239, 264, 265, 215, 266, 268, 232, 230, 227, 234, 213, 231, 233, 238, 240, 228, 229, 252,
};
// Buttons 1267..1298 carry kinds 1..32, 1300..1303 kinds 33..36; 1304..1312 carry none.
constexpr WORD kFirstButton = 1267;
constexpr WORD kSkippedButton = 1299;
constexpr WORD kOkButton = 1000;
constexpr WORD kCancelButton = 1001;
constexpr int kSoundSlot = 0;
constexpr int kBgmSlot = 0;
} // namespace

// The raw pointer is handed to the caller. Null has two meanings: a kind without a case, or an
// allocation that failed, since nothrow is used throughout.
cCmdDlg* MakeCommandKindDialog(int kind, CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                               cWndManager* manager)
{
    switch (kind) {
    case CMD_WAIT: return new (std::nothrow) cCmdWaitDlg(anchor, owner, block, manager);
    case CMD_MOVE_STRAIGHT: return new (std::nothrow) cCmdStraightMoveDlg(anchor, owner, block, manager);
    case CMD_MOVE_GROUND: return new (std::nothrow) cCmdGroundMoveDlg(anchor, owner, block, manager);
    case CMD_MOVE_CIRCLE: return new (std::nothrow) cCmdCircleMoveDlg(anchor, owner, block, manager);
    case CMD_MOVE_CHARGE: return new (std::nothrow) cCmdChargeMoveDlg(anchor, owner, block, manager);
    case CMD_MOVE_HOMING: return new (std::nothrow) cCmdHomingMoveDlg(anchor, owner, block, manager);
    case CMD_MOVE_AVOID: return new (std::nothrow) cCmdAvoidMoveDlg(anchor, owner, block, manager);
    case CMD_MOVE_DISABLE: return new (std::nothrow) cCmdDisableMoveDlg(anchor, owner, block, manager);
    case CMD_FACING: return new (std::nothrow) cCmdChangeDirDlg(anchor, owner, block, manager);
    case CMD_JUMP: return new (std::nothrow) cCmdJumpDlg(anchor, owner, block, manager);
    case CMD_SHOT: return new (std::nothrow) cCmdShotDlg(anchor, owner, block, manager);
    case CMD_SWORD: return new (std::nothrow) cCmdSwordDlg(anchor, owner, block, manager);
    case CMD_SUMMON_BLOCK: return new (std::nothrow) cCmdSummonBlockDlg(anchor, owner, block, manager);
    case CMD_SUMMON_CHARA: return new (std::nothrow) cCmdSummonCharaDlg(anchor, owner, block, manager);
    case CMD_SUMMON_ITEM: return new (std::nothrow) cCmdSummonItemDlg(anchor, owner, block, manager);
    case CMD_FLOW_OP: return new (std::nothrow) cCmdFlowOpDlg(anchor, owner, block, manager);
    case CMD_STAGE_CLEAR: return new (std::nothrow) cCmdStageClearDlg(anchor, owner, block, manager);
    case CMD_GAME_WAIT: return new (std::nothrow) cCmdGameWaitDlg(anchor, owner, block, manager);
    case CMD_MESSAGE: return new (std::nothrow) cCmdMessageDlg(anchor, owner, block, manager);
    case CMD_WARP: return new (std::nothrow) cCmdWarpDlg(anchor, owner, block, manager);
    case CMD_TARGET: return new (std::nothrow) cCmdSetTargetDlg(anchor, owner, block, manager);
    case CMD_STATUS: return new (std::nothrow) cCmdStatusOpDlg(anchor, owner, block, manager);
    case CMD_STATUS2: return new (std::nothrow) cCmdStatusOp2Dlg(anchor, owner, block, manager);
    case CMD_GET_ITEM: return new (std::nothrow) cCmdGetItemDlg(anchor, owner, block, manager);
    case CMD_GRAPHIC: return new (std::nothrow) cCmdChangeGraphicDlg(anchor, owner, block, manager);
    case CMD_ANIMESET: return new (std::nothrow) cCmdChangeAnimeSetDlg(anchor, owner, block, manager);
    case CMD_ANIME: return new (std::nothrow) cCmdRunAnimeDlg(anchor, owner, block, manager);
    case CMD_EFFECT: return new (std::nothrow) cCmdRunEffectDlg(anchor, owner, block, manager);
    case CMD_CHARA_EFFECT: return new (std::nothrow) cCmdRunCharaEffectDlg(anchor, owner, block, manager);
    case CMD_SCR_EFFECT: return new (std::nothrow) cCmdRunScrEffectDlg(anchor, owner, block, manager);
    case CMD_PICTURE: return new (std::nothrow) cCmdShowPictureDlg(anchor, owner, block, manager);
    case CMD_SCREEN_COLOR: return new (std::nothrow) cCmdScreenColorDlg(anchor, owner, block, manager);
    case CMD_BACKGROUND: return new (std::nothrow) cCmdChangeBackDlg(anchor, owner, block, manager);
    case CMD_SOUND: return new (std::nothrow) cCmdPlaySoundDlg(anchor, owner, block, manager);
    case CMD_BGM: return new (std::nothrow) cCmdPlayBgmDlg(anchor, owner, block, manager);
    case CMD_CODE: return new (std::nothrow) cCmdRunCodeDlg(anchor, owner, block, manager);
    default: return nullptr;
    }
}

namespace {
bool KindHasDialog(int kind)
{
    // A plain range test, so it relies on the kind numbers from CMD_WAIT to CMD_CODE having no
    // gaps. A kind added inside that range also needs a case in MakeCommandKindDialog, or the
    // factory returns null for it.
    return kind >= CMD_WAIT && kind <= CMD_CODE;
}

// A newly inserted sound, music or code command takes no time and runs with the next command;
// true for a new command.
bool StartsAlongside(const CommandEditBlock& block)
{
    // An existing command keeps the time and parallel flag it was saved with.
    if (!block.m_bNew)
        return false;
    // The block is const but the command it points to is not, so these writes reach the edited
    // command at once, before the dialog is shown.
    block.m_pCommand->m_sTime = 0;
    block.m_pCommand->m_bParallel = 1;
    return true;
}

// The command list a kind dialog opens over: the item's flow-change behaviour page while it runs,
// else the character sheet's behaviour page; without either, the palette's own anchor.
CTRL_CLASS* KindDialogAnchor(cCmdPaletteDlg& palette)
{
    CTRL_CLASS* list = nullptr;
    // The item sheet wins only while m_pFlows is set. A chosen sheet that returns no list still
    // ends at the palette's anchor through the last line.
    if (g_lpCurItemSheet && g_ItemFlowEdit.m_pFlows)
        list = g_lpCurItemSheet->GetCommandList();
    else if (g_lpCurCharaSheet)
        list = g_lpCurCharaSheet->GetCommandList();
    return list ? list : palette.m_lpAnchorCtrl;
}

// The default preview, played through the editor's own music object. Play succeeds only if the
// file loads and then starts; a failed load skips the start.
class cEditorBgmPreview : public cBgmPreview {
public:
    bool Play(const std::string& path) override
    {
        return g_Bgm.SetFile(kBgmSlot, path.c_str()) && g_Bgm.Play(0, kBgmSlot, 1, 0, 1);
    }
    void Stop() override { g_Bgm.Stop(); }
};

cEditorBgmPreview s_EditorBgmPreview;
// Null selects the editor's own preview, so BgmPreview always has an object to return.
cBgmPreview* s_lpBgmPreview = nullptr;
} // namespace

WORD CmdPaletteButtonId(int entry)
{
    // Zero stands for "no such button", both for entry 0 and for entries past the end.
    if (entry < 1 || entry >= kCmdPaletteEntries)
        return 0;
    // Ids run on from 1267 but jump over 1299. Entry 32 gives 1298 and stays; entry 33 gives 1299
    // and becomes 1300; entry 34 gives 1300 and becomes 1301.
    WORD id = WORD(kFirstButton + entry - 1);
    return id >= kSkippedButton ? WORD(id + 1) : id;
}

WORD CmdKindDialogId(int kind)
{
    // Checks the bounds before indexing and gives 0 outside them, which the palette reads as "no
    // dialog". Kind 1 gives 207 and kind 36 gives 252.
    return kind >= 1 && kind <= kCmdPaletteKinds ? kKindDialogs[kind] : 0;
}

// ---- palette ----

cCmdPaletteDlg::cCmdPaletteDlg(CTRL_CLASS* anchor, int center, WND_CLASS* owner, const CommandEditBlock& block,
                               cWndManager* manager)
    : cSingletonDlg(anchor, center, kCmdPaletteDialog, owner, manager), m_Block(block)
{
    // Entries start at 1, so slot 0 of m_Buttons stays unused and an entry number doubles as the
    // kind number. Entries above kCmdPaletteKinds get a button id but no dialog id, a null dialog
    // slot and a shown flag of 0.
    for (int entry = 1; entry < kCmdPaletteEntries; ++entry) {
        bool kind = entry <= kCmdPaletteKinds;
        m_Buttons[entry].Set(CmdPaletteButtonId(entry), CmdKindDialogId(entry), kind ? &m_lpKindDlg[entry] : nullptr,
                             entry, kind ? 1 : 0);
        m_vButtons.push_back(CtrlBinding<CTRL_BUTTON_CLASS>());
        m_vButtons.back().m_Param.Set(m_Buttons[entry].m_wButtonId);
    }
}

int cCmdPaletteDlg::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A zero result ends here without a redraw; otherwise the command list is repainted after the
    // message has been dealt with.
    if (!DlgProcEndOnClose(hwnd, msg, wParam, lParam))
        return 0;
    Draw();
    return 1;
}

void cCmdPaletteDlg::Draw()
{
    // Repaints the parent's list rather than the palette itself, so the effect of a command edit
    // shows there.
    if (m_lpParentClass)
        m_lpParentClass->RedrawList();
    else
        DebugErrorBoxF("m_lpParentClass->RedrawList()できない！ m_lpParentClass->RedrawList() = %u", 0u);
}

void cCmdPaletteDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    AddCtrls(m_vButtons);
    for (int entry = 1; entry < kCmdPaletteEntries; ++entry) {
        HWND button = GetDlgItem(m_hWnd, m_Buttons[entry].m_wButtonId);
        // Entries without a kind still have a button in the dialog template, so they are hidden
        // instead of labelled.
        if (m_Buttons[entry].m_bShown)
            SetWindowTextA(button, CommandKindNames[entry].name);
        else
            ShowWindow(button, SW_HIDE);
    }
    m_bInitialized = 1;
    int kind = m_Block.m_pCommand->m_cKind;
    // Editing an existing command skips the choice of kind by clicking the matching button in
    // code: kind 34 sends a click for button 1301. SendMessage to a window of the same thread runs
    // OnCommand before it returns, so the initialized flag and the captions must be set first.
    if (!m_Block.m_bNew && kind >= 1 && kind <= kCmdPaletteKinds)
        SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(m_Buttons[kind].m_wButtonId, BN_CLICKED), 0);
}

void cCmdPaletteDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCommand(wParam, lParam);
    for (int entry = 1; entry <= kCmdPaletteKinds; ++entry) {
        // Buttons with no dialog id are passed over, so a match always names a kind that has a
        // dialog.
        if (LOWORD(wParam) != m_Buttons[entry].m_wButtonId || !m_Buttons[entry].m_wDialogId)
            continue;
        // Family and kind are stored before the dialog is built, because the cCmdDlg constructor
        // asks the command for its ParamCount() and sizes the parameters by it.
        m_Block.m_pCommand->m_cFamily = 0;
        m_Block.m_pCommand->m_cKind = uint8_t(entry);
        // The kind dialog's result becomes the palette's own result, so both end together. The
        // return keeps the loop from touching the palette after that.
        End(OpenCommandKindDialog(entry, *this));
        return;
    }
}

int OpenCommandKindDialog(int kind, cCmdPaletteDlg& palette)
{
    // This test must come before the slot is used: entries without a kind hold a null m_ppDialog,
    // which the next statement would dereference.
    if (!KindHasDialog(kind))
        return 0;
    // The slot is passed together with a factory, so LaunchKindDialog controls when the dialog is
    // constructed.
    return LaunchKindDialog(*palette.m_Buttons[kind].m_ppDialog, [&] {
        return MakeCommandKindDialog(kind, KindDialogAnchor(palette), &palette, palette.m_Block,
                                     palette.m_lpWndManager);
    });
}

// ---- kind dialog frame ----

cCmdDlg::cCmdDlg(WORD dialogId, CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                 cWndManager* manager)
    : cKindDlgFrame(dialogId, anchor, owner, block, manager)
{
    PlaceAtCommandPage();
    // Growing fills the new parameters with 0 and keeps the old values; shrinking drops the
    // surplus. It happens in the base constructor so that derived constructors can bind controls
    // to Param(n) addresses afterwards. Resizing later could move the storage and leave those
    // bindings dangling.
    Command().m_vParams.resize(std::size_t(Command().ParamCount()), 0);
}

void cCmdDlg::PlaceAtCommandPage()
{
    // The character sheet comes first when both sheets exist.
    cEntrySheet* sheet = g_lpCurCharaSheet ? g_lpCurCharaSheet : g_lpCurItemSheet;
    WND_CLASS* page = sheet ? sheet->GetCommandPage() : nullptr;
    // Without a page window the position set by the frame is left alone.
    if (!page || !page->m_hWnd)
        return;
    RECT rect;
    // GetWindowRect gives screen coordinates, so the dialog's top left corner lands on that of the
    // page.
    GetWindowRect(page->m_hWnd, &rect);
    m_nPosX = rect.left;
    m_nPosY = rect.top;
}

void cCmdDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    // The constructors only record bindings; the control windows exist from here on, so this is
    // where the recorded lists are attached. A binding added after this point would not be picked
    // up.
    DLG_CLASS::OnCreate(wParam, lParam);
    AddCtrls(m_vCombos);
    AddCtrls(m_vShortCombos);
    AddCtrls(m_vChecks);
    AddCtrls(m_vIntChecks);
    AddCtrls(m_vEdits);
    AddCtrls(m_vButtons);
    AddCtrls(m_vCharCombos);
    AddCtrls(m_vShortValues);
    AddCtrls(m_vIntValues);
    AddCtrls(m_vDoubleValues);
    AddCtrls(m_vPlains);
    AddCtrls(m_vCharValues);
    AddCtrls(m_vPictures);
    AddCtrls(m_vSliders);
    // Values are loaded once all lists are attached, so OnCtrlChanged(0) can look at any control.
    // Id 0 means no particular control: it is the first refresh of whatever depends on the values.
    DataToCtrlAll();
    OnCtrlChanged(0);
    // Set last, because filling edits sends change notifications, and OnCommand would otherwise
    // treat them as changes by the user.
    m_bInitialized = 1;
}

void cCmdDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCommand(wParam, lParam);
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kOkButton) {
        // The check runs before anything is stored: a refused OK leaves the dialog open and the
        // bound fields as they were. An override must therefore read the controls, not the fields.
        if (!AcceptOk())
            return;
        CtrlToDataAll();
        // OnStored runs after the copy, so it sees the new field values, and before End closes the
        // dialog.
        OnStored();
        End(1);
        return;
    }
    // An OK click has already returned above, so what is left for this call is Cancel.
    if (HIWORD(wParam) == BN_CLICKED && EndOnOkCancel(wParam, 1))
        return;
    // An id of 0 means the notification is no change of a control.
    WORD changed = GetCtrlIdOfCommand(wParam);
    if (changed && m_bInitialized)
        OnCtrlChanged(changed);
}

// Like the other Add functions, this appends a binding and fills its parameters in place. Nothing
// is copied from value or rows here, so both must live at least until the dialog has been created
// and, for value, until it is stored.
void cCmdDlg::AddCombo(WORD id, int32_t* value, cCheckedVector<std::string>* rows, int first)
{
    m_vCombos.push_back(CtrlBinding<CTRL_COMBO_CLASS<int>>());
    m_vCombos.back().m_Param.SetList(id, value, rows, first);
}

void cCmdDlg::AddShortCombo(WORD id, int16_t* value, cCheckedVector<std::string>* rows, int first)
{
    m_vShortCombos.push_back(CtrlBinding<CTRL_COMBO_CLASS<short>>());
    m_vShortCombos.back().m_Param.SetList(id, value, rows, first);
}

// Shares m_vCombos with AddCombo, so a lookup by id in that list finds either sort.
void cCmdDlg::AddNameCombo(WORD id, int32_t* value, const char* const* names)
{
    m_vCombos.push_back(CtrlBinding<CTRL_COMBO_CLASS<int>>());
    m_vCombos.back().m_Param.Set(id, value, names, 0);
}

void cCmdDlg::AddCharCombo(WORD id, uint8_t* value, const char* const* names, int first)
{
    m_vCharCombos.push_back(CtrlBinding<CTRL_COMBO_CLASS<char>>());
    // The combo type works on char, so the command's byte is viewed through a char pointer; it is
    // the same storage, not a copy.
    m_vCharCombos.back().m_Param.Set(id, reinterpret_cast<char*>(value), names, first);
}

void cCmdDlg::AddCharComboList(WORD id, uint8_t* value, cCheckedVector<std::string>* rows, int first)
{
    m_vCharCombos.push_back(CtrlBinding<CTRL_COMBO_CLASS<char>>());
    m_vCharCombos.back().m_Param.SetList(id, reinterpret_cast<char*>(value), rows, first);
}

void cCmdDlg::AddPicture(WORD id, int width, int height)
{
    m_vPictures.push_back(CtrlBinding<CTRL_PICTURE_CLASS>());
    m_vPictures.back().m_Param.Set(id, width, height);
}

void cCmdDlg::AddSlider(WORD id, int32_t* value, int minimum, int maximum, int page, WORD buddyId)
{
    m_vSliders.push_back(CtrlBinding<CTRL_SLIDER_CLASS>());
    // The line size is fixed at 1, so an arrow key moves the thumb by one while page sets the
    // larger jump.
    m_vSliders.back().m_Param.Set(id, value, minimum, maximum, page, 1, buddyId);
}

void cCmdDlg::AddShortValue(WORD id, int16_t* value, short minimum, short maximum, WORD spinId)
{
    m_vShortValues.push_back(CtrlBinding<CTRL_EDITVAL_CLASS<short>>());
    // Short and int values step by 1 with their spin button; AddDoubleValue lets the caller choose
    // the step.
    m_vShortValues.back().m_Param.Set(id, value, minimum, maximum, spinId, 1);
}

void cCmdDlg::AddIntValue(WORD id, int32_t* value, int minimum, int maximum, WORD spinId)
{
    m_vIntValues.push_back(CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    m_vIntValues.back().m_Param.Set(id, value, minimum, maximum, spinId, 1);
}

void cCmdDlg::AddDoubleValue(WORD id, double* value, double minimum, double maximum, WORD spinId, double step)
{
    m_vDoubleValues.push_back(CtrlBinding<CTRL_EDITVAL_CLASS<double>>());
    m_vDoubleValues.back().m_Param.Set(id, value, minimum, maximum, spinId, step);
}

// For controls with no value of their own: binding them lets EnableId and ShowId find them.
void cCmdDlg::AddPlain(WORD id)
{
    m_vPlains.push_back(CtrlBinding<CTRL_PLAIN_CLASS>());
    m_vPlains.back().m_Param.Set(id);
}

CTRL_CLASS* cCmdDlg::FindBound(WORD id)
{
    // Searches the attached controls, so it finds nothing before OnCreate. A slider's buddy is not
    // in this list; it is enabled through its slider's id.
    for (CTRL_CLASS* control : m_vCtrls)
        if (control->m_wId == id)
            return control;
    ReportMissingCtrl(id);
    return nullptr;
}

void cCmdDlg::EnableId(WORD id, int flag)
{
    if (CTRL_CLASS* control = FindBound(id))
        control->Enable(flag);
}

void cCmdDlg::ShowId(WORD id, int flag)
{
    if (CTRL_CLASS* control = FindBound(id))
        control->Show(flag);
}

void cCmdDlg::EnableIds(std::initializer_list<WORD> ids, int flag)
{
    // A missing id is reported and skipped, and the remaining ids are still handled.
    for (WORD id : ids)
        EnableId(id, flag);
}

int cCmdDlg::Row(WORD id)
{
    CTRL_CLASS* control = FindBound(id);
    // This is the selected list row, which need not equal the value stored in the field. The
    // result is -1 both for a missing control and for an empty selection, as CB_ERR is -1.
    return control ? int(SendMessageA(control->m_hWnd, CB_GETCURSEL, 0, 0)) : -1;
}

int cCmdDlg::IsChecked(WORD id)
{
    CTRL_CLASS* control = FindBound(id);
    // A missing control and an indeterminate box both count as unchecked.
    return control && SendMessageA(control->m_hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void cCmdDlg::SetChecked(WORD id, int state)
{
    if (CTRL_CLASS* control = FindBound(id))
        SendMessageA(control->m_hWnd, BM_SETCHECK, state ? BST_CHECKED : BST_UNCHECKED, 0);
}

void cCmdDlg::AddCheck(WORD id, uint8_t* value)
{
    m_vChecks.push_back(CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>());
    m_vChecks.back().m_Param.Set(id, value);
}

void cCmdDlg::AddButton(WORD id)
{
    m_vButtons.push_back(CtrlBinding<CTRL_BUTTON_CLASS>());
    m_vButtons.back().m_Param.Set(id);
}

// ---- previews ----

int PlaySoundEntryValue(HWND owner, int value)
{
    // Entry 0 is never played. With 10 entries the accepted values are 1 to 9; anything else
    // returns 0 without a message, unlike a file that fails to load.
    if (value <= 0 || value >= int(g_Database.m_vSounds.size()))
        return 0;
    return PlaySoundFile(owner, g_Database.m_vSounds.At(value).m_strPath);
}

int PlaySoundFile(HWND owner, const std::string& path)
{
    // PlayFile needs a writable buffer, so the path is copied. The appended zeros also terminate
    // it: a path of 6 bytes gives a buffer of 14.
    std::vector<char> buffer(path.begin(), path.end());
    buffer.resize(buffer.size() + 8, '\0');  // PlayFile may rewrite the extension in place
    if (g_Mci.PlayFile(owner, kSoundSlot, buffer.data(), 0))
        return 1;
    ErrorBoxOnF(owner, "読み込み失敗！");
    return 0;
}

int PlaySoundEntryById(HWND owner, cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<int>>>& combos, WORD id)
{
    CTRL_COMBO_CLASS<int>* combo = FindCtrl(combos, id);
    // Reads the selection from the control, because the bound field still holds the old value
    // until OK.
    return combo ? PlaySoundEntryValue(owner, combo->GetCurData()) : 0;
}

int PlaySoundEntryById(HWND owner, cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<short>>>& combos, WORD id)
{
    CTRL_COMBO_CLASS<short>* combo = FindCtrl(combos, id);
    return combo ? PlaySoundEntryValue(owner, combo->GetCurData()) : 0;
}

cBgmPreview& BgmPreview()
{
    // Looked up on each call, so a replacement takes effect from the next Play or Stop.
    return s_lpBgmPreview ? *s_lpBgmPreview : s_EditorBgmPreview;
}

void SetBgmPreview(cBgmPreview* preview)
{
    // Only the pointer is kept: the caller still owns the object and must pass null before
    // destroying it. Null brings back the editor's own preview.
    s_lpBgmPreview = preview;
}

// ---- kind 34 ----

cCmdPlaySoundDlg::cCmdPlaySoundDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                   cWndManager* manager)
    : cCmdDlg(kCmdPlaySoundDialog, anchor, owner, block, manager)
{
    cEdCommand& c = Command();
    // A new command starts on entry 1, the lowest one that PlaySoundEntryValue will play.
    if (StartsAlongside(m_Block))
        *Param(0) = 1;
    FillDatabaseNames(m_vSoundRows, g_Database.m_vSounds, nullptr, 1, 3, 0);
    AddCombo(1131, Param(0), &m_vSoundRows, 1);
    AddCheck(1435, &c.m_bSkipOffscreen);
}

void cCmdPlaySoundDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cCmdDlg::OnCommand(wParam, lParam);
    // A new selection is heard at once, without being stored; the command takes it at OK.
    if (LOWORD(wParam) == 1131 && HIWORD(wParam) == CBN_SELCHANGE && m_bInitialized)
        PlaySoundEntryById(m_hWnd, m_vCombos, 1131);
}

// ---- kind 35 ----

cCmdPlayBgmDlg::cCmdPlayBgmDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                               cWndManager* manager)
    : cCmdDlg(kCmdPlayBgmDialog, anchor, owner, block, manager)
{
    if (StartsAlongside(m_Block))
        *Param(0) = 1;
    // Row 0 is the stop entry here, so value 0 is a valid choice for this command, whereas the
    // sound list begins at 1.
    FillDatabaseNames(m_vBgmRows, g_Database.m_vBgms, "BGMの停止", 0, 3, 0);
    AddCombo(11222, Param(0), &m_vBgmRows, 0);
    AddButton(1309);
    // Param(1) is an int, so it needs the int check list; AddCheck binds single bytes.
    m_vIntChecks.push_back(CtrlBinding<CTRL_CHECK_CLASS<int>>());
    m_vIntChecks.back().m_Param.Set(1168, Param(1));
}

void cCmdPlayBgmDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    WORD id = LOWORD(wParam);
    // Stopped before the base class runs, since that may end the dialog. An OK click stops the
    // music whether or not it is accepted.
    if (HIWORD(wParam) == BN_CLICKED && (id == kOkButton || id == kCancelButton))
        BgmPreview().Stop();
    cCmdDlg::OnCommand(wParam, lParam);
    if (id != 1309 || HIWORD(wParam) != BN_CLICKED)
        return;
    // Used without a null test because the constructor always adds this combo.
    int value = FindCtrl(m_vCombos, 11222)->GetCurData();
    // The stop row has no file, so trying it out does nothing.
    if (value < 1 || value >= int(g_Database.m_vBgms.size()))
        return;
    if (!BgmPreview().Play(g_Database.m_vBgms.At(value).m_strPath))
        ErrorBoxOnF(m_hWnd, "読み込み失敗！");
}

int cCmdPlayBgmDlg::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Closing the window does not go through the OK or Cancel buttons, so the preview is stopped
    // here too before the message is passed on.
    if (msg == WM_CLOSE)
        BgmPreview().Stop();
    return cCmdDlg::DlgProc(hwnd, msg, wParam, lParam);
}

// ---- kind 36 ----

cCmdRunCodeDlg::cCmdRunCodeDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                               cWndManager* manager)
    : cCmdDlg(kCmdRunCodeDialog, anchor, owner, block, manager)
{
    cEdCommand& c = Command();
    // The result is not needed: unlike sound and music, there is no parameter to preset.
    StartsAlongside(m_Block);
    BuildVarNameRows(m_vCommonVarRows, g_GValInfo);
    BuildVarNameRows(m_vStageVarRows, g_Stage.m_vValInfos);
    m_vEdits.push_back(CtrlBinding<CTRL_EDIT_CLASS>());
    // One line of at most kCodeBytes bytes: typing stops there at a whole character, and the
    // text is read back with the same limit.
    m_vEdits.back().m_Param = {1377, &c.m_strText, kCodeBytes + 1, kCodeBytes, 1, 0, {0, 0, 0, 0}};
    // The two variable combos are bound to members of the dialog, not of the command. They pick
    // the variable to rename, and the choice is not saved with the command.
    AddShortCombo(1045, &m_sCommonVar, &m_vCommonVarRows, 1);
    AddButton(1378);
    AddShortCombo(1049, &m_sStageVar, &m_vStageVarRows, 1);
    AddButton(1051);
}

void cCmdRunCodeDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cCmdDlg::OnCommand(wParam, lParam);
    // The base class has already handled OK and Cancel; what follows concerns just the two rename
    // buttons.
    if (HIWORD(wParam) != BN_CLICKED || !m_bInitialized)
        return;
    WORD id = LOWORD(wParam);
    if (id == 1378)
        RenameVariableInCombo(*this, *FindCtrl(m_vShortCombos, 1045), FindCtrl(m_vButtons, 1378), 0, m_vCommonVarRows, 1);
    else if (id == 1051)
        RenameVariableInCombo(*this, *FindCtrl(m_vShortCombos, 1049), FindCtrl(m_vButtons, 1051), 1, m_vStageVarRows, 0);
}

bool cCmdRunCodeDlg::AcceptOk()
{
    std::string text;
    // Taken from the edit control, because c.m_strText receives the new text only after this check
    // has passed.
    FindCtrl(m_vEdits, 1377)->GetText(text);
    CodeCheckContext context;
    // The message goes through "%s" so that a percent sign in it is not read as a format.
    // Capturing this is fine because the context ends with this call.
    context.m_report = [this](const std::string& message) { ErrorBoxOnF(m_hWnd, "%s", message.c_str()); };
    // Any result other than 1 refuses the OK, and the dialog stays open with the text as typed.
    return CodeSyntaxCheck(text, context) == 1;
}
