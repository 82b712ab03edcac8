// The item effect page.
#include "editor/palettes/ItemEffectPage.h"

#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/controls/ListCommandIds.h"
#include "editor/controls/NumberedNames.h"
#include "editor/flow/CmdDialogs.h"
#include "editor/flow/ItemCmdDialogs.h"
#include "editor/flow/ListRecordEdit.h"
#include "editor/palettes/ItemSheet.h"
#include "records/CommandNames.h"
#include "records/PaletteEntry.h"
#include "records/PaletteNames.h"
#include "records/ReferenceSizes.h"

#include <commctrl.h>
#include <windowsx.h>

#include <new>

// Edits what an item does when taken, on a copy of its record: a few plain settings and a list of
// effect commands. DataToControls copies the record and binds the controls to the copy, OnCreate
// attaches and fills them, and OnCommand then sorts each command to the list, the inherit checks
// or the handler table. Commands cut or copied outlive the page in this clipboard: OnCreate loads
// it into the list and WM_DESTROY stores it back.
cCheckedVector<cEdCommand> g_ItemEffectClipboard;

namespace {
enum : WORD {
    kItemEffectPagePrevButton = 1021,
    kItemEffectPageNextButton = 1022,
    kSoundCombo = 1131,
    kEffectList = 1095,
    kInsertEffect = 1068,
    kEditEffect = 1070,
    kDeleteEffect = 1069,
    kPreview = 1060,
};
// The giant combo is bound with 1 as its first value, where the take type combo starts at 0.
constexpr int kFirstGiant = 1;

const EntryInheritRow kEffectRows[] = {
    {1024, {1266}}, {1025, {1265}}, {1026, {1177}}, {1027, {1131}}, {1028, {1068, 1070, 1069, 1095}},
};

// Both ids paste, and both must lead to NormalisePastedEffects.
bool IsPaste(WORD id) { return id == 40007 || id == 40040; }
} // namespace

// Starts at flag 8, after the eight of the basic page: row 4, check 1028, is flag 8 + 4 = 12 and
// locks the list with its three buttons.
const EntryPageLayout kItemEffectLayout = {8, kEffectRows, 5, nullptr, 0};

void RenderItemEffectRow(std::string& out, int index, cEdCommand* command)
{
    out.clear();
    // Stops a missing command or a kind outside 1 to kItemCmdKinds before RenderCommandRow; the
    // row stays empty, as out is already cleared.
    if (!command || command->m_cKind < 1 || command->m_cKind > kItemCmdKinds)
        return;
    RenderCommandRow(out, index, command);
}

void NormalisePastedEffects(cCheckedVector<cEdCommand>& commands)
{
    PaletteSizes sizes;
    // Without palette sizes there is nothing to compare the references with, so the commands get
    // only Validate.
    const bool palettes = GetPaletteSizes(sizes) != 0;
    for (cEdCommand& command : commands) {
        command.Validate();
        if (palettes)
            command.ValidatePaletteRefs(sizes);
    }
}

cItemEffectPage* cItemEffectPage::s_lpInstance = nullptr;

cItemEffectPage::cItemEffectPage(WND_CLASS* owner, cWndManager* manager, cCheckedVector<cEdItem>* entries)
    : cEntryPage(kItemEffectDialog, owner, manager, kItemPageEffect, kItemEffectLayout, entries)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    using H = ControlHandler<cItemEffectPage>;
    const H table[] = {
        H().Init(kCtrlButton, kItemEffectPagePrevButton, &cItemEffectPage::OnPrev),
        H().Init(kCtrlButton, kItemEffectPageNextButton, &cItemEffectPage::OnNext),
        H().Init(kCtrlCombo, kSoundCombo, &cItemEffectPage::OnNothing),
    };
    for (const H& entry : table)
        m_vHandlers.push_back(entry);
    // Filled before the record is loaded, because Bind gives this list to the sound combo.
    FillDatabaseNames(m_vSoundRows, g_Database.m_vSounds, "なし", 0, 3, 0);
    BindFrame({kItemEffectPagePrevButton, kItemEffectPageNextButton, kInsertEffect, kEditEffect, kDeleteEffect}, {kPreview});
    DataToControls(g_EditState.m_pEditItem);
}

cItemEffectPage::~cItemEffectPage()
{
    // Destroyed before anything else: WM_DESTROY still has to reach this page through s_lpInstance
    // and copy the clipboard out of the list, which is a member.
    Destroy();
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cItemEffectPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cItemEffectPage::DataToControls(const cEdItem* item)
{
    // Without a record the copy and its bindings stay as they were.
    if (!item)
        return;
    m_Entry = *item;
    PrepareItemCopy(m_Entry);
    Bind();
    Reattach();
}

void cItemEffectPage::Bind()
{
    cEdItem& c = m_Entry;
    auto byte = [](uint8_t& field) { return reinterpret_cast<char*>(&field); };
    BindInheritChecks();
    cCheckedVector<cEdCommand>& commands = c.m_vCommands;
    // The list works on the copy's own command vector, so an insertion or deletion changes m_Entry
    // at once.
    m_cgEffectList.m_Param.Set(kEffectList, nullptr, &commands, nullptr, 1, &RenderItemEffectRow, 0, 0, 999, 0,
                               1, 0);
    m_vChecks.Resize(1, CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>());
    m_vChecks.At(0).m_Param.Set(1177, &c.m_bShowOverHead);
    m_vCombos.Resize(2, CtrlBinding<CTRL_COMBO_CLASS<char>>());
    m_vCombos.At(0).m_Param.Set(1266, byte(c.m_cGiant), GiantSizeNames, kFirstGiant);
    m_vCombos.At(1).m_Param.Set(1265, byte(c.m_cTakeType), TakeTypeNames, 0);
    m_vShortCombos.Resize(1, CtrlBinding<CTRL_COMBO_CLASS<short>>());
    m_vShortCombos.At(0).m_Param.SetList(kSoundCombo, &c.m_sSound, &m_vSoundRows, 0);
}

void cItemEffectPage::AttachOwn(int again)
{
    if (again) {
        ReattachCtrl(m_cgEffectList);
        ReattachCtrls(m_vShortCombos);
        return;
    }
    AddCtrl(m_cgEffectList);
    AddCtrls(m_vShortCombos);
}

void cItemEffectPage::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    // The controls are attached first; the menus, clipboard and rows set below need the list in
    // place.
    Attach(0);
    Effects().SetMenus(kItemListMenus);
    Effects().m_vClipboard = g_ItemEffectClipboard;
    SetUpFrame();
    FillAll();
    Effects().SetCurSel(0, 1);
    Refresh();
    // Set last, so that the commands the controls send while being filled are not taken for edits
    // in OnCommand.
    m_bInitialized = 1;
}

void cItemEffectPage::Refresh()
{
    UpdateInheritGroups();
    EnableInheritChecks();
    RunHandlersOf(*this);
}

void cItemEffectPage::OnPrev() { StepEntry(-1); }
void cItemEffectPage::OnNext() { StepEntry(1); }

void cItemEffectPage::StepEntry(int step)
{
    // Only palette sources have neighbouring entries to walk to.
    if (!IsPaletteSource())
        return;
    // The qualified name calls the base's step; without it this method would call itself.
    cEntryPage::StepEntry(step);
    // The entry reached has its own commands, so a row chosen in the previous one means nothing
    // here and the selection returns to the first.
    Effects().ResetSelection(0, 1);
    FillAll();
    Refresh();
}

int cItemEffectPage::EditEffect(int isNew)
{
    CommandList& list = Effects();
    // EditListRecord supplies the record and calls the lambda for the dialog that edits it. The
    // allocation is nothrow, so the lambda may hand back null.
    return EditListRecord(list, m_lpPalette, m_lpWndManager, CTRL_LISTBASE_CLASS::kHideNone,
                          [&](cEdCommand& record) -> DLG_CLASS* {
                              CommandEditBlock block;
                              block.m_pCommand = &record;
                              block.m_bNew = isNew;
                              return new (std::nothrow)
                                  cItemCmdPaletteDlg(&list, isNew ? 0 : 1, this, block, m_lpWndManager);
                          });
}

void cItemEffectPage::InsertEffect()
{
    // With no current row there is no place to insert at; the command is reported as no change.
    if (Effects().GetCurSel() == -1) {
        Effects().ChangedNothing();
        return;
    }
    InsertListRecord(Effects(), [&] { return EditEffect(1); });
}

bool cItemEffectPage::OnListCommand(WPARAM wParam)
{
    // The popup's commands are tried only when the list's own do not match.
    if (!Effects().OnCommand(wParam) && !Effects().OnPopupCommand(wParam))
        return false;
    // Commands pasted from another item may name entries this project lacks: all of them are
    // checked, not only the current one.
    if (IsPaste(LOWORD(wParam)))
        NormalisePastedEffects(static_cast<cCheckedVector<cEdCommand>&>(m_Entry.m_vCommands));
    // Refilled after the check, so the rows show the commands as corrected.
    Effects().Refill();
    return true;
}

void cItemEffectPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    // The shared step stops the list's drawing until its RestoreSel, which every command ends
    // with: one that comes while the page fills itself too, or the list shows no rows.
    if (!m_bInitialized || m_nFilling) {
        Effects().RestoreSel();
        return;
    }
    const bool clicked = code == BN_CLICKED;
    // Only a click looks up an inherit row; other notifications give -1 and pass on to the later
    // branches.
    const int row = clicked ? InheritRowOf(id) : -1;
    // The id is compared along with the code, because notification codes repeat between control
    // classes: LBN_SELCHANGE and CBN_SELCHANGE are both 1.
    if (id == kEffectList && code == LBN_SELCHANGE) {
        Effects().OnSelChange();
    } else if ((id == kEffectList && code == LBN_DBLCLK) || (clicked && id == kEditEffect)) {
        EditEffect(0);
    } else if ((clicked && id == kInsertEffect) || id == 40033 || id == 40042) {
        // The two command ids are accepted with any code, since a menu sends 0 and an accelerator
        // 1.
        InsertEffect();
    } else if (clicked && id == kDeleteEffect) {
        Effects().DeleteChosen();
    } else if (row >= 0) {
        // SyncInherit runs only when a check is set; clearing one just updates the locks.
        if (Checked(id))
            SyncInherit();
        UpdateInheritGroup(row);
        Refresh();
    } else if (RunControlHandler(*this, m_vHandlers, wParam)) {
        // OnNothing puts the combo in the handler table only so that it counts as handled; the
        // sound is played here, and just for a new choice.
        if (id == kSoundCombo && code == CBN_SELCHANGE)
            PlaySoundEntryById(m_hWnd, m_vShortCombos, kSoundCombo);
    } else {
        OnListCommand(wParam);
    }
    Effects().RestoreSel();
    NoteCommand(wParam, lParam);
}

void cItemEffectPage::Draw()
{
    if (m_hWnd)
        DrawPreviews(m_Entry);
}

int cItemEffectPage::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CONTEXTMENU:
        // These are screen coordinates and can be negative on a monitor left of or above the
        // primary one, which the signed macros preserve.
        Effects().PopupAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 1;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        const UINT code = header ? header->code : 0;
        // The other page may have changed the entry while this one was hidden, so controls, rows
        // and locks are all brought up to date.
        if (code == UINT(PSN_SETACTIVE)) {
            FillAll();
            Effects().Refill();
            Refresh();
            ShowEntryNumber();
        } else if (code == UINT(PSN_KILLACTIVE)) {
            LeavePage();
        }
        break;
    }
    case WM_DESTROY:
        // The last moment at which the list can still be read; the next effect list starts from
        // this copy.
        g_ItemEffectClipboard = Effects().m_vClipboard;
        break;
    default:
        break;
    }
    return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
}
