// The character display page.
#include "editor/palettes/CharaDisplayPage.h"

#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/controls/NumberedNames.h"
#include "records/CommandNames.h"
#include "records/PaletteNames.h"
#include "records/ProjectPaths.h"

#include <commctrl.h>

namespace {
using Ids = GraphicMarkIds;

// Runs the second sheet page, which sets a character's look and states. The constructor fills the
// handler table and loads the character being edited; each load makes Bind tie the controls to
// m_Entry and refill the name lists. Notifications then reach handlers that adjust limits and
// enables or redraw. Draw lays the controls' current values over a copy of m_Entry, so the
// previews show edits without storing them. Handlers also run after each refresh of the inherit
// groups, so they must give the right state from any starting point.
enum : WORD {
    kCharaDisplayPagePrevButton = 1021,
    kCharaDisplayPageNextButton = 1022,
    kGraphicCheck = 1024,
    kSightCheck = 1041,
    kShiftEdit = 1038,
    kAnimeSetCombo = 1263,
    kFlyCombo = 1265,
    kInvincibleCombo = 1261,
    kBlockCombo = 1262,
    kSightCombo = 1267,
    kSightRangeEdit = 1268,
    kCharaDisplayPagePreviewA = 1070,
    kCharaDisplayPagePreviewB = 1060,
};
// Row 0 of the sight combo; with it chosen OnSightChanged turns the range edit off.
constexpr int kSightWholeScreen = 0;
} // namespace

cCharaDisplayPage* cCharaDisplayPage::s_lpInstance = nullptr;

cCharaDisplayPage::cCharaDisplayPage(WND_CLASS* owner, cWndManager* manager, cCheckedVector<cEdChara>* entries)
    : cCharaSidePage(kCharaDisplayDialog, owner, manager, kCharaPageDisplay, kCharaDisplayLayout, entries)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    using H = ControlHandler<cCharaDisplayPage>;
    const H table[] = {
        H().Init(kCtrlButton, kCharaDisplayPagePrevButton, &cCharaDisplayPage::OnPrev),
        H().Init(kCtrlButton, kCharaDisplayPageNextButton, &cCharaDisplayPage::OnNext),
        H().Init(kCtrlCombo, Ids::kSheetCombo, &cCharaDisplayPage::OnSheetChanged),
        H().Init(kCtrlValueEdit, Ids::kGraphicEdit, &cCharaDisplayPage::OnRedrawPreviews),
        H().Init(kCtrlButton, Ids::kPickGraphicButton, &cCharaDisplayPage::OnPickGraphic),
        H().Init(kCtrlValueEdit, kShiftEdit, &cCharaDisplayPage::OnRedrawPreviews),
        H().Init(kCtrlCombo, Ids::kMarkMode, &cCharaDisplayPage::OnMarkModeChanged),
        H().Init(kCtrlValueEdit, Ids::kMarkEdit, &cCharaDisplayPage::OnRedrawPreviews),
        H().Init(kCtrlButton, Ids::kPickMarkButton, &cCharaDisplayPage::OnPickMark),
        H().Init(kCtrlCombo, kFlyCombo, &cCharaDisplayPage::OnRedrawPreviews),
        H().Init(kCtrlCombo, kInvincibleCombo, &cCharaDisplayPage::OnRedrawPreviews),
        H().Init(kCtrlCombo, kBlockCombo, &cCharaDisplayPage::OnRedrawPreviews),
        H().Init(kCtrlCombo, kSightCombo, &cCharaDisplayPage::OnSightChanged),
    };
    for (const H& entry : table)
        m_vHandlers.push_back(entry);
    BindFrame({kCharaDisplayPagePrevButton, kCharaDisplayPageNextButton, Ids::kPickGraphicButton, Ids::kPickMarkButton}, {kCharaDisplayPagePreviewA, kCharaDisplayPagePreviewB});
    // The character comes from g_EditState, not from the entries list. With a null pointer
    // DataToControls returns before Bind, so the controls stay unbound.
    DataToControls(g_EditState.m_pEditChara);
}

cCharaDisplayPage::~cCharaDisplayPage()
{
    // Destroy comes first so that messages arriving during it still find this page through
    // s_lpInstance.
    Destroy();
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cCharaDisplayPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

// Runs on every load, after DataToControls has replaced and prepared m_Entry and before Reattach
// connects the controls again. The fixed Resize counts must cover every index used below.
void cCharaDisplayPage::Bind()
{
    cEdChara& c = m_Entry;
    auto byte = [](uint8_t& field) { return reinterpret_cast<char*>(&field); };
    BindInheritChecks();
    m_vChecks.Resize(3, CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>());
    m_vChecks.At(0).m_Param.Set(1186, &c.m_bInitEffectLoop);
    m_vChecks.At(1).m_Param.Set(1059, &c.m_bFixedDirection);
    m_vChecks.At(2).m_Param.Set(1061, &c.m_bAutoScrollSync);
    m_vCombos.Resize(11, CtrlBinding<CTRL_COMBO_CLASS<char>>());
    m_vCombos.At(0).m_Param.Set(Ids::kSheetCombo, byte(c.m_cGraphicKind), GraphicKindNames, 0);
    m_vCombos.At(1).m_Param.Set(1258, byte(c.m_bTransparent), OnOffNames, 0);
    m_vCombos.At(2).m_Param.Set(1452, byte(c.m_cInitEffectMode), EffectPlayModeNames, 0);
    m_vCombos.At(3).m_Param.Set(1179, byte(c.m_cDeathEffectMode), EffectPlayModeNames, 0);
    m_vCombos.At(4).m_Param.Set(Ids::kMarkMode, byte(c.m_cMarkDisplay), MarkDisplayNames, 0);
    m_vCombos.At(5).m_Param.Set(kFlyCombo, byte(c.m_cFly), CharaFlyNames, 0);
    m_vCombos.At(6).m_Param.Set(kInvincibleCombo, byte(c.m_cInvincible), CharaInvincibleNames, 0);
    m_vCombos.At(7).m_Param.Set(1271, byte(c.m_cInvincibleEffect), InvincibleEffectNames, 0);
    m_vCombos.At(8).m_Param.Set(kBlockCombo, byte(c.m_bBlock), OnOffNames, 0);
    // "しない" stands for 1: a giant of k × k cells is stored as k.
    m_vCombos.At(9).m_Param.Set(1266, byte(c.m_cGiant), GiantSizeNames, 1);
    m_vCombos.At(10).m_Param.Set(kSightCombo, byte(c.m_cViewShape), CharaViewNames, 0);
    m_vEntryCombos.Resize(3, CtrlBinding<CTRL_COMBO_CLASS<short>>());
    m_vEntryCombos.At(0).m_Param.SetList(kAnimeSetCombo, &c.m_sAnimeSet, &m_vAnimeSetNames, 0);
    // Both effect combos share one list, so a chara effect has the same row in either.
    m_vEntryCombos.At(1).m_Param.SetList(1270, &c.m_sInitEffect, &m_vCharaEffectNames, 0);
    m_vEntryCombos.At(2).m_Param.SetList(1264, &c.m_sDeathEffect, &m_vCharaEffectNames, 0);
    m_vByteValues.Resize(2, CtrlBinding<CTRL_EDITVAL_CLASS<unsigned char>>());
    m_vByteValues.At(0).m_Param.Set(1256, &c.m_cZ, 0, 7, 1257, 1);
    m_vByteValues.At(1).m_Param.Set(kSightRangeEdit, &c.m_cViewRange, 0, 40, 1269, 1);
    m_vValues.Resize(3, CtrlBinding<CTRL_EDITVAL_CLASS<short>>());
    // These are the widest limits. OnSheetChanged narrows the graphic number and the shift to suit
    // the chosen kind when the graphic group is not inherited.
    m_vValues.At(0).m_Param.Set(Ids::kGraphicEdit, &c.m_sGraphic, 1, 999, 1037, 1);
    m_vValues.At(1).m_Param.Set(kShiftEdit, &c.m_sFrameShift, -999, 999, 1039, 1);
    m_vValues.At(2).m_Param.Set(Ids::kMarkEdit, &c.m_sMark, 0, 119, 1047, 1);
    // The combos were given the addresses of these lists above; the rows are filled here, still
    // before Reattach. Effects get a "なし" row so that none can be chosen, while anime sets pass
    // null and have no such row.
    FillDatabaseNames(m_vAnimeSetNames, g_Database.m_vAnimeSets, nullptr, 0, 2, 1);
    FillDatabaseNames(m_vCharaEffectNames, g_Database.m_vCharaEffects, "なし", 0, 3, 0);
}

// Fits the graphic number, the shift and the pick button to the chosen graphic kind, then redraws.
// Each branch sets all the enables it depends on, because the previous kind may have left them
// either way.
void cCharaDisplayPage::OnSheetChanged()
{
    // With the combo disabled the limits and enables stay as they are, but the previews still have
    // to follow the values.
    if (!IsEnabledId(Ids::kSheetCombo)) {
        Draw();
        return;
    }
    CTRL_EDITVAL_CLASS<short>* graphic = FindCtrl(m_vValues, Ids::kGraphicEdit);
    CTRL_EDITVAL_CLASS<short>* shift = FindCtrl(m_vValues, kShiftEdit);
    // An inherited group shows the source entry's values, so its controls are not enabled or
    // limited here.
    if (!Checked(kGraphicCheck)) {
        const int kind = ComboValue(Ids::kSheetCombo);
        graphic->Enable(1);
        if (kind == GRAPHIC_CHARA) {
            shift->Enable(1);
            shift->SetRange(-19, 19);
            graphic->SetRange(1, 119);
            EnableCtrl(m_vButtons, Ids::kPickGraphicButton, 1);
        } else if (kind == GRAPHIC_CHARAEXC) {
            // One own bitmap or none leaves no number to choose.
            const int last = int(g_Database.m_vBmpCharaExcs.size()) - 1;
            shift->Enable(1);
            shift->SetRange(-239, 239);
            // Entry 0 is not selectable: 4 entries give last = 3 and the range 1 to 3. With 1
            // entry last is 0 and with none it is -1; SetRange is then skipped, since its upper
            // limit would lie below 1, and the edit is disabled.
            if (last >= 1)
                graphic->SetRange(1, short(last));
            graphic->Enable(last >= 1);
            // Own bitmaps are chosen by number alone, so the pick button is off for this kind.
            EnableCtrl(m_vButtons, Ids::kPickGraphicButton, 0);
        } else {
            // The remaining kinds have no frame shift, but their numbers keep the limits of the
            // character sheets.
            shift->Enable(0);
            graphic->SetRange(1, 119);
            EnableCtrl(m_vButtons, Ids::kPickGraphicButton, 1);
        }
        // Setting the shown numbers again must follow SetRange, so that they meet the new limits.
        // After a switch from own bitmaps, a 300 left in the edit is handled against 1 to 119.
        graphic->SetValue(graphic->ParseText());
        shift->SetValue(shift->ParseText());
    }
    Draw();
}

// Sight is a setting of player characters.
void cCharaDisplayPage::OnSightChanged()
{
    // Once the combo has been disabled below, later calls stop here until a group update enables
    // it again. Refresh updates the groups before it runs the handlers, so the rule is then
    // applied anew.
    if (!IsEnabledId(kSightCombo) || Checked(kSightCheck))
        return;
    // The operation is chosen on the basic page, so it is read from the copy; 0 is a player.
    const bool player = m_Entry.m_cOperation == 0;
    EnableCtrl(m_vCombos, kSightCombo, player);
    // The range needs a player and a limited shape. Operation 0 with row 0 leaves the combo on and
    // the range off; operation 1 turns both off.
    EnableCtrl(m_vByteValues, kSightRangeEdit, player && ComboValue(kSightCombo) != kSightWholeScreen);
}

void cCharaDisplayPage::Draw()
{
    if (!m_hWnd)
        return;
    // Only this copy is changed. Fields not overlaid below, such as the Z value and the giant
    // size, are drawn as m_Entry holds them.
    cEdChara shown = m_Entry;
    // Until OnCreate has finished, the controls may not show the character yet, so m_Entry is
    // drawn unchanged.
    if (m_bInitialized) {
        shown.m_cGraphicKind = uint8_t(ComboValue(Ids::kSheetCombo));
        shown.m_sGraphic = FindCtrl(m_vValues, Ids::kGraphicEdit)->ParseText();
        shown.m_sFrameShift = FindCtrl(m_vValues, kShiftEdit)->ParseText();
        shown.m_sAnimeSet = FindCtrl(m_vEntryCombos, kAnimeSetCombo)->GetCurData();
        shown.m_cFly = uint8_t(ComboValue(kFlyCombo));
        shown.m_cInvincible = uint8_t(ComboValue(kInvincibleCombo));
        shown.m_bBlock = uint8_t(ComboValue(kBlockCombo));
        shown.m_cMarkDisplay = uint8_t(ComboValue(Ids::kMarkMode));
        shown.m_sMark = FindCtrl(m_vValues, Ids::kMarkEdit)->ParseText();
    }
    DrawPreviews(shown);
}

