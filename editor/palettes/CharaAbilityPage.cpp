// The character ability page.
#include "editor/palettes/CharaAbilityPage.h"

#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/controls/NumberedNames.h"
#include "records/PaletteNames.h"

#include <commctrl.h>

namespace {
// Edits a character's ability values on one page of the character sheet. The constructor fills the
// handler table and loads the current character, Bind ties the controls to fields of m_Entry, and
// AttachOwn connects the two control lists this page handles itself. The range and group handlers
// then keep the group check and group number usable only where they apply, without undoing a lock
// set by an inherit check. Stepping, previews and inheritance come from the cCharaSidePage base.
enum : WORD {
    kCharaAbilityPagePrevButton = 1021,
    kCharaAbilityPageNextButton = 1022,
    kActionCheck = 1033,
    kGroupInheritCheck = 1034,
    kRangeCombo = 1257,
    kGroupCheck = 1180,
    kGroupEdit = 1079,
    kHoldItemCheck = 1077,
    kPreview = 1060,
};
// The range combo's value for which a group has no meaning; OnRangeChanged then clears the group.
constexpr int kRangeEverywhere = 3;
constexpr int kMaxValue = 999999;
} // namespace

cCharaAbilityPage* cCharaAbilityPage::s_lpInstance = nullptr;

cCharaAbilityPage::cCharaAbilityPage(WND_CLASS* owner, cWndManager* manager, cCheckedVector<cEdChara>* entries)
    : cCharaSidePage(kCharaAbilityDialog, owner, manager, kCharaPageAbility, kCharaAbilityLayout, entries)
{
    // Set before any window exists, because StaticDlgProc finds the page only through this
    // pointer.
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    using H = ControlHandler<cCharaAbilityPage>;
    const H table[] = {
        H().Init(kCtrlButton, kCharaAbilityPagePrevButton, &cCharaAbilityPage::OnPrev),
        H().Init(kCtrlButton, kCharaAbilityPageNextButton, &cCharaAbilityPage::OnNext),
        H().Init(kCtrlCombo, kRangeCombo, &cCharaAbilityPage::OnRangeChanged),
        H().Init(kCtrlCheck, kGroupCheck, &cCharaAbilityPage::OnGroupChanged),
        H().Init(kCtrlCheck, kHoldItemCheck, &cCharaAbilityPage::OnNothing),
    };
    for (const H& entry : table)
        m_vHandlers.push_back(entry);
    BindFrame({kCharaAbilityPagePrevButton, kCharaAbilityPageNextButton}, {kPreview});
    DataToControls(g_EditState.m_pEditChara);
}

cCharaAbilityPage::~cCharaAbilityPage()
{
    // The window is destroyed while the bound fields and the instance pointer are still valid,
    // since its last messages are routed through them.
    Destroy();
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cCharaAbilityPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

// The group number is edited within 0..59: a stored number outside is shown and stored clamped.
// The tackle effect rows come from the database.
void cCharaAbilityPage::Bind()
{
    cEdChara& c = m_Entry;
    // The combos edit char while the fields are uint8_t; both take one byte, so the combo can work
    // on the field directly.
    auto byte = [](uint8_t& field) { return reinterpret_cast<char*>(&field); };
    BindInheritChecks();
    m_vChecks.Resize(2, CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>());
    m_vChecks.At(0).m_Param.Set(kGroupCheck, &c.m_bHasGroup);
    m_vChecks.At(1).m_Param.Set(kHoldItemCheck, &c.m_bHoldItem);
    m_vCombos.Resize(3, CtrlBinding<CTRL_COMBO_CLASS<char>>());
    m_vCombos.At(0).m_Param.Set(1231, byte(c.m_cTackleRange), TackleRangeNames, 0);
    m_vCombos.At(1).m_Param.Set(kRangeCombo, byte(c.m_cActRange), ActRangeNames, 0);
    m_vCombos.At(2).m_Param.Set(1078, byte(c.m_cActMode), ActModeNames, 0);
    m_vEntryCombos.Resize(1, CtrlBinding<CTRL_COMBO_CLASS<short>>());
    m_vEntryCombos.At(0).m_Param.SetList(1230, &c.m_sTackleEffect, &m_vEffectNames, 0);
    m_vIntValues.Resize(5, CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    m_vIntValues.At(0).m_Param.Set(1061, &c.m_nHP, 1, kMaxValue, 1062, 1);
    m_vIntValues.At(1).m_Param.Set(1063, &c.m_nSP, 0, kMaxValue, 1064, 1);
    m_vIntValues.At(2).m_Param.Set(1065, &c.m_nTacklePower, -kMaxValue, kMaxValue, 1066, 1);
    m_vIntValues.At(3).m_Param.Set(1081, &c.m_nDefence, 0, kMaxValue, 1082, 1);
    m_vIntValues.At(4).m_Param.Set(1071, &c.m_nScore, -kMaxValue, kMaxValue, 1072, 1);
    m_vValues.Resize(2, CtrlBinding<CTRL_EDITVAL_CLASS<short>>());
    m_vValues.At(0).m_Param.Set(1259, &c.m_sStopEase, 0, 200, 1260, 1);
    m_vValues.At(1).m_Param.Set(kGroupEdit, &c.m_sGroup, 0, 59, 1080, 1);
    m_vSignedByteValues.Resize(1, CtrlBinding<CTRL_EDITVAL_CLASS<char>>());
    // This byte is edited as signed so that negative values work: -5 is kept as the bit pattern
    // 251. The resistance below has no negative range and stays unsigned.
    m_vSignedByteValues.At(0).m_Param.Set(1067, reinterpret_cast<char*>(&c.m_cTackleImpact), -20, 20, 1068, 1);
    m_vByteValues.Resize(1, CtrlBinding<CTRL_EDITVAL_CLASS<unsigned char>>());
    m_vByteValues.At(0).m_Param.Set(1069, &c.m_cImpactResist, 0, 20, 1070, 1);
    // The effect combo was given the address of this list above, so the rows have to be in place
    // before the controls are attached. The first row, "なし", stands for no effect.
    FillDatabaseNames(m_vEffectNames, g_Database.m_vEffects, "なし", 0, 2, 0);
}

// Only the int and signed byte edits are handled here. The first call adds them to the page, and
// later calls reattach them after Bind has run for another character.
void cCharaAbilityPage::AttachOwn(int again)
{
    if (again) {
        ReattachCtrls(m_vIntValues);
        ReattachCtrls(m_vSignedByteValues);
        return;
    }
    AddCtrls(m_vIntValues);
    AddCtrls(m_vSignedByteValues);
}

void cCharaAbilityPage::OnRangeChanged()
{
    // With the range inherited, its check locks these controls, and enabling the group here would
    // break that lock.
    if (!IsEnabledId(kRangeCombo) || Checked(kActionCheck))
        return;
    CTRL_COMBO_CLASS<char>* range = FindCtrl(m_vCombos, kRangeCombo);
    CTRL_CHECK_CLASS<unsigned char>* group = FindCtrl(m_vChecks, kGroupCheck);
    if (range->GetCurData() == kRangeEverywhere) {
        // The group check is cleared as well as disabled, so the character is stored without a
        // group. Switching back to another range enables the check again but does not restore its
        // tick.
        group->SetCheck(0);
        group->Enable(0);
        EnableCtrl(m_vValues, kGroupEdit, 0);
        return;
    }
    group->Enable(1);
    // The number can be edited only while the group check is set, the same rule OnGroupChanged
    // keeps.
    EnableCtrl(m_vValues, kGroupEdit, group->GetCheck());
}

void cCharaAbilityPage::OnGroupChanged()
{
    CTRL_CHECK_CLASS<unsigned char>* group = FindCtrl(m_vChecks, kGroupCheck);
    // A disabled check means either the wide range or a lock, and an inherited group keeps its
    // number locked too; in both cases the edit must stay as it is.
    if (!group->IsEnabled() || Checked(kGroupInheritCheck))
        return;
    EnableCtrl(m_vValues, kGroupEdit, group->GetCheck());
}

void cCharaAbilityPage::Draw()
{
    // Drawing can be requested before the window is created, when there is no preview to paint on.
    if (m_hWnd)
        DrawPreviews(m_Entry);
}

