// The condition palette and the kind dialogs.
#include "editor/flow/CondDialogs.h"

#include "common/InputDialogs.h"
#include "common/MessageBoxes.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/EntryEditState.h"
#include "editor/app/StageEditState.h"
#include "editor/flow/CondEditorNames.h"
#include "editor/flow/VarRename.h"

#include <new>

namespace {
// Applied in both directions as the first range of number fields. The status dialog later narrows
// it to the chosen status, and the distance dialog uses a range of its own.
constexpr int kValueLimit = 999999;

// Indexed directly by condition kind, so the order must match the COND_ values 1 to 7. Slot 0 only
// fills the place before the first kind.
const WORD kCondDialogsKindDialogs[8] = {0, kCondCommonVarDialog, kCondStageVarDialog, kCondCharaVarDialog, kCondStatusDialog,
                              kCondStatus2Dialog, kCondStatus3Dialog, kCondDistanceDialog};

// The combo bindings work on char while the record stores uint8_t. The cast gives access to the
// same byte, not a copy, so a binding writes straight into the record.
char* AsChar(uint8_t* value) { return reinterpret_cast<char*>(value); }

// The status names of a subject: the system's for subject 2, else a character's.
void BuildStatusRows(cCheckedVector<std::string>& rows, int subject)
{
    rows.clear();
    if (subject == 2) {
        // The tables carry no count; an entry with an empty name ends each of them. The row number
        // equals the status code, which is why the status combos use 0 as their first value.
        for (int i = 0; SystemStatus[i].name[0]; ++i)
            rows.push_back(SystemStatus[i].name);
    } else {
        for (int i = 0; CharaStatus[i].name[0]; ++i)
            rows.push_back(CharaStatus[i].name);
    }
}

// The states a kind-5 condition offers for a subject ("消滅" is not offered) and the value of
// the first row.
int BuildStateRows(cCheckedVector<std::string>& rows, int subject)
{
    // The result must be given to the combo as its first value, since it differs between subjects:
    // 0 for the system's flags, 1 for a character's.
    rows.clear();
    if (subject == 2) {
        for (int i = 0; SystemFlag[i].name[0]; ++i)
            rows.push_back(SystemFlag[i].name);
        return 0;
    }
    // Starting at 1 leaves out entry 0, so each row lies one below its code: row 0 is code 1 and
    // row 2 is code 3.
    for (int i = 1; CharaStateFlag[i].name[0]; ++i)
        rows.push_back(CharaStateFlag[i].name);
    return 1;
}

// Only the names are collected here. The number of the first one is state.valueMin, which callers
// must pass to the combo along with the rows.
void BuildValueRows(cCheckedVector<std::string>& rows, const StateFlagEntry& state)
{
    rows.clear();
    for (int i = 0; state.valueNames[i][0]; ++i)
        rows.push_back(state.valueNames[i]);
}

// Chooses the table by the same test as BuildStateRows, so a code picked from those rows is looked
// up in the table it came from.
const StateFlagEntry& StateOf(int subject, int code)
{
    return subject == 2 ? SystemFlagAt(code) : CharaStateFlagAt(code);
}

// The two variable kinds share one class and differ only in the scope, 0 for common and 1 for
// stage. Null comes back both for an unknown kind and for a failed allocation, because the nothrow
// form of new does not throw.
DLG_CLASS* MakeKindDialog(int kind, CTRL_CLASS* anchor, WND_CLASS* owner, const CondEditBlock& block,
                          cWndManager* manager)
{
    switch (kind) {
    case COND_COMMON_VAR: return new (std::nothrow) cCondVarDlg(0, anchor, owner, block, manager);
    case COND_STAGE_VAR: return new (std::nothrow) cCondVarDlg(1, anchor, owner, block, manager);
    case COND_CHARA_VAR: return new (std::nothrow) cCondCharaVarDlg(anchor, owner, block, manager);
    case COND_STATUS: return new (std::nothrow) cCondStatusDlg(anchor, owner, block, manager);
    case COND_STATE_FLAG: return new (std::nothrow) cCondStatus2Dlg(anchor, owner, block, manager);
    case COND_FLAG: return new (std::nothrow) cCondStatus3Dlg(anchor, owner, block, manager);
    case COND_DISTANCE: return new (std::nothrow) cCondDistanceDlg(anchor, owner, block, manager);
    default: return nullptr;
    }
}

// The first sheet that is set wins, in the order block, character, item. The item sheet is
// returned untested, so the result may be null and has to be checked.
cEntrySheet* CurrentSheet()
{
    if (g_lpCurBlockSheet)
        return g_lpCurBlockSheet;
    if (g_lpCurCharaSheet)
        return g_lpCurCharaSheet;
    return g_lpCurItemSheet;
}
} // namespace

// ---- palette ----

cCondPaletteDlg::cCondPaletteDlg(CTRL_CLASS* anchor, int center, WND_CLASS* owner, const CondEditBlock& block,
                                 cWndManager* manager)
    : cSingletonDlg(anchor, center, kCondPaletteDialog, owner, manager), m_Block(block)
{
    // The button arrays are indexed by kind, so slot 0 stays unused, while m_vButtons gets the
    // same buttons from position 0. Control ids must be consecutive: kind 3 uses
    // kCondFirstKindButton + 2. Each button also keeps the address of its kind's dialog pointer
    // for OpenCondKindDialog.
    for (int kind = COND_COMMON_VAR; kind <= COND_DISTANCE; ++kind) {
        m_Buttons[kind].Set(WORD(kCondFirstKindButton + kind - 1), kCondDialogsKindDialogs[kind], &m_lpKindDlg[kind], kind);
        m_vButtons.push_back(CtrlBinding<CTRL_BUTTON_CLASS>());
        m_vButtons.back().m_Param.Set(m_Buttons[kind].m_wButtonId);
    }
}

void cCondPaletteDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    AddCtrls(m_vButtons);
    for (int kind = COND_COMMON_VAR; kind <= COND_DISTANCE; ++kind)
        SetDlgItemTextA(m_hWnd, m_Buttons[kind].m_wButtonId, CondKindNames[kind]);
    // The distance button is disabled only when the block does not allow the kind and the
    // character layer is not being edited either; one of the two is enough to keep it usable.
    if (!m_Block.m_bDistanceAllowed && g_EditState.m_nLayer != kLayerChara)
        EnableCtrl(m_vButtons, m_Buttons[COND_DISTANCE].m_wButtonId, 0);
    DataToCtrlAll();
    m_bInitialized = 1;
    // An existing condition skips the palette: its kind dialog opens at once, and the result of
    // that dialog ends the palette. A new condition, or one with a kind outside 1 to 7, leaves the
    // palette waiting for a button.
    int kind = m_Block.m_pCond->m_cKind;
    if (!m_Block.m_bNew && kind >= COND_COMMON_VAR && kind <= COND_DISTANCE)
        End(RunKind(kind));
}

int cCondPaletteDlg::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A zero result ends the handling here, before Draw touches the anchor control.
    if (!DlgProcEndOnClose(hwnd, msg, wParam, lParam))
        return 0;
    Draw();
    return 1;
}

// The palette draws nothing of its own but restores the selection in the control it was opened
// from. A null anchor is reported in a box, not followed.
void cCondPaletteDlg::Draw()
{
    if (m_lpAnchorCtrl)
        m_lpAnchorCtrl->RestoreSel();
    else
        DebugErrorBoxF("m_lpParentClass->RedrawList()できない！ m_lpParentClass->RedrawList() = %u", 0u);
}

void cCondPaletteDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCommand(wParam, lParam);
    if (HIWORD(wParam) != BN_CLICKED)
        return;
    for (int kind = COND_COMMON_VAR; kind <= COND_DISTANCE; ++kind) {
        if (LOWORD(wParam) != m_Buttons[kind].m_wButtonId)
            continue;
        // The kind goes into the condition before the dialog is made, because that dialog receives
        // the same block and works on the same record.
        m_Block.m_pCond->m_cKind = uint8_t(kind);
        End(RunKind(kind));
        return;
    }
}

int cCondPaletteDlg::RunKind(int kind) { return OpenCondKindDialog(kind, *this); }

// Serves both ways in: a button click and the direct opening from OnCreate. Returns 0 without a
// sheet or for a kind outside 1 to 7, which also protects the m_Buttons index.
int OpenCondKindDialog(int kind, cCondPaletteDlg& palette)
{
    cEntrySheet* sheet = CurrentSheet();
    if (!sheet || kind < COND_COMMON_VAR || kind > COND_DISTANCE)
        return 0;
    // The dialog is anchored to the sheet's condition list but owned by the palette. The lambda
    // captures locals by reference, so it must run before this function returns.
    return LaunchKindDialog(*palette.m_Buttons[kind].m_ppDialog, [&] {
        return MakeKindDialog(kind, sheet->GetCondList(), &palette, palette.m_Block, palette.m_lpWndManager);
    });
}

// ---- kind dialog base ----

cCondKindDlg::cCondKindDlg(WORD dialogId, CTRL_CLASS* anchor, WND_CLASS* owner, const CondEditBlock& block,
                           cWndManager* manager)
    : cKindDlgFrame(dialogId, anchor, owner, block, manager)
{
}

// The order matters. Derived constructors have already filled the binding lists; the controls are
// added, then loaded from the record, and only then can Refresh read the current choices. The flag
// comes last, so notifications raised while loading are ignored by OnCommand.
void cCondKindDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    AddCtrls(m_vCombos);
    AddCtrls(m_vShortCombos);
    AddCtrls(m_vValues);
    AddCtrls(m_vChecks);
    AddCtrls(m_vButtons);
    DataToCtrlAll();
    Refresh(0);
    m_bInitialized = 1;
}

void cCondKindDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCommand(wParam, lParam);
    // OK and Cancel are handled first, and the return keeps later steps from touching controls of
    // a dialog that has been ended.
    if (HIWORD(wParam) == BN_CLICKED && EndOnOkCancel(wParam, 1))
        return;
    WORD changed = GetCtrlIdOfCommand(wParam);
    if (!changed || !m_bInitialized)
        return;
    // The button's action runs before Refresh, so a renamed variable is already in place when the
    // lists are rebuilt.
    for (CtrlBinding<CTRL_BUTTON_CLASS>& button : m_vButtons)
        if (button.m_Param.m_wId == changed)
            OnButton(changed);
    Refresh(changed);
}

// The parameter first is the value that row 0 stands for: with first 1, choosing the third row
// stores 3. The value pointer leads into the condition record.
void cCondKindDlg::AddCombo(WORD id, uint8_t* value, const char* const* names, int first)
{
    m_vCombos.push_back(CtrlBinding<CTRL_COMBO_CLASS<char>>());
    m_vCombos.back().m_Param.Set(id, AsChar(value), names, first);
}

// The rows are handed over by pointer, and the dialogs pass member lists that live as long as the
// dialog. Later updates rebuild these same lists, so do not pass a local one.
void cCondKindDlg::AddComboList(WORD id, uint8_t* value, cCheckedVector<std::string>* rows, int first)
{
    m_vCombos.push_back(CtrlBinding<CTRL_COMBO_CLASS<char>>());
    m_vCombos.back().m_Param.SetList(id, AsChar(value), rows, first);
}

// A non-null names table takes precedence and rows is then ignored. The status dialog uses this to
// give one control either the character variable names or the project's variables.
void cCondKindDlg::AddShortCombo(WORD id, int16_t* value, cCheckedVector<std::string>* rows, const char* const* names,
                                 int first)
{
    m_vShortCombos.push_back(CtrlBinding<CTRL_COMBO_CLASS<short>>());
    if (names)
        m_vShortCombos.back().m_Param.Set(id, value, names, first);
    else
        m_vShortCombos.back().m_Param.SetList(id, value, rows, first);
}

void cCondKindDlg::AddValue(WORD id, int32_t* value, int minimum, int maximum, WORD spinId)
{
    m_vValues.push_back(CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    m_vValues.back().m_Param.Set(id, value, minimum, maximum, spinId, 1);
}

void cCondKindDlg::AddButton(WORD id)
{
    m_vButtons.push_back(CtrlBinding<CTRL_BUTTON_CLASS>());
    m_vButtons.back().m_Param.Set(id);
}

// Passes over ids that no control has. A later call overrides an earlier one for the same id,
// which UpdateEnables depends on.
void cCondKindDlg::EnableIds(std::initializer_list<WORD> ids, int enable)
{
    for (WORD id : ids)
        for (CTRL_CLASS* control : m_vCtrls)
            if (control->m_wId == id)
                control->Enable(enable);
}

// Looks up the combo and its button by id and leaves the renaming to the shared helper. The rows
// must be the list shown in that combo, and the scope must be the one it was built from.
int cCondKindDlg::RenameVariable(WORD comboId, WORD buttonId, int scope, cCheckedVector<std::string>& rows,
                                 int saveCommon)
{
    return RenameVariableInCombo(*this, ShortCombo(comboId), FindCtrl(m_vButtons, buttonId), scope, rows, saveCommon);
}

// ---- kinds 1 and 2 ----

cCondVarDlg::cCondVarDlg(int scope, CTRL_CLASS* anchor, WND_CLASS* owner, const CondEditBlock& block,
                         cWndManager* manager)
    : cCondKindDlg(scope == 0 ? kCondCommonVarDialog : kCondStageVarDialog, anchor, owner, block, manager),
      m_nScope(scope), m_wVarCombo(scope == 0 ? 1045 : 1049)
{
    cEdCond& c = Cond();
    // Variables count from 1 in this dialog, so a new condition starts on the combo's first row.
    if (m_Block.m_bNew)
        c.m_sVarIndex = 1;
    // Filled before the combo is bound, so the stored index finds its row when the data is loaded.
    BuildVarNameRows(m_vVarRows, VarNames(scope));
    AddShortCombo(m_wVarCombo, &c.m_sVarIndex, &m_vVarRows, nullptr, 1);
    AddButton(1050);
    AddValue(1046, &c.m_nValue, -kValueLimit, kValueLimit, 1047);
    AddCombo(1048, &c.m_cOp, CompareOpNames, 0);
}

void cCondVarDlg::OnButton(WORD id)
{
    if (id == 1050)
        RenameVariable(m_wVarCombo, 1050, m_nScope, m_vVarRows, 1);
}

// ---- kind 3 ----

cCondCharaVarDlg::cCondCharaVarDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CondEditBlock& block,
                                   cWndManager* manager)
    : cCondKindDlg(kCondCharaVarDialog, anchor, owner, block, manager)
{
    cEdCond& c = Cond();
    if (m_Block.m_bNew)
        c.m_sVarIndex = 1;
    // Character variables have a fixed name table, so no row list is passed and there is no rename
    // button.
    AddShortCombo(1429, &c.m_sVarIndex, nullptr, CharaVarNames, 1);
    AddValue(1046, &c.m_nValue, -kValueLimit, kValueLimit, 1047);
    AddCombo(1048, &c.m_cOp, CompareOpNames, 0);
}

// ---- kind 4 ----

int cCondStatusDlg::s_nLastStatus = -1;

cCondStatusDlg::cCondStatusDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CondEditBlock& block,
                               cWndManager* manager)
    : cCondKindDlg(kCondStatusDialog, anchor, owner, block, manager)
{
    cEdCond& c = Cond();
    // Both sides get a valid first variable, even though the right one is used only when the right
    // operand needs it.
    if (m_Block.m_bNew) {
        c.m_sVarIndex = 1;
        c.m_sRightVarIndex = 1;
    }
    FillStatusNameList(m_vSubjects, 1);
    // The row lists are built from the record, because the combos do not exist yet; from OnCreate
    // on, the update methods rebuild them from the combos' current choices.
    BuildStatusRows(m_vLeftStatusRows, c.m_cSubject);
    BuildStatusRows(m_vRightStatusRows, c.m_cRightSubject);
    BuildVarNameRows(m_vLeftVarRows, VarNames(c.m_cLeftScope));
    BuildVarNameRows(m_vRightVarRows, VarNames(c.m_cRightScope));
    // The variable combo has two uses: with a character's status 0 it lists character variables,
    // otherwise project variables. Left kind 0 and right kind 2 both mean a status, and subject 2,
    // the system, has no character variables. The two update methods repeat this test on the live
    // controls, so change them together.
    bool leftCharaVar = c.m_cLeftKind == 0 && c.m_cSubject != 2 && c.m_cIndex == 0;
    bool rightCharaVar = c.m_cRightKind == 2 && c.m_cRightSubject != 2 && c.m_cRightIndex == 0;

    AddCombo(11175, &c.m_cLeftKind, LeftOperandNames, 0);
    AddComboList(1400, &c.m_cSubject, &m_vSubjects, 0);
    AddComboList(1401, &c.m_cIndex, &m_vLeftStatusRows, 0);
    AddCombo(11176, &c.m_cLeftScope, VarScopeNames, 0);
    AddShortCombo(1402, &c.m_sVarIndex, &m_vLeftVarRows, leftCharaVar ? CharaVarNames : nullptr, 1);
    AddButton(1405);
    AddCombo(1407, &c.m_cOp, CompareOpNames, 0);
    AddCombo(11177, &c.m_cRightKind, OperandKindNames, 0);
    // These limits are provisional; OnStatusChanged sets the range of the chosen status.
    AddValue(1403, &c.m_nValue, -kValueLimit, kValueLimit, 1404);
    AddValue(1048, &c.m_nRandomMin, -kValueLimit, kValueLimit, 1053);
    AddValue(1054, &c.m_nRandomMax, -kValueLimit, kValueLimit, 1055);
    AddComboList(11178, &c.m_cRightSubject, &m_vSubjects, 0);
    AddComboList(1176, &c.m_cRightIndex, &m_vRightStatusRows, 0);
    AddCombo(11179, &c.m_cRightScope, VarScopeNames, 0);
    AddShortCombo(1051, &c.m_sRightVarIndex, &m_vRightVarRows, rightCharaVar ? CharaVarNames : nullptr, 1);
    AddButton(1052);
    m_vChecks.push_back(CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>());
    m_vChecks.back().m_Param.Set(1175, &c.m_bPercent);
}

// The id 0 is the call made while the dialog opens, when both sides have to be set up. Later, only
// the status combo that changed gets its extra step, but the enabling is renewed on each change.
void cCondStatusDlg::Refresh(WORD id)
{
    UpdateEnables();
    if (id == 0) {
        OnStatusChanged(1401);
        OnStatusChanged(1176);
    } else if (id == 1401 || id == 1176) {
        OnStatusChanged(id);
    }
}

// Rebuilds the list for the scope now chosen, then refills the combo with 1 as its first value,
// the same numbering the constructor used.
void cCondStatusDlg::ShowVarRows(WORD comboId, int scope, cCheckedVector<std::string>& rows)
{
    BuildVarNameRows(rows, VarNames(scope));
    RefillKeeping(ShortCombo(comboId), rows, 1);
}

// Three cases: a character's status 0 enables the combo with the fixed names and disables
// renaming; another status disables both controls; a variable enables both and lists the chosen
// scope.
void cCondStatusDlg::UpdateLeftVarList()
{
    int left = Combo(11175).GetCurData();
    CTRL_COMBO_CLASS<short>& combo = ShortCombo(1402);
    if (left == 0 && Combo(1400).GetCurData() != 2 && Combo(1401).GetCurData() == 0) {
        combo.Enable(1);
        combo.SetItemArray(CharaVarNames);
        EnableIds({1405}, 0);
    } else if (left != 1) {
        EnableIds({1402, 1405}, 0);
    } else {
        EnableIds({1402, 1405}, 1);
        ShowVarRows(1402, Combo(11176).GetCurData(), m_vLeftVarRows);
    }
}

// Mirrors the left side with other codes: as a right operand, 2 is a status and 3 a variable,
// while 0 and 1 need no variable list.
void cCondStatusDlg::UpdateRightVarList()
{
    int right = Combo(11177).GetCurData();
    CTRL_COMBO_CLASS<short>& combo = ShortCombo(1051);
    if (right == 2 && Combo(11178).GetCurData() != 2 && Combo(1176).GetCurData() == 0) {
        combo.Enable(1);
        combo.SetItemArray(CharaVarNames);
        EnableIds({1052}, 0);
    } else if (right == 3) {
        EnableIds({1051, 1052}, 1);
        ShowVarRows(1051, Combo(11179).GetCurData(), m_vRightVarRows);
    } else {
        EnableIds({1051, 1052}, 0);
    }
}

void cCondStatusDlg::UpdateEnables()
{
    int leftIsStatus = Combo(11175).GetCurData() == 0;
    EnableIds({1400, 1401}, leftIsStatus);
    // This broad step must come before UpdateLeftVarList. For a character's status 0 it disables
    // the variable combo, and the call below enables it again with the character variable names.
    EnableIds({11176, 1402, 1405}, !leftIsStatus);
    UpdateLeftVarList();

    // The subject decides which status table applies, so both status lists are rebuilt before the
    // right operand's controls are set.
    BuildStatusRows(m_vLeftStatusRows, Combo(1400).GetCurData());
    RefillKeeping(Combo(1401), m_vLeftStatusRows, 0);
    BuildStatusRows(m_vRightStatusRows, Combo(11178).GetCurData());
    RefillKeeping(Combo(1176), m_vRightStatusRows, 0);

    int right = Combo(11177).GetCurData();
    // The right kind selects one group: 0 a constant, 1 the two ends of a random range, 2 a
    // subject with its status, 3 a variable scope. The variable combo and its button are left to
    // UpdateRightVarList, since kinds 2 and 3 share them.
    EnableIds({1403}, right == 0);
    EnableIds({1048, 1054}, right == 1);
    EnableIds({11178, 1176}, right == 2);
    EnableIds({11179}, right == 3);
    UpdateRightVarList();
}

// A status code means nothing without its subject, because system and character statuses have
// separate tables.
const StatusEntry& cCondStatusDlg::LeftStatus()
{
    int status = Combo(1401).GetCurData();
    return Combo(1400).GetCurData() == 2 ? SystemStatusAt(status) : CharaStatusAt(status);
}

void cCondStatusDlg::OnStatusChanged(WORD id)
{
    // On the right side a new status matters only while the right operand is a status, and then
    // only for the variable list.
    if (id == 1176) {
        if (Combo(11177).GetCurData() == 2)
            UpdateRightVarList();
        return;
    }
    // With a variable on the left there is no status whose range or percent rule could apply.
    if (Combo(11175).GetCurData() != 0)
        return;
    UpdateLeftVarList();
    const StatusEntry& row = LeftStatus();
    int right = Combo(11177).GetCurData();
    // The left status limits what it may be compared with, so its row sets the range of the
    // constant, or of both ends of the random range.
    if (right == 0) {
        Value(1403).SetRange(row.operandMin, row.operandMax);
    } else if (right == 1) {
        Value(1048).SetRange(row.operandMin, row.operandMax);
        Value(1054).SetRange(row.operandMin, row.operandMax);
    }
    CTRL_CHECK_CLASS<unsigned char>& percent = *FindCtrl(m_vChecks, 1175);
    percent.Enable(row.percentInCondition);
    // The tick is removed as well as the box disabled, so that a mark set under another status
    // does not stay behind.
    if (!row.percentInCondition)
        percent.SetCheck(0);
    int status = Combo(1401).GetCurData();
    // After a real change of status the text of all three fields is parsed and set again, now
    // under the new range. This is skipped while the dialog opens, because m_bInitialized is not
    // yet set.
    if (m_bInitialized && status != s_nLastStatus)
        for (WORD edit : {1403, 1048, 1054})
            Value(edit).SetValue(Value(edit).ParseText());
    // Stored during opening too, so the first change by the user is compared with the status the
    // dialog opened on. The variable is static and therefore shared by all dialogs of this class.
    s_nLastStatus = status;
}

void cCondStatusDlg::OnButton(WORD id)
{
    // Renaming is possible only while the combo lists project variables, which is left kind 1 or
    // right kind 3. Character variables have fixed names.
    if (id == 1405 && Combo(11175).GetCurData() == 1)
        RenameVariable(1402, 1405, Combo(11176).GetCurData(), m_vLeftVarRows, 0);
    else if (id == 1052 && Combo(11177).GetCurData() == 3)
        RenameVariable(1051, 1052, Combo(11179).GetCurData(), m_vRightVarRows, 0);
}

// ---- kind 5 ----

cCondStatus2Dlg::cCondStatus2Dlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CondEditBlock& block,
                                 cWndManager* manager)
    : cCondKindDlg(kCondStatus2Dialog, anchor, owner, block, manager)
{
    cEdCond& c = Cond();
    // Index 0 is not offered for a character, so a new condition starts on the first state that
    // is.
    if (m_Block.m_bNew)
        c.m_cIndex = 1;
    FillStatusNameList(m_vSubjects, 1);
    int firstState = BuildStateRows(m_vStateRows, c.m_cSubject);
    // The state has to be known before the value combo is set up, because it supplies both the
    // names and the number of the first one.
    const StateFlagEntry& state = StateOf(c.m_cSubject, c.m_cIndex);
    BuildValueRows(m_vValueRows, state);
    AddComboList(11174, &c.m_cSubject, &m_vSubjects, 0);
    AddComboList(1173, &c.m_cIndex, &m_vStateRows, firstState);
    // In this kind m_sVarIndex holds the value compared with the state, not a variable. With a
    // valueMin of 1 the first row stores 1.
    AddShortCombo(1397, &c.m_sVarIndex, &m_vValueRows, nullptr, state.valueMin);
    AddCombo(1048, &c.m_cOp, CompareOpNames, 0);
}

// Reads the combos and not the record, so the result follows the choice now on screen.
const StateFlagEntry& cCondStatus2Dlg::ChosenState()
{
    return StateOf(Combo(11174).GetCurData(), Combo(1173).GetCurData());
}

// A new state affects only the value list. Any other change, and the opening call with id 0,
// rebuilds the states too, and UpdateStateList passes on to the values by itself.
void cCondStatus2Dlg::Refresh(WORD id)
{
    if (id == 1173)
        UpdateValueList();
    else
        UpdateStateList();
}

void cCondStatus2Dlg::UpdateStateList()
{
    int first = BuildStateRows(m_vStateRows, Combo(11174).GetCurData());
    // The states are refilled before UpdateValueList runs, since that reads the chosen state from
    // this combo. The first value is passed anew because it changes with the subject.
    RefillKeeping(Combo(1173), m_vStateRows, first);
    UpdateValueList();
}

void cCondStatus2Dlg::UpdateValueList()
{
    const StateFlagEntry& state = ChosenState();
    BuildValueRows(m_vValueRows, state);
    // The first value is passed again along with the names, as the next state may start its
    // numbering elsewhere.
    RefillKeeping(ShortCombo(1397), m_vValueRows, state.valueMin);
}

// ---- kind 6 ----

cCondStatus3Dlg::cCondStatus3Dlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CondEditBlock& block,
                                 cWndManager* manager)
    : cCondKindDlg(kCondStatus3Dialog, anchor, owner, block, manager)
{
    cEdCond& c = Cond();
    // None of the three choices here changes what another offers, so the lists are set once and
    // not rebuilt.
    FillStatusNameList(m_vSubjects, 0);
    AddComboList(11174, &c.m_cSubject, &m_vSubjects, 0);
    AddCombo(1173, &c.m_cIndex, FlagConditionNames, 0);
    AddCombo(1048, &c.m_cOp, TruthOpNames, 0);
}

// ---- kind 7 ----

cCondDistanceDlg::cCondDistanceDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CondEditBlock& block,
                                   cWndManager* manager)
    : cCondKindDlg(kCondDistanceDialog, anchor, owner, block, manager)
{
    cEdCond& c = Cond();
    AddCombo(1464, &c.m_cSubject, DistanceSubjectNames, 0);
    AddCombo(1049, &c.m_cAxis, DistanceAxisNames, 0);
    // The distance runs from 0 to 40, and m_cOp is chosen from the range names, not from the
    // comparison operators that the number kinds use.
    AddValue(1183, &c.m_nValue, 0, 40, 1184);
    AddCombo(1048, &c.m_cOp, DistanceRangeNames, 0);
}
