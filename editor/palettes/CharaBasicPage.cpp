// The character basic page.
#include "editor/palettes/CharaBasicPage.h"

#include "editor/app/StageEditState.h"
#include "records/CondNames.h"
#include "records/PaletteNames.h"

namespace {
// Runs the first sheet page: a table sends control notifications to handlers, BindOwn ties the
// controls to fields of the working copy m_Entry, and the inherited frame does the rest. The
// constructor registers the instance, fills the table, binds buttons and preview, and loads
// m_lpRecord last. A change of operation updates the computer-only controls; a change of facing
// redraws the preview from a temporary copy. Placed and default characters get their control group
// locked.
enum : WORD {
    kCharaBasicPagePrevButton = 1021,
    kCharaBasicPageNextButton = 1022,
    kControlInheritCheck = 1025,
    kCharaBasicPageInsertCond = 1041,
    kCharaBasicPageEditCond = 1042,
    kCharaBasicPageDeleteCond = 1043,
    kControlCombo = 1256,
    kPlayerNoCombo = 1257,
    kFacingCheck = 1052,
    kCopiesEdit = 1259,
    kCharaBasicPagePreview = 1060,
};

// Both lock methods ask this one test, so the two combos and their inherit check are locked for
// the same sources.
bool LocksControl(int source) { return source == kEditPlacedObject || source == kEditProjectDefault; }
} // namespace

cCharaBasicPage* cCharaBasicPage::s_lpInstance = nullptr;

cCharaBasicPage::cCharaBasicPage(WND_CLASS* owner, cWndManager* manager)
    : cEntryBasicPage(kCharaBasicDialog, owner, manager, kCharaPageBasic, kCharaBasicLayout)
{
    // StaticDlgProc routes through this pointer, so it is set before the page can receive
    // messages.
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    using H = ControlHandler<cCharaBasicPage>;
    const H table[] = {
        H().Init(kCtrlButton, kCharaBasicPagePrevButton, &cCharaBasicPage::OnPrev),
        H().Init(kCtrlButton, kCharaBasicPageNextButton, &cCharaBasicPage::OnNext),
        H().Init(kCtrlCombo, kInheritPalette, &cCharaBasicPage::OnInheritPaletteChanged),
        H().Init(kCtrlCombo, kInheritEntry, &cCharaBasicPage::OnInheritEntryChanged),
        H().Init(kCtrlCombo, kControlCombo, &cCharaBasicPage::OnControlChanged),
        H().Init(kCtrlCheck, kFacingCheck, &cCharaBasicPage::OnFacingChanged),
        H().Init(kCtrlValueEdit, kCopiesEdit, &cCharaBasicPage::OnNothing),
    };
    for (const H& entry : table)
        m_vHandlers.push_back(entry);
    BindFrame({kCharaBasicPagePrevButton, kCharaBasicPageNextButton, kCharaBasicPageInsertCond, kCharaBasicPageEditCond, kCharaBasicPageDeleteCond}, {kCharaBasicPagePreview});
    DataToControls(m_lpRecord);
}

cCharaBasicPage::~cCharaBasicPage()
{
    // The pointer is cleared only after Destroy, so messages arriving during it still reach this
    // object.
    Destroy();
    // If a newer page has already registered itself, its pointer is left alone.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cCharaBasicPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cCharaBasicPage::BindOwn()
{
    cEdChara& c = m_Entry;
    // The combos edit char while the record stores uint8_t; casting the address lets them work on
    // the byte in m_Entry itself.
    auto byte = [](uint8_t& field) { return reinterpret_cast<char*>(&field); };
    m_vChecks.Resize(4, CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>());
    m_vChecks.At(0).m_Param.Set(1051, &c.m_bCondLatch);
    m_vChecks.At(1).m_Param.Set(kFacingCheck, &c.m_bFacingRight);
    m_vChecks.At(2).m_Param.Set(1053, &c.m_bFlipX);
    m_vChecks.At(3).m_Param.Set(1055, &c.m_bFlipY);
    m_vCombos.Resize(4, CtrlBinding<CTRL_COMBO_CLASS<char>>());
    m_vCombos.At(0).m_Param.SetList(kInheritPalette, byte(c.m_cInheritSource), &m_vInheritPaletteItems, 0);
    m_vCombos.At(1).m_Param.Set(kControlCombo, byte(c.m_cOperation), CharaOperationNames, 0);
    m_vCombos.At(2).m_Param.Set(kPlayerNoCombo, byte(c.m_cPlayerNo), PlayerNumberNames, 0);
    m_vCombos.At(3).m_Param.Set(1255, byte(c.m_cCondCombine), CondCombineNames, 0);
    m_vEntryCombos.Resize(1, CtrlBinding<CTRL_COMBO_CLASS<short>>());
    // The last argument is the value of the first row: inherit entries count from 1, the combos
    // above from 0.
    m_vEntryCombos.At(0).m_Param.SetList(kInheritEntry, &c.m_sInheritIndex, &m_vInheritNames, 1);
    m_vByteValues.Resize(3, CtrlBinding<CTRL_EDITVAL_CLASS<unsigned char>>());
    m_vByteValues.At(0).m_Param.Set(1261, &c.m_cForce, 0, 7, 1262, 1);
    m_vByteValues.At(1).m_Param.Set(1263, &c.m_cCharaId, 0, 99, 1264, 1);
    m_vByteValues.At(2).m_Param.Set(kCopiesEdit, &c.m_cCopies, 0, 32, 1260, 1);
    m_vValues.Resize(4, CtrlBinding<CTRL_EDITVAL_CLASS<short>>());
    m_vValues.At(0).m_Param.Set(1040, &c.m_sOffsetX, -640, 640, 1045, 1);
    m_vValues.At(1).m_Param.Set(1046, &c.m_sCopyStepX, -640, 640, 1047, 1);
    m_vValues.At(2).m_Param.Set(1048, &c.m_sOffsetY, -640, 640, 1049, 1);
    m_vValues.At(3).m_Param.Set(1050, &c.m_sCopyStepY, -640, 640, 1054, 1);
}

void cCharaBasicPage::LockFixedControls()
{
    if (!LocksControl(m_nSource))
        return;
    EnableCtrl(m_vCombos, kControlCombo, 0);
    EnableCtrl(m_vCombos, kPlayerNoCombo, 0);
}

void cCharaBasicPage::LockFixedInherit()
{
    // In kBasicRows this check governs the same two combos that LockFixedControls disables, so it
    // must be locked with them.
    if (LocksControl(m_nSource))
        EnableCtrl(m_vInheritChecks, kControlInheritCheck, 0);
}

// Takes the operation from the combo rather than from m_Entry, so the computer-only controls agree
// with what the page shows.
void cCharaBasicPage::FollowOperation() { UpdateComputerOnly(ComboValue(kControlCombo)); }

void cCharaBasicPage::OnControlChanged()
{
    // A disabled combo, whether locked or inherited, is not the user's choice, so its
    // notifications change no other control.
    if (FindCtrl(m_vCombos, kControlCombo)->IsEnabled())
        FollowOperation();
}

void cCharaBasicPage::OnFacingChanged() { Draw(); }

void cCharaBasicPage::Draw()
{
    if (!m_hWnd)
        return;
    cEdChara shown = m_Entry;
    // Before initialisation the check does not yet hold the character's facing, so the value from
    // m_Entry is drawn. Writing to the copy keeps a redraw from changing the entry.
    if (m_bInitialized)
        shown.m_bFacingRight = uint8_t(FindCtrl(m_vChecks, kFacingCheck)->GetCheck());
    DrawPreviews(shown);
}
