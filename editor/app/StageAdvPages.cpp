// The advanced pages of the stage settings sheet.
#include "editor/app/StageAdvPages.h"

#include "editor/app/EditorGlobals.h"
#include "records/StageNames.h"

#include <cstdio>
#include <prsht.h>

// Binds the advanced settings in g_Stage to the controls of two property pages. Each constructor
// publishes its page in s_lpInstance and sizes and fills its binding vectors, from id arithmetic
// on the first page and from row tables on the second. OnCreate then attaches the controls, loads
// the values and applies the enable rules, which the base class repeats after a control's command
// and on PSN_SETACTIVE. Edits stay in the controls until StoreControls runs. The static dialog
// procedures find their page through s_lpInstance, so one page of each class can be live at a
// time.
cStageAdvPage* cStageAdvPage::s_lpInstance = nullptr;
cStageAdv2Page* cStageAdv2Page::s_lpInstance = nullptr;

namespace {

constexpr WORD kStageAdvPagesPictureId = 1006;
// These values index kHitPositionShort, so 0 prints 中 and 1 prints 下; the constants and that array
// must keep the same order.
constexpr int kCentre = 0;
constexpr int kBottom = 1;
// The short names of HitPositionNames, for the captions' defaults.
const char* const kHitPositionShort[] = {"中", "下"};

// The display combo of the hero's ranges and the colour it enables.
struct HitDisplayRow {
    WORD m_wDisplay, m_wColour;
    int32_t cEdStage::*m_pDisplay;
    int32_t cEdStage::*m_pColour;
};
// Each row fills two combos in cStageAdv2Page, so a new row also needs two more slots in the
// vector sized there.
const HitDisplayRow kHitDisplays[] = {
    {1318, 1319, &cEdStage::m_nHeroBlockShow, &cEdStage::m_nHeroBlockColor},
    {1268, 1269, &cEdStage::m_nHeroCharaShow, &cEdStage::m_nHeroCharaColor},
    {1274, 1275, &cEdStage::m_nHeroItemShow, &cEdStage::m_nHeroItemColor},
    {1278, 1279, &cEdStage::m_nHeroVsShotShow, &cEdStage::m_nHeroVsShotColor},
};

} // namespace

cStageAdvPageBase::cStageAdvPageBase(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : DLG_CLASS(resourceId, owner, kind, manager)
{
}

void cStageAdvPageBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CanCommand())
        return;
    // The base handler goes first and the enable rules follow. Before m_bInitialized is set the
    // rules are skipped, because OnCreate may still be filling the controls they read.
    DLG_CLASS::OnCommand(wParam, lParam);
    if (m_bInitialized && GetCtrlIdOfCommand(wParam))
        UpdateEnables();
    NoteCommand(wParam, lParam);
}

int cStageAdvPageBase::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The result of WndProc is returned unchanged; refreshing the enabled states on PSN_SETACTIVE
    // does not alter it.
    const int handled = WndProc(hwnd, msg, wParam, lParam);
    if (msg == WM_NOTIFY) {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->code == UINT(PSN_SETACTIVE))
            UpdateEnables();
    }
    return handled;
}

// Row order fixes the slots in the second page's vectors. The first row reads: caption 12862,
// width edit 1312 with spin 1313, height edit 11232 with spin 11177, position combo 1314, then the
// three members, defaults 16 × 24 at the bottom and a maximum of 32. A row without a combo has
// both id 0 and a null position member; the two must go together, since the member is used
// whenever the id is not 0.
const HitRangeRow kHitRanges[kHitRangeRows] = {
    {12862, 1312, 1313, 11232, 11177, 1314, &cEdStage::m_nHeroWalkBlockW, &cEdStage::m_nHeroWalkBlockH,
     &cEdStage::m_nHeroWalkBlockPos, 16, 24, kBottom, 32},
    {12863, 1315, 1316, 11237, 11182, 1317, &cEdStage::m_nHeroFlyBlockW, &cEdStage::m_nHeroFlyBlockH,
     &cEdStage::m_nHeroFlyBlockPos, 16, 16, kCentre, 32},
    {12860, 1270, 1271, 11224, 11169, 1286, &cEdStage::m_nHeroWalkCharaW, &cEdStage::m_nHeroWalkCharaH,
     &cEdStage::m_nHeroWalkCharaPos, 16, 24, kBottom, 32},
    {12861, 1304, 1305, 11230, 11175, 1306, &cEdStage::m_nHeroFlyCharaW, &cEdStage::m_nHeroFlyCharaH,
     &cEdStage::m_nHeroFlyCharaPos, 16, 16, kCentre, 32},
    {1287, 1272, 1273, 11225, 11170, 0, &cEdStage::m_nHeroItemW, &cEdStage::m_nHeroItemH, nullptr, 16, 16, 0, 32},
    {1290, 1276, 1277, 11226, 11171, 0, &cEdStage::m_nHeroVsShotW, &cEdStage::m_nHeroVsShotH, nullptr, 12, 8, 0, 32},
    {1326, 1320, 1321, 11238, 11183, 1322, &cEdStage::m_nEnemyWalkBlockW, &cEdStage::m_nEnemyWalkBlockH,
     &cEdStage::m_nEnemyWalkBlockPos, 16, 24, kBottom, 32},
    {1327, 1323, 1324, 11239, 11184, 1325, &cEdStage::m_nEnemyFlyBlockW, &cEdStage::m_nEnemyFlyBlockH,
     &cEdStage::m_nEnemyFlyBlockPos, 16, 16, kCentre, 32},
    {1291, 1280, 1281, 11227, 11172, 1310, &cEdStage::m_nEnemyWalkCharaW, &cEdStage::m_nEnemyWalkCharaH,
     &cEdStage::m_nEnemyWalkCharaPos, 12, 24, kBottom, 32},
    {1308, 1307, 1309, 11231, 11176, 1311, &cEdStage::m_nEnemyFlyCharaW, &cEdStage::m_nEnemyFlyCharaH,
     &cEdStage::m_nEnemyFlyCharaPos, 12, 16, kCentre, 32},
    {1292, 1288, 1289, 11229, 11174, 0, &cEdStage::m_nEnemyVsShotW, &cEdStage::m_nEnemyVsShotH, nullptr, 30, 30, 0,
     32},
    {1293, 1282, 1283, 11228, 11173, 0, &cEdStage::m_nItemCharaW, &cEdStage::m_nItemCharaH, nullptr, 28, 28, 0, 32},
    {1300, 1284, 1285, 11233, 11178, 0, &cEdStage::m_nHeroShotCharaW, &cEdStage::m_nHeroShotCharaH, nullptr, 16, 16,
     0, 16},
    {1301, 1294, 1295, 11234, 11179, 0, &cEdStage::m_nHeroShotShotW, &cEdStage::m_nHeroShotShotH, nullptr, 16, 16, 0,
     16},
    {1302, 1296, 1297, 11235, 11180, 0, &cEdStage::m_nEnemyShotCharaW, &cEdStage::m_nEnemyShotCharaH, nullptr, 16,
     16, 0, 16},
    {1303, 1298, 1299, 11236, 11181, 0, &cEdStage::m_nEnemyShotShotW, &cEdStage::m_nEnemyShotShotH, nullptr, 16, 16,
     0, 16},
};

// The first row of kHitRanges gives " (16,24,下)" and the item row, which has no position combo, "
// (16,16)". m_nDefPosition must be 0 or 1 where a combo exists, as it indexes the short names
// unchecked.
std::string HitRangeCaption(const std::string& caption, const HitRangeRow& row)
{
    char defaults[64];
    if (row.m_wPosition)
        std::snprintf(defaults, sizeof defaults, " (%d,%d,%s)", row.m_nDefWidth, row.m_nDefHeight,
                      kHitPositionShort[row.m_nDefPosition]);
    else
        std::snprintf(defaults, sizeof defaults, " (%d,%d)", row.m_nDefWidth, row.m_nDefHeight);
    return caption + defaults;
}

cStageAdvPage::cStageAdvPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cStageAdvPageBase(resourceId, owner, kind, manager)
{
    // Set before the dialog is created, because StaticDlgProc has no other way to reach this
    // object.
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    cEdStage& s = g_Stage;
    // Five rules of four edges make 20 margins: 21 values with the frame rate in slot 0, and 22
    // checks with the two switches in slots 0 and 1.
    const int margins = kVanishRuleCount * kVanishEdges;
    m_vValues.Resize(unsigned(1 + margins), CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    m_vValues.At(0).m_Param.Set(11222, &s.m_nFrameRate, 30, 120, 11167, 1);
    m_vChecks.Resize(unsigned(2 + margins), CtrlBinding<CTRL_CHECK_CLASS<int>>());
    // Ids 1272 and 1273 also appear in kHitRanges; that is no clash, because ids need to be unique
    // only within one dialog.
    m_vChecks.At(0).m_Param.Set(1272, &s.m_bZEnabled);
    m_vChecks.At(1).m_Param.Set(1273, &s.m_bNoDamageOffscreen);
    for (int rule = 0; rule < kVanishRuleCount; ++rule) {
        cEdVanishRule& r = s.m_VanishRules[rule];
        // Both arrays list left, right, top, bottom. That order must match the order of the
        // control ids, because the edge number selects the member and the id alike.
        int32_t* flags[kVanishEdges] = {&r.m_bLeft, &r.m_bRight, &r.m_bTop, &r.m_bBottom};
        int32_t* cells[kVanishEdges] = {&r.m_nLeft, &r.m_nRight, &r.m_nTop, &r.m_nBottom};
        for (int edge = 0; edge < kVanishEdges; ++edge) {
            // For rule 2, edge 3, i is 11: check 1445, edit 11234 and spin 11179, held in value
            // slot 12 and check slot 13.
            const int i = kVanishEdges * rule + edge;
            m_vValues.At(1 + i).m_Param.Set(WORD(kVanishEdit + i), cells[edge], 0, 99, WORD(kVanishSpin + i), 1);
            m_vChecks.At(2 + i).m_Param.Set(WORD(kVanishCheck + i), flags[edge]);
        }
    }
    m_vCombos.Resize(2, CtrlBinding<CTRL_COMBO_CLASS<int>>());
    m_vCombos.At(0).m_Param.Set(kHitLevelCombo, &s.m_nHitLevel, HitLevelNames, 1);
    m_vCombos.At(1).m_Param.Set(kShotAccuracyCombo, &s.m_nShotHitPrecision, ShotHitPrecisionNames, 0);
}

cStageAdvPage::~cStageAdvPage()
{
    // The window goes while this object's members and s_lpInstance are still there for its last
    // messages. The pointer is cleared only if it is still ours, so a newer page keeps its own.
    Destroy();
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cStageAdvPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cStageAdvPage::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    if (HWND picture = GetDlgItem(m_hWnd, kStageAdvPagesPictureId))
        ShowWindow(picture, SW_HIDE);
    AddCtrls(m_vValues);
    AddCtrls(m_vChecks);
    AddCtrls(m_vCombos);
    // UpdateEnables reads the check boxes, so the stage's values must be in them first.
    DataToCtrlAll();
    UpdateEnables();
    m_bInitialized = 1;
}

void cStageAdvPage::UpdateEnables()
{
    for (int i = 0; i < kVanishRuleCount * kVanishEdges; ++i) {
        CTRL_CHECK_CLASS<int>* check = FindCtrl(m_vChecks, WORD(kVanishCheck + i));
        // Reads the check box and not g_Stage, which still holds the old flag until the sheet
        // applies. A check that is missing or has no window counts as off, so its margin is
        // disabled.
        EnableCtrl(m_vValues, WORD(kVanishEdit + i), check && check->m_hWnd ? check->GetCheck() : 0);
    }
}

cStageAdv2Page::cStageAdv2Page(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cStageAdvPageBase(resourceId, owner, kind, manager)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    cEdStage& s = g_Stage;
    m_vValues.Resize(2 * kHitRangeRows, CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    m_vPlains.Resize(kHitRangeRows, CtrlBinding<CTRL_PLAIN_CLASS>());
    int value = 0, combo = 0, row = 0;
    for (const HitRangeRow& r : kHitRanges) {
        // Row n takes value slots 2n (width) and 2n + 1 (height), 32 in all. The lower limit of 1
        // keeps a range from being entered as empty.
        m_vValues.At(value++).m_Param.Set(r.m_wWidth, &(s.*r.m_pWidth), 1, r.m_nMax, r.m_wWidthSpin, 1);
        m_vValues.At(value++).m_Param.Set(r.m_wHeight, &(s.*r.m_pHeight), 1, r.m_nMax, r.m_wHeightSpin, 1);
        m_vPlains.At(row++).m_Param.Set(r.m_wCaption);
    }
    // Eight rows of kHitRanges have a position combo and the four display rows bring two combos
    // each, which makes 16. The positions take slots 0 to 7 and the display and colour pairs 8 to
    // 15. A row added to either table must raise this number.
    m_vCombos.Resize(16, CtrlBinding<CTRL_COMBO_CLASS<int>>());
    for (const HitRangeRow& r : kHitRanges)
        if (r.m_wPosition)
            m_vCombos.At(combo++).m_Param.Set(r.m_wPosition, &(s.*r.m_pPosition), HitPositionNames, 0);
    for (const HitDisplayRow& d : kHitDisplays) {
        m_vCombos.At(combo++).m_Param.Set(d.m_wDisplay, &(s.*d.m_pDisplay), HitDisplayNames, 0);
        m_vCombos.At(combo++).m_Param.Set(d.m_wColour, &(s.*d.m_pColour), HitColorNames, 0);
    }
}

cStageAdv2Page::~cStageAdv2Page()
{
    Destroy();
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cStageAdv2Page::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cStageAdv2Page::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    if (HWND picture = GetDlgItem(m_hWnd, kStageAdvPagesPictureId))
        ShowWindow(picture, SW_HIDE);
    AddCtrls(m_vValues);
    AddCtrls(m_vCombos);
    AddCtrls(m_vPlains);
    DataToCtrlAll();
    UpdateEnables();
    // The captions' own text comes from the dialog, so this has to follow AddCtrls, which gives
    // them their windows. A caption without a window is skipped.
    for (const HitRangeRow& r : kHitRanges) {
        CTRL_PLAIN_CLASS* caption = FindCtrl(m_vPlains, r.m_wCaption);
        if (!caption || !caption->m_hWnd)
            continue;
        std::string text;
        caption->GetText(text);
        caption->SetText(HitRangeCaption(text, r).c_str());
    }
    m_bInitialized = 1;
}

void cStageAdv2Page::UpdateEnables()
{
    for (const HitDisplayRow& d : kHitDisplays) {
        CTRL_COMBO_CLASS<int>* display = FindCtrl(m_vCombos, d.m_wDisplay);
        // Display value 0 disables the colour, and so does a display combo that has no window.
        // Both combos are found in the same vector by id.
        EnableCtrl(m_vCombos, d.m_wColour, display && display->m_hWnd ? display->GetCurData() != 0 : 0);
    }
}
