// The status-operation, state-switch and item-gift command dialogs.
#include "editor/flow/StatusCmdDialogs.h"

#include "editor/app/EditorGlobals.h"
#include "editor/app/EntryEditState.h"
#include "editor/app/StageEditState.h"
#include "editor/controls/NumberedNames.h"
#include "editor/flow/CondEditorNames.h"
#include "editor/flow/VarRename.h"
#include "records/CommandNames.h"
#include "records/CondNames.h"
#include "records/MoveShotNames.h"

namespace {
// Edits three commands whose settings lie in numbered slots: an operation on a status or variable,
// the switching of a state, and the gift of an item. Each constructor reads the stored slots to
// build the row lists, then binds the controls to the slots and lists. Afterwards a change in one
// combo rebuilds the lists that depend on it and refills their combos. In the first two dialogs
// the opening pass, with id 0, also brings stored indexes that lie beyond their table back to the
// last row.
constexpr int kSystem = 2;
constexpr int kHpRow = 1;
constexpr int kSpRow = 2;
// Row 0 of a character's statuses stands for the character's variables, so choosing it brings the
// variable combo into use.
constexpr int kCharaVariable = 0;
constexpr int kOperandConstant = 0;
constexpr int kOperandRandom = 1;
constexpr int kOperandStatus = 2;
constexpr int kOperandVariable = 3;

// An existing command keeps its time and parallel flag; the constructors below add no control for
// either.
void NewCommand(const CommandEditBlock& block)
{
    if (!block.m_bNew)
        return;
    block.m_pCommand->m_sTime = 0;
    block.m_pCommand->m_bParallel = 1;
}

// The table has to end with an empty string, which is the only thing that stops the loop.
void TableRows(cCheckedVector<std::string>& rows, const char* const* names)
{
    rows.clear();
    for (int i = 0; names[i][0]; ++i)
        rows.push_back(names[i]);
}

// The status names of a subject: the system's for subject 2, else a character's.
void StatusRows(cCheckedVector<std::string>& rows, int subject)
{
    rows.clear();
    const StatusEntry* table = subject == kSystem ? SystemStatus : CharaStatus;
    for (int i = 0; table[i].name[0]; ++i)
        rows.push_back(table[i].name);
}

const StatusEntry& StatusOf(int subject, int status)
{
    return subject == kSystem ? SystemStatusAt(status) : CharaStatusAt(status);
}

// The state flags of a subject, with the index of the last one.
int StateRows(cCheckedVector<std::string>& rows, int subject)
{
    rows.clear();
    const StateFlagEntry* table = subject == kSystem ? SystemFlag : CharaStateFlag;
    for (int i = 0; table[i].name[0]; ++i)
        rows.push_back(table[i].name);
    return int(rows.size()) - 1;
}

// A state index beyond the subject's table stands for its last state.
const StateFlagEntry& StateOf(int subject, int state)
{
    // The rows are built just to learn the last index. With six states the last is 5, so a stored
    // 9 gives 5 and a negative index gives 0. The reference points into the global table, not into
    // these rows, so it outlives the call.
    cCheckedVector<std::string> rows;
    int last = StateRows(rows, subject);
    int index = state < 0 ? 0 : state > last ? last : state;
    return subject == kSystem ? SystemFlag[index] : CharaStateFlag[index];
}

void ValueRows(cCheckedVector<std::string>& rows, const StateFlagEntry& state)
{
    TableRows(rows, state.valueNames);
}

// The variable rows a stored left side or operand lists: the character variables, or the
// common or stage variable names.
void VarRows(cCheckedVector<std::string>& rows, bool charaVariable, int scope)
{
    if (charaVariable)
        TableRows(rows, CharaVarNames);
    else
        BuildVarNameRows(rows, VarNames(scope));
}

// Row 1 is the stage palette here and every other value the common one; in the shot record 1 is
// common and 2 is stage, so the two numberings must not be mixed.
void ItemRowsOf(cCheckedVector<std::string>& rows, int palette)
{
    BuildNumberedNames(rows, palette == 1 ? g_Stage.m_vItemPalette : g_CommonPalette.m_vItemPalette);
}

// A stored index beyond the rows a combo lists stands for the last row.
void SelectLastWhenBeyond(CTRL_COMBO_CLASS<int>& combo, int32_t stored, const cCheckedVector<std::string>& rows)
{
    // The rows stand for the values from m_nMin upwards: with m_nMin 1 and four rows the last is
    // 4, and a stored 7 selects 4. Without rows nothing is selected.
    int last = combo.m_nMin + int(rows.size()) - 1;
    if (!rows.empty() && stored > last)
        combo.SetCurData(last);
}

void PaletteRows(cCheckedVector<std::string>& rows)
{
    rows.clear();
    rows.push_back(PaletteChoiceNames[0]);
    if (g_EditState.m_nEntryEditSource != kEditCommonPaletteEntry)
        rows.push_back(PaletteChoiceNames[1]);
}
} // namespace

// ---- kind 22 ----

int16_t cCmdStatusOpDlg::s_sLastLeftStatus = -1;

cCmdStatusOpDlg::cCmdStatusOpDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                 cWndManager* manager)
    : cCmdSlotDlg(kCmdStatusOpDialog, anchor, owner, block, manager)
{
    NewCommand(m_Block);
    // Variables are numbered from 1, the base of both variable combos, so a new command needs 1 to
    // start on the first row.
    if (m_Block.m_bNew) {
        *Param(STATUSOP_LEFT_VAR) = 1;
        *Param(STATUSOP_OPERAND_VAR) = 1;
        *Param(STATUSOP_SHOW_BAR) = 1;
    }
    const int32_t* p = Param(0);
    StatusRows(m_vLeftStatusRows, p[STATUSOP_LEFT_SUBJECT]);
    StatusRows(m_vOperandStatusRows, p[STATUSOP_OPERAND_SUBJECT]);
    // The lists have to match the stored slots before the combos are bound; the conditions here
    // are those UpdateVarCombo later applies to the combo rows.
    VarRows(m_vLeftVarRows,
            p[STATUSOP_LEFT_TYPE] == 0 && p[STATUSOP_LEFT_SUBJECT] != kSystem && p[STATUSOP_LEFT_STATUS] == kCharaVariable,
            p[STATUSOP_LEFT_VAR_KIND]);
    VarRows(m_vOperandVarRows,
            p[STATUSOP_OPERAND_TYPE] == kOperandStatus && p[STATUSOP_OPERAND_SUBJECT] != kSystem &&
                p[STATUSOP_OPERAND_STATUS] == kCharaVariable,
            p[STATUSOP_OPERAND_VAR_KIND]);

    AddNameCombo(11175, Param(STATUSOP_LEFT_TYPE), LeftOperandNames);
    AddNameCombo(1400, Param(STATUSOP_LEFT_SUBJECT), SubjectSystemNames);
    AddCombo(1401, Param(STATUSOP_LEFT_STATUS), &m_vLeftStatusRows, 0);
    AddNameCombo(11176, Param(STATUSOP_LEFT_VAR_KIND), VarScopeNames);
    AddCombo(1402, Param(STATUSOP_LEFT_VAR), &m_vLeftVarRows, 1);
    AddButton(1405);
    AddNameCombo(1174, Param(STATUSOP_OPERATOR), CalcOpNames);
    AddNameCombo(11177, Param(STATUSOP_OPERAND_TYPE), OperandKindNames);
    AddIntValue(1403, Param(STATUSOP_CONSTANT), -999999, 999999, 1404);
    AddIntValue(1048, Param(STATUSOP_RANDOM_MIN), -999999, 999999, 1053);
    AddIntValue(1054, Param(STATUSOP_RANDOM_MAX), -999999, 999999, 1055);
    AddNameCombo(11178, Param(STATUSOP_OPERAND_SUBJECT), SubjectSystemNames);
    AddCombo(1176, Param(STATUSOP_OPERAND_STATUS), &m_vOperandStatusRows, 0);
    AddNameCombo(11179, Param(STATUSOP_OPERAND_VAR_KIND), VarScopeNames);
    AddCombo(1051, Param(STATUSOP_OPERAND_VAR), &m_vOperandVarRows, 1);
    AddButton(1052);
    AddSlotCheck(1175, STATUSOP_PERCENT);
    AddNameCombo(11180, Param(STATUSOP_CALC_MODE), CalcModeNames);
    AddSlotCheck(1398, STATUSOP_SHOW_BAR);
    AddSlotCheck(1399, STATUSOP_SKIP_IF_INVINCIBLE);
}

// Describes the left side's controls so that one routine serves both sides. Here kind 0 means a
// status and 1 a variable; on the operand side the same roles fall to kinds 2 and 3.
cCmdStatusOpDlg::VarSide cCmdStatusOpDlg::LeftSide()
{
    return {11175, 0, 1, 1400, 1401, 11176, 1402, 1405, &m_vLeftVarRows};
}

cCmdStatusOpDlg::VarSide cCmdStatusOpDlg::OperandSide()
{
    return {11177, kOperandStatus, kOperandVariable, 11178, 1176, 11179, 1051, 1052, &m_vOperandVarRows};
}

void cCmdStatusOpDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    WORD id = LOWORD(wParam);
    if ((id == 1401 || id == 1176) && HIWORD(wParam) == CBN_SELCHANGE) {
        // The status combos fit the operand instead of running the dialog's rules.
        DLG_CLASS::OnCommand(wParam, lParam);
        if (m_bInitialized)
            OnStatusChanged(id);
        return;
    }
    cCmdDlg::OnCommand(wParam, lParam);
    if (HIWORD(wParam) != BN_CLICKED || !m_bInitialized)
        return;
    for (const VarSide& side : {LeftSide(), OperandSide()}) {
        // The button renames a variable only while its side is set to a variable; a character's
        // variables have fixed names from a table.
        if (id != side.button || Row(side.kind) != side.varKind)
            continue;
        RenameVariableInCombo(*this, *FindCtrl(m_vCombos, side.combo), FindBound(side.button), Row(side.scope),
                              *side.rows, 0);
    }
}

// Three cases share the combo: a character's variables, with fixed names and so no rename button;
// common or stage variables, with the button; and anything else, where both are disabled and the
// rows stay as they were.
void cCmdStatusOpDlg::UpdateVarCombo(const VarSide& side)
{
    int kind = Row(side.kind);
    CTRL_COMBO_CLASS<int>& combo = *FindCtrl(m_vCombos, side.combo);
    if (kind == side.statusKind && Row(side.subject) != kSystem && Row(side.status) == kCharaVariable) {
        combo.Enable(1);
        EnableId(side.button, 0);
        TableRows(*side.rows, CharaVarNames);
        RefillKeeping(combo, *side.rows, 1);
    } else if (kind == side.varKind) {
        combo.Enable(1);
        EnableId(side.button, 1);
        BuildVarNameRows(*side.rows, VarNames(Row(side.scope)));
        RefillKeeping(combo, *side.rows, 1);
    } else {
        combo.Enable(0);
        EnableId(side.button, 0);
    }
}

void cCmdStatusOpDlg::UpdateLeftVarCombo() { UpdateVarCombo(LeftSide()); }

void cCmdStatusOpDlg::UpdateOperandVarCombo() { UpdateVarCombo(OperandSide()); }

void cCmdStatusOpDlg::OnCtrlChanged(WORD id)
{
    if (id == 0) {
        // Done before the lists are rebuilt further down, so that the refill starts from a row
        // that exists.
        SelectLastWhenBeyond(*FindCtrl(m_vCombos, 1401), *Param(STATUSOP_LEFT_STATUS), m_vLeftStatusRows);
        SelectLastWhenBeyond(*FindCtrl(m_vCombos, 1176), *Param(STATUSOP_OPERAND_STATUS), m_vOperandStatusRows);
        OnStatusChanged(1401);
        OnStatusChanged(1176);
    }
    int leftIsStatus = Row(11175) == 0;
    EnableIds({1400, 1401}, leftIsStatus);
    EnableId(11176, !leftIsStatus);
    UpdateLeftVarCombo();
    if (leftIsStatus) {
        StatusRows(m_vLeftStatusRows, Row(1400));
        RefillKeeping(*FindCtrl(m_vCombos, 1401), m_vLeftStatusRows, 0);
    }
    int operand = Row(11177);
    if (operand == kOperandStatus) {
        StatusRows(m_vOperandStatusRows, Row(11178));
        RefillKeeping(*FindCtrl(m_vCombos, 1176), m_vOperandStatusRows, 0);
    }
    // A variable or a system status has no character that could be invincible, so the check is
    // disabled for both.
    EnableId(1399, leftIsStatus && Row(1400) != kSystem);
    EnableId(1403, operand == kOperandConstant);
    EnableIds({1048, 1054}, operand == kOperandRandom);
    EnableIds({11178, 1176}, operand == kOperandStatus);
    EnableId(11179, operand == kOperandVariable);
    // Comes last because it reads the row of 1176, which the refill above may have changed.
    UpdateOperandVarCombo();
}

void cCmdStatusOpDlg::OnStatusChanged(WORD id)
{
    if (id == 1176) {
        if (Row(11177) == kOperandStatus)
            UpdateOperandVarCombo();
        return;
    }
    if (Row(11175) != 0) {
        EnableIds({1398, 11180}, 0);
        return;
    }
    int subject = Row(1400);
    int status = Row(1401);
    UpdateLeftVarCombo();
    const StatusEntry& entry = StatusOf(subject, status);
    int operand = Row(11177);
    // The limits of the left status bound the number it is combined with; for a random operand
    // that means both ends of the range.
    if (operand == kOperandConstant)
        FindCtrl(m_vIntValues, 1403)->SetRange(entry.operandMin, entry.operandMax);
    else if (operand == kOperandRandom)
        for (WORD edit : {1048, 1054})
            FindCtrl(m_vIntValues, edit)->SetRange(entry.operandMin, entry.operandMax);
    // A gauge is a character's status row 1 or 2. For it the calculation mode combo 11180 is
    // offered in place of the percent check, which otherwise depends on the status entry.
    bool gauge = subject != kSystem && (status == kHpRow || status == kSpRow);
    EnableId(1175, !gauge && entry.percentInOperation);
    EnableIds({11180, 1398}, gauge);
    if (!m_bInitialized)
        return;
    // After a change of status the numbers are parsed and set again, so the shown text is taken up
    // under the limits now in force. Going from status 1 to 3 does this, choosing 3 again does
    // not, and neither does the first status seen, as the remembered value is still -1.
    if (s_sLastLeftStatus != -1 && s_sLastLeftStatus != status)
        for (WORD edit : {1403, 1048, 1054}) {
            CTRL_EDITVAL_CLASS<int>* value = FindCtrl(m_vIntValues, edit);
            value->SetValue(value->ParseText());
        }
    s_sLastLeftStatus = int16_t(status);
}

// ---- kind 23 ----

cCmdStatusOp2Dlg::cCmdStatusOp2Dlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                   cWndManager* manager)
    : cCmdSlotDlg(kCmdStatusOp2Dialog, anchor, owner, block, manager)
{
    NewCommand(m_Block);
    int subject = *Param(STATUSOP2_SUBJECT);
    StateRows(m_vStateRows, subject);
    // StateOf limits the stored index, so there are value rows to show even if the flag lies
    // beyond the table.
    const StateFlagEntry& state = StateOf(subject, *Param(STATUSOP2_FLAG));
    ValueRows(m_vValueRows, state);
    AddNameCombo(11174, Param(STATUSOP2_SUBJECT), SubjectSystemNames);
    AddCombo(1173, Param(STATUSOP2_FLAG), &m_vStateRows, 0);
    // The first row stands for valueMin, so with a minimum of 1 row 0 is stored as 1.
    AddCombo(1397, Param(STATUSOP2_VALUE), &m_vValueRows, state.valueMin);
}

void cCmdStatusOp2Dlg::OnCtrlChanged(WORD id)
{
    if (id == 0)
        SelectLastWhenBeyond(*FindCtrl(m_vCombos, 1173), *Param(STATUSOP2_FLAG), m_vStateRows);
    // A choice in 1173 itself leaves its list valid; a change of subject or the first pass needs
    // the list built anew.
    if (id != 1173) {
        StateRows(m_vStateRows, Row(11174));
        RefillKeeping(*FindCtrl(m_vCombos, 1173), m_vStateRows, 0);
    }
    UpdateValueCombo();
}

// Has to run after the state list is settled, since both the rows and their first value come from
// the chosen state.
void cCmdStatusOp2Dlg::UpdateValueCombo()
{
    const StateFlagEntry& state = StateOf(Row(11174), Row(1173));
    ValueRows(m_vValueRows, state);
    RefillKeeping(*FindCtrl(m_vCombos, 1397), m_vValueRows, state.valueMin);
}

// ---- kind 24 ----

cCmdGetItemDlg::cCmdGetItemDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                               cWndManager* manager)
    : cCmdSlotDlg(kCmdGetItemDialog, anchor, owner, block, manager)
{
    NewCommand(m_Block);
    if (m_Block.m_bNew)
        *Param(GETITEM_ITEM) = 1;
    PaletteRows(m_vPaletteRows);
    ItemRowsOf(m_vItemRows, *Param(GETITEM_PALETTE));
    AddCombo(1408, Param(GETITEM_PALETTE), &m_vPaletteRows, 0);
    AddCombo(1409, Param(GETITEM_ITEM), &m_vItemRows, 1);
    AddPlain(1450);
}

void cCmdGetItemDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    cCmdSlotDlg::OnCreate(wParam, lParam);
    // The note concerns flows only: not an item's own effect commands.
    ShowId(1450, g_lpCurCharaSheet || (g_lpCurItemSheet && g_ItemFlowEdit.m_pFlows));
}

void cCmdGetItemDlg::OnCtrlChanged(WORD)
{
    int palette = Row(1408);
    // Without a selected palette the present item rows stay.
    if (palette < 0)
        return;
    ItemRowsOf(m_vItemRows, palette);
    RefillKeeping(*FindCtrl(m_vCombos, 1409), m_vItemRows, 1);
}
