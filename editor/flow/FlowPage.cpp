// The behaviour page.
#include "editor/flow/FlowPage.h"

#include "common/MessageBoxes.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/EntryEditState.h"
#include "editor/app/ObjectImage.h"
#include "editor/app/StageEditState.h"
#include "editor/controls/StepEntry.h"
#include "records/CondNames.h"
#include "records/FlowNames.h"
#include "records/ReferenceSizes.h"

#include <commctrl.h>
#include <windowsx.h>

namespace {
// Edits the flows of a character or, in item mode, those behind g_ItemFlowEdit, on a private copy
// in m_Entry. The flow list works on m_vFlowWork and loads the selected flow into m_CurFlow, to
// which the value controls and the command list are bound. Conditions and key conditions are
// edited in separate page vectors, so TakeFlowLists must follow each change of the current flow
// and Commit each edit. StoreAll brings everything back into m_Entry, from where OnOk writes the
// item's flows and OnKillActive updates the other pages of the character sheet.
enum : WORD {
    kOk = 1000,
    kCancel = 1001,
    kPrevButton = 1021,
    kNextButton = 1022,
    kEntryNumber = 1023,
    kInheritCheck = 1024,
    kTestButton = 1046,
    kPicture = 1060,
    kIdCombo = 1096,
    kTriggerCombo = 1089,
    kGroupCombo = 1097,
    kTriggerNote = 1417,
};
constexpr int kTriggerAlways = 0;
constexpr int kTriggerDeath = 3;
constexpr int kTriggerBeforeStage = 18;
constexpr int kItemOperationChange = 1;

// The controls that "継承" locks: everything that edits the flows.
const WORD kFlowControls[] = {1066, 1067, 1082, 1089, 1097, 1096, 1416, 1083, 1084, 1085, 1086, 1087,
                              1088, 1091, 1092, 1093, 1094, 1081, 1433, 1068, 1070, 1069, 1095};
// Buttons must be registered as controls to be hidden or locked by id. The ids that are also in
// kFlowControls are locked while inheriting; stepping, OK, cancel and test are not.
const WORD kButtonIds[] = {1066, 1067, 1083, 1084, 1085, 1091, 1092, 1093, 1068, 1070, 1069,
                           kPrevButton, kNextButton, kOk, kCancel, kTestButton};

// Pasted flows: commands sized to their kinds, references kept inside the databases and palettes.
void NormalisePasted(cEdFlow& flow)
{
    // This runs in any case; if the palette sizes cannot be had, the check of the commands against
    // them is skipped.
    flow.Validate();
    PaletteSizes sizes;
    if (GetPaletteSizes(sizes))
        flow.ValidateCommands(sizes);
}

bool IsPaste(WORD id, WORD command, WORD popup) { return id == command || id == popup; }
} // namespace

// StaticDlgProc has no object of its own and finds the page through this pointer, so messages
// reach just the page constructed last.
cFlowPage* cFlowPage::s_lpInstance = nullptr;

cFlowPage::cFlowPage(WND_CLASS* owner, int modal, cWndManager* manager, int mode, cCheckedVector<cEdChara>* entries,
                     int* entryIndex)
    : DLG_CLASS(kFlowPageDialog, owner, modal ? 1 : 0, manager), m_nMode(mode), m_pEntries(entries),
      m_pEntryIndex(entryIndex)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_vHandlers.push_back(ControlHandler<cFlowPage>().Init(kCtrlButton, kPrevButton, &cFlowPage::OnPrevEntry));
    m_vHandlers.push_back(ControlHandler<cFlowPage>().Init(kCtrlButton, kNextButton, &cFlowPage::OnNextEntry));
    m_vHandlers.push_back(ControlHandler<cFlowPage>().Init(kCtrlCombo, kTriggerCombo, &cFlowPage::OnTriggerChanged));
    for (WORD id : kButtonIds) {
        m_vButtons.push_back(CtrlBinding<CTRL_BUTTON_CLASS>());
        m_vButtons.back().m_Param.Set(id);
    }
    for (WORD id : {kTriggerNote, kEntryNumber}) {
        m_vPlains.push_back(CtrlBinding<CTRL_PLAIN_CLASS>());
        m_vPlains.back().m_Param.Set(id);
    }
    m_vPictures.push_back(CtrlBinding<CTRL_PICTURE_CLASS>());
    m_vPictures.back().m_Param.Set(kPicture, 32, 32);
    // While there is no window this only fills m_Entry and sets the bindings; OnCreate attaches
    // the controls later.
    DataToControls(mode == kFlowPageChara ? g_EditState.m_pEditChara : nullptr);
}

cFlowPage::~cFlowPage()
{
    // The window must go while s_lpInstance and the lists still exist, because WM_DESTROY is
    // routed through the pointer and copies the lists' buffers out. The pointer is cleared only if
    // no newer page has taken it over.
    Destroy();
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cFlowPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

int cFlowPage::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CONTEXTMENU:
        // Screen coordinates can be negative on a monitor left of or above the main one. The
        // signed macros keep x = -10, where LOWORD would give 65526.
        OnContextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 1;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->code == UINT(PSN_SETACTIVE))
            OnSetActive();
        else if (header && header->code == UINT(PSN_KILLACTIVE))
            OnKillActive();
        break;
    }
    case WM_DESTROY:
        // This happens however the page closes, so something copied on a cancelled page can still
        // be pasted on the next one.
        g_FlowClipboard.m_vFlows = Flows().m_vClipboard;
        g_FlowClipboard.m_vConds = Conds().m_vClipboard;
        g_FlowClipboard.m_vKeyConds = KeyConds().m_vClipboard;
        g_FlowClipboard.m_vCommands = Commands().m_vClipboard;
        break;
    default:
        break;
    }
    return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
}

void cFlowPage::DataToControls(cEdChara* chara)
{
    if (chara)
        m_Entry = *chara;
    else if (g_ItemFlowEdit.m_pFlows)
        m_Entry.m_vFlows = *g_ItemFlowEdit.m_pFlows;
    // The flow list is bound with a minimum of one flow, so an entry without flows gets a default
    // one.
    if (m_Entry.m_vFlows.empty())
        m_Entry.m_vFlows.push_back(cEdFlow());
    // Bind takes the address of this flag, so the vector must be long enough, and have its final
    // storage, before Bind runs.
    if (m_Entry.m_bbInherit.size() <= std::size_t(kFlowInheritGroup))
        m_Entry.m_bbInherit.resize(kFlowInheritGroup + 1, 0);
    Bind();
    if (!m_hWnd)
        return;
    // OnCommand ignores notifications while this is nonzero. It is a counter so that one fill can
    // run inside another without ending the protection early.
    ++m_nFilling;
    Attach(1);
    --m_nFilling;
}

// The bindings hold addresses inside m_Entry and m_CurFlow. They are set again after each load in
// DataToControls, since assigning m_Entry can move the storage of its inherit flags.
void cFlowPage::Bind()
{
    BindFlowList(m_cgFlowList, m_Entry.m_vFlows, m_vFlowWork, m_CurFlow);
    // These two lists edit page vectors rather than m_CurFlow, so their changes count only after
    // PutFlowLists. The command list below edits m_CurFlow directly and needs no such copy.
    BindCondList(m_cgCondList, kCondListBehaviour, m_vCurConds);
    BindKeyCondList(m_cgKeyCondList, m_vCurKeyConds);
    BindCommandList(m_cgCommandList, m_CurFlow.m_vCommands);
    m_vByteValues.Resize(1, CtrlBinding<CTRL_EDITVAL_CLASS<unsigned char>>());
    m_vByteValues.At(0).m_Param.Set(1081, &m_CurFlow.m_cKeyLeniency, 0, 10, 1090, 1);
    m_vChecks.Resize(4, CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>());
    m_vChecks.At(0).m_Param.Set(kInheritCheck, &m_Entry.m_bbInherit.At(kFlowInheritGroup));
    m_vChecks.At(1).m_Param.Set(1416, &m_CurFlow.m_bTestPlayOnly);
    m_vChecks.At(2).m_Param.Set(1088, &m_CurFlow.m_bCondLatch);
    m_vChecks.At(3).m_Param.Set(1433, &m_CurFlow.m_bHoldRepeat);
    m_vCombos.Resize(4, CtrlBinding<CTRL_COMBO_CLASS<char>>());
    m_vCombos.At(0).m_Param.Set(kIdCombo, reinterpret_cast<char*>(&m_CurFlow.m_cId), FlowIdLetters, 0);
    m_vCombos.At(1).m_Param.Set(kTriggerCombo, reinterpret_cast<char*>(&m_CurFlow.m_cTrigger), TriggerNames, 0);
    m_vCombos.At(2).m_Param.Set(kGroupCombo, reinterpret_cast<char*>(&m_CurFlow.m_cGroup), FlowGroupLetters, 0);
    m_vCombos.At(3).m_Param.Set(1087, reinterpret_cast<char*>(&m_CurFlow.m_cCondCombine), CondCombineNames, 0);
}

void cFlowPage::Attach(int again)
{
    auto attach = [this, again](auto& binding) {
        if (again)
            ReattachCtrl(binding);
        else
            AddCtrl(binding);
    };
    // The flows first: their current flow is what the other lists and controls show.
    attach(m_cgFlowList);
    // m_CurFlow now holds the current flow; its conditions must be in the page vectors before the
    // two lists that show them are attached.
    TakeFlowLists();
    attach(m_cgCondList);
    attach(m_cgKeyCondList);
    attach(m_cgCommandList);
    // Pictures, buttons and plain texts are bound to no flow data, so they are added once and left
    // alone when the page is attached again.
    if (again) {
        ReattachCtrls(m_vByteValues);
        ReattachCtrls(m_vChecks);
        ReattachCtrls(m_vCombos);
        return;
    }
    AddCtrls(m_vByteValues);
    AddCtrls(m_vChecks);
    AddCtrls(m_vCombos);
    AddCtrls(m_vPictures);
    AddCtrls(m_vButtons);
    AddCtrls(m_vPlains);
}

void cFlowPage::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    if (m_nMode == kFlowPageItem)
        SetWindowTextA(m_hWnd, "フローデータ");
    Attach(0);
    SetFlowPageMenus(Flows(), Conds(), KeyConds(), Commands());
    Flows().m_vClipboard = g_FlowClipboard.m_vFlows;
    Conds().m_vClipboard = g_FlowClipboard.m_vConds;
    KeyConds().m_vClipboard = g_FlowClipboard.m_vKeyConds;
    Commands().m_vClipboard = g_FlowClipboard.m_vCommands;
    if (m_nMode == kFlowPageChara) {
        ShowCtrl(m_vButtons, kOk, 0);
        ShowCtrl(m_vButtons, kCancel, 0);
        int source = g_EditState.m_nEntryEditSource;
        // Stepping needs a palette as the source and both pointers from the caller; otherwise the
        // number and the arrow buttons are hidden.
        bool stepping = (source == kEditStagePaletteEntry || source == kEditCommonPaletteEntry) && m_pEntries &&
                        m_pEntryIndex;
        if (stepping) {
            FindCtrl(m_vPlains, kEntryNumber)->SetTextF("No.%d", *m_pEntryIndex);
        } else {
            ShowCtrl(m_vPlains, kEntryNumber, 0);
            ShowCtrl(m_vButtons, kPrevButton, 0);
            ShowCtrl(m_vButtons, kNextButton, 0);
        }
    } else {
        ShowCtrl(m_vPlains, kEntryNumber, 0);
        ShowCtrl(m_vButtons, kPrevButton, 0);
        ShowCtrl(m_vButtons, kNextButton, 0);
        ShowCtrl(m_vPictures, kPicture, 0);
        ShowCtrl(m_vChecks, kInheritCheck, 0);
    }
    FillAll();
    Flows().SetCurSel(0, 1);
    // Selecting the first flow can change m_CurFlow, so its lists are copied again before their
    // first rows are selected.
    TakeFlowLists();
    Conds().SetCurSel(0, 1);
    KeyConds().SetCurSel(0, 1);
    Commands().SetCurSel(0, 1);
    ApplyInheritCheck();
    UpdateEnables();
    // Until this point OnCommand skips the notifications that the controls send while they are
    // created and filled.
    m_bInitialized = 1;
}

void cFlowPage::Draw()
{
    if (!m_hWnd || m_vPictures.empty())
        return;
    CTRL_PICTURE_CLASS& picture = m_vPictures.At(0).m_Ctrl;
    if (!picture.m_hCtrlDC || !picture.m_Dib.GetDC())
        return;
    // Clearing first keeps the previous picture from showing where the new one leaves pixels
    // untouched. Drawing goes to the bitmap and reaches the window in one copy.
    picture.m_Dib.FillRect(0, 0, 32, 32, RGB(0, 0, 0));
    DrawCharaImage(picture.m_Dib, 0, 0, m_Entry, 0);
    BitBlt(picture.m_hCtrlDC, 0, 0, 32, 32, picture.m_Dib.GetDC(), 0, 0, SRCCOPY);
}

int cFlowPage::Checked(WORD id)
{
    CTRL_CHECK_CLASS<unsigned char>* check = FindCtrl(m_vChecks, id);
    return check ? check->GetCheck() : 0;
}

void cFlowPage::StoreAll()
{
    // The order matters: the controls fill m_CurFlow, Commit puts it into the working flows, and
    // only then can the flow list write those to m_Entry.m_vFlows. Without the last call the flows
    // just committed would stay in the working copy.
    CtrlToDataAll();
    Commit();
    Flows().CtrlToData();
}

// The loop enables every listed control when the box is clear, including ones that another rule
// locks. The ID lock is therefore renewed here, and callers run UpdateEnables afterwards for the
// group combo.
void cFlowPage::ApplyInheritCheck()
{
    int locked = Checked(kInheritCheck);
    for (WORD id : kFlowControls)
        for (CTRL_CLASS* control : m_vCtrls)
            if (control->m_wId == id)
                control->Enable(!locked);
    LockItemFlowId();
}

void cFlowPage::Commit()
{
    // The page vectors must be in m_CurFlow before StoreEdit saves it, or the flow would keep its
    // old conditions.
    PutFlowLists();
    Flows().StoreEdit();
}

// Overwrites the page vectors, so edits in them that were not committed are lost. Call it when
// m_CurFlow has been loaded anew.
void cFlowPage::TakeFlowLists()
{
    m_vCurConds.assign(m_CurFlow.m_vConds.begin(), m_CurFlow.m_vConds.end());
    m_vCurKeyConds.assign(m_CurFlow.m_vKeyConds.begin(), m_CurFlow.m_vKeyConds.end());
}

void cFlowPage::PutFlowLists()
{
    m_CurFlow.m_vConds.assign(m_vCurConds.begin(), m_vCurConds.end());
    m_CurFlow.m_vKeyConds.assign(m_vCurKeyConds.begin(), m_vCurKeyConds.end());
}

void cFlowPage::ShowCurrentFlow()
{
    TakeFlowLists();
    ++m_nFilling;
    OnCtrlChanged(0, &Flows());
    --m_nFilling;
    // The refresh can put the flow's own ID into the combo, so the fixed ID is set again.
    LockItemFlowId();
}

// The flow list loads its current flow first; the detail lists then show that flow's lists.
void cFlowPage::FillAll()
{
    ++m_nFilling;
    DataToCtrlAll();
    // DataToCtrlAll may have filled the two condition lists from the vectors of an earlier flow,
    // hence the copy and the two refills after it.
    TakeFlowLists();
    Conds().Refill();
    KeyConds().Refill();
    --m_nFilling;
}

// When an item command changes an existing flow, the ID comes from g_ItemFlowEdit and the user
// cannot choose another. Other operations and the character page leave the combo free.
void cFlowPage::LockItemFlowId()
{
    if (m_nMode != kFlowPageItem || g_ItemFlowEdit.m_nOperation != kItemOperationChange)
        return;
    CTRL_COMBO_CLASS<char>* id = FindCtrl(m_vCombos, kIdCombo);
    id->SetCurData(char(g_ItemFlowEdit.m_nFlowId));
    id->Enable(0);
}

void cFlowPage::UpdateEnables()
{
    // Without an inherit source there is nothing to take flows from, so the box cannot be used.
    if (CTRL_CHECK_CLASS<unsigned char>* inherit = FindCtrl(m_vChecks, kInheritCheck))
        inherit->Enable(m_Entry.m_cInheritSource != 0);
    RunDataHandlers(*this, m_vHandlers);
}

void cFlowPage::OnTriggerChanged()
{
    CTRL_COMBO_CLASS<char>* trigger = FindCtrl(m_vCombos, kTriggerCombo);
    // The combo delivers a plain char, which may be signed; without the cast a stored 200 would be
    // read as -56.
    int value = int(static_cast<unsigned char>(trigger->GetCurData()));
    const char* note = " ";
    if (value == kTriggerDeath)
        note = "※実行時間0の並列実行コマンド（P-0）のみ実行可";
    else if (value == kTriggerBeforeStage)
        note = "※移動・アクション系以外の並列実行コマンド（P-）のみ実行可";
    FindCtrl(m_vPlains, kTriggerNote)->SetText(note);
    // The note is shown even while inheriting, but the group must then stay as inherited and
    // locked.
    if (Checked(kInheritCheck))
        return;
    CTRL_COMBO_CLASS<char>* group = FindCtrl(m_vCombos, kGroupCombo);
    // Only trigger 0 lets the user pick a group. Choosing trigger 3, for example, shows the note
    // on death, sets the group to 0 and disables the combo; going back to 0 enables it but does
    // not bring the old group back.
    if (value != kTriggerAlways)
        group->SetCurData(0);
    group->Enable(value == kTriggerAlways);
}

void cFlowPage::StepEntry(int step)
{
    if (!m_pEntries || !m_pEntryIndex)
        return;
    // The edits of the entry being left must be collected before the shared StepEntry moves to
    // another one.
    CtrlToDataAll();
    Commit();
    ++m_nFilling;
    ::StepEntry(g_EditState.m_pEditChara, *m_pEntryIndex, step, *m_pEntries, *this, FindCtrl(m_vPlains, kEntryNumber));
    --m_nFilling;
    // The old row numbers belong to the previous entry, so each list starts again at its first
    // row.
    Flows().ResetSelection(0, 1);
    Conds().ResetSelection(0, 1);
    KeyConds().ResetSelection(0, 1);
    Commands().ResetSelection(0, 1);
    FillAll();
    RunDataHandlers(*this, m_vHandlers);
}

void cFlowPage::OnSetActive()
{
    // The edit buffer is reloaded first because FillAll copies the condition lists out of it.
    Flows().LoadEditBuffer();
    FillAll();
    Flows().Refill();
    Conds().Refill();
    KeyConds().Refill();
    Commands().Refill();
    ApplyInheritCheck();
    UpdateEnables();
    int source = g_EditState.m_nEntryEditSource;
    // The index belongs to the caller and may have changed while another page was active.
    if ((source == kEditStagePaletteEntry || source == kEditCommonPaletteEntry) && m_pEntryIndex)
        FindCtrl(m_vPlains, kEntryNumber)->SetTextF("No.%d", *m_pEntryIndex);
}

void cFlowPage::OnKillActive()
{
    // SyncPages passes on m_Entry, so the pending edits have to be in it first.
    StoreAll();
    if (m_nMode == kFlowPageChara && g_lpCurCharaSheet)
        g_lpCurCharaSheet->SyncPages(m_Entry, kCharaPageBehaviour);
}

void cFlowPage::OnContextMenu(POINT screenPoint)
{
    // A right click on a flow makes it current even when the menu is dismissed.
    if (Flows().PopupAt(screenPoint)) {
        // The click may have changed the current flow, and the page vectors must not keep the
        // conditions of the former one, or the next Commit would write them into this flow.
        TakeFlowLists();
        return;
    }
    if (Conds().PopupAt(screenPoint) || KeyConds().PopupAt(screenPoint))
        return;
    Commands().PopupAt(screenPoint);
}

void cFlowPage::OnOk()
{
    StoreAll();
    // The item's flows are replaced as a whole and only here, so cancelling leaves them as they
    // were.
    if (g_ItemFlowEdit.m_pFlows)
        *g_ItemFlowEdit.m_pFlows = m_Entry.m_vFlows;
    End(1);
}

// True for controls that hold a value, such as edits, combos and check boxes. Buttons and lists do
// their own storing, and menu ids match no control.
bool cFlowPage::IsValueChange(WPARAM wParam)
{
    WORD id = GetCtrlIdOfCommand(wParam);
    for (CTRL_CLASS* control : m_vCtrls)
        if (id && control->m_wId == id)
            return control->m_nType != kCtrlButton && control->m_nType != kCtrlList;
    return false;
}

void cFlowPage::StoreValues()
{
    // Lists are left out because their records are stored by Commit. The change then stands in the
    // working flows; m_Entry.m_vFlows waits for StoreAll.
    for (CTRL_CLASS* control : m_vCtrls)
        if (control->m_nType != kCtrlList)
            control->CtrlToData();
    Commit();
    Conds().Refill();
    KeyConds().Refill();
    Commands().Refill();
}

// Returns true for each id it knows, even if the action changed nothing, so that OnCommand does
// not offer the id to the lists as well.
bool cFlowPage::OnButton(WORD id)
{
    cWndManager* manager = m_lpWndManager;
    switch (id) {
    case 1066:
        if (Flows().InsertNew())
            ShowCurrentFlow();
        else
            Flows().ChangedNothing();
        return true;
    case 1067:
        if (Flows().DeleteChosen())
            ShowCurrentFlow();
        return true;
    case 1083:
        InsertCondition(Conds(), m_lpEditor, 1, manager, 0, 1);
        Commit();
        return true;
    case 1084: {
        CondEditBlock block;
        block.m_bDistanceAllowed = 1;
        if (EditCondition(Conds(), m_lpEditor, block, manager, 0, 1))
            Commit();
        return true;
    }
    case 1085:
        if (Conds().DeleteChosen())
            Commit();
        return true;
    case 1091:
        InsertKeyCond(KeyConds(), m_lpEditor, manager);
        Commit();
        return true;
    case 1092:
        if (EditKeyCond(KeyConds(), m_lpEditor, manager, 0))
            Commit();
        return true;
    case 1093:
        if (KeyConds().DeleteChosen())
            Commit();
        return true;
    case 1068:
        InsertCommand(Commands(), m_lpEditor, manager);
        Commit();
        return true;
    case 1070:
        if (EditCommand(Commands(), m_lpEditor, manager))
            Commit();
        return true;
    case 1069:
        if (Commands().DeleteChosen())
            Commit();
        return true;
    case kInheritCheck:
        if (Checked(kInheritCheck)) {
            // Current edits go into m_Entry before ApplyInherit works on it, and FillAll then
            // shows the result. Clearing the box restores no earlier flows; it only unlocks the
            // controls.
            StoreAll();
            m_Entry.ApplyInherit();
            FillAll();
        }
        ApplyInheritCheck();
        UpdateEnables();
        return true;
    case kTestButton:
        DebugErrorBoxF("m_cgKeyCondList.m_Ctrl.GetCurSel() = %d", KeyConds().GetCurSel());
        return true;
    default:
        return false;
    }
}

bool cFlowPage::OnListCommand(WPARAM wParam)
{
    WORD id = LOWORD(wParam);
    // No Commit here: the command may have made another flow current, and PutFlowLists would
    // overwrite its conditions with those of the former flow. ShowCurrentFlow takes the new lists
    // instead.
    if (Flows().OnCommand(wParam) || Flows().OnPopupCommand(wParam)) {
        int index = Flows().GetCurIndex();
        if (IsPaste(id, 40007, 40040) && index != -1) {
            // The working row and the edit buffer are separate copies of the pasted flow, so both
            // are normalised; otherwise the next StoreEdit could bring the raw one back.
            NormalisePasted(m_vFlowWork.At(index));
            NormalisePasted(m_CurFlow);
        }
        ShowCurrentFlow();
        return true;
    }
    if (Conds().OnCommand(wParam) || Conds().OnPopupCommand(wParam)) {
        Conds().Refill();
        Commit();
        return true;
    }
    if (KeyConds().OnCommand(wParam) || KeyConds().OnPopupCommand(wParam)) {
        KeyConds().Refill();
        Commit();
        return true;
    }
    if (!Commands().OnCommand(wParam) && !Commands().OnPopupCommand(wParam))
        return false;
    int index = Commands().GetCurIndex();
    if (IsPaste(id, 40096, 40117) && index != -1) {
        m_CurFlow.m_vCommands.At(index).Validate();
        NormalisePasted(m_CurFlow);
    }
    Commands().Refill();
    Commit();
    return true;
}

void cFlowPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCommand(wParam, lParam);
    WORD id = LOWORD(wParam);
    WORD code = HIWORD(wParam);
    if (m_bInitialized && !m_nFilling) {
        // BN_CLICKED is 0, which is also the high word of a menu choice, so this is true for popup
        // commands too and the id has to tell them apart. Accelerators arrive with 1.
        bool clicked = code == BN_CLICKED;
        if (clicked && id == kOk) {
            OnOk();
            // The dialog has been ended, so the selections below are no longer restored.
            return;
        }
        if (clicked && id == kCancel) {
            End(0);
            return;
        }
        if (id == kFlowListId && code == LBN_SELCHANGE) {
            Flows().OnSelChange();
            ShowCurrentFlow();
            // The new flow may have another trigger, which decides the note and whether the group
            // can be chosen.
            UpdateEnables();
        } else if (id == kFlowCondListId && code == LBN_SELCHANGE) {
            Conds().OnSelChange();
        } else if (id == kKeyCondListId && code == LBN_SELCHANGE) {
            KeyConds().OnSelChange();
        } else if (id == kCommandListId && code == LBN_SELCHANGE) {
            Commands().OnSelChange();
        } else if (code == LBN_DBLCLK && id == kFlowCondListId) {
            OnButton(1084);
        } else if (code == LBN_DBLCLK && id == kKeyCondListId) {
            OnButton(1092);
        } else if (code == LBN_DBLCLK && id == kCommandListId) {
            OnButton(1070);
        } else if (id == 40106 || id == 40034) {
            // The insert ids are caught before OnListCommand, so the lists' own insert does not
            // run and the editor opens on the new record.
            OnButton(1083);
        } else if (id == 40111 || id == 40036) {
            OnButton(1091);
        } else if (id == 40119 || id == 40101) {
            OnButton(1068);
        } else if (!RunControlHandler(*this, m_vHandlers, wParam) && !(clicked && OnButton(id))) {
            OnListCommand(wParam);
        }
        // Storing comes after the handlers so that their corrections are included: with trigger 3
        // chosen, the group already reset to 0 is saved together with it.
        if (IsValueChange(wParam))
            StoreValues();
        NoteCommand(wParam, lParam);
    }
    // This also runs for notifications that were skipped above during a fill.
    Flows().RestoreSel();
    Conds().RestoreSel();
    KeyConds().RestoreSel();
    Commands().RestoreSel();
}
