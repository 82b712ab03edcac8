// The six pages of the system settings sheet and their control tables.
#include "editor/app/SysSettingsPages.h"

#include "common/Bgm.h"
#include "common/Mci.h"
#include "common/MessageBoxes.h"
#include "common/Paths.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/FileAsk.h"
#include "editor/app/StageEditWindow.h"
#include "editor/app/SystemSettingsSheet.h"
#include "editor/controls/NumberedNames.h"

#include <vector>

// A dialog procedure is static and has no object, so each page class keeps its current instance
// here for StaticDlgProc to route to. The constructors set these and the destructors clear them.
cSysGamePage* cSysGamePage::s_lpInstance = nullptr;
cSysModePage* cSysModePage::s_lpInstance = nullptr;
cSysSoundPage* cSysSoundPage::s_lpInstance = nullptr;
cSysStatusPage* cSysStatusPage::s_lpInstance = nullptr;
cSysTermsPage* cSysTermsPage::s_lpInstance = nullptr;
cSysIniPage* cSysIniPage::s_lpInstance = nullptr;

// Each row ties a check box to a cEdSystem member through a member pointer, so a new plain check
// needs just a row and a larger count. Control ids are unique within one page only: 1356 is
// m_bReplayKeys here and m_bMapOnDeath in the next table.
const SysCheckRow kSysGameCheckRows[kSysGameChecks] = {
    {1318, &cEdSystem::m_bHidePlacedOnPause}, {1319, &cEdSystem::m_bSymbolImages},
    {1349, &cEdSystem::m_bEvenPitch},         {1360, &cEdSystem::m_bDeathEffectForStatus},
    {1357, &cEdSystem::m_bOneUpOnClear},      {1344, &cEdSystem::m_bTestFlowsAlways},
    {1356, &cEdSystem::m_bReplayKeys},        {1361, &cEdSystem::m_bInvincibleEffect},
    {1362, &cEdSystem::m_bColourAnimation},   {1358, &cEdSystem::m_bOldAutoScrollMove},
    {1359, &cEdSystem::m_bOldGiantFlyPos},    {1364, &cEdSystem::m_bOldFlowCondition},
    {1365, &cEdSystem::m_bOldLightning},      {1366, &cEdSystem::m_bOldBlockSummon},
};

// Checks 1356 and 1358 depend on 1320; cSysModePage::UpdateEnables enforces that by id, so
// renumbering them here means changing the constants further down as well.
const SysCheckRow kSysModeCheckRows[kSysModeChecks] = {
    {1320, &cEdSystem::m_bShareLives},          {1356, &cEdSystem::m_bMapOnDeath},
    {1358, &cEdSystem::m_bMapShowsLives},       {1329, &cEdSystem::m_bAllWorldsOpen},
    {1345, &cEdSystem::m_bStoryHighScore},      {1346, &cEdSystem::m_bStoryTotalScore},
    {1347, &cEdSystem::m_bChallengeHighScore},  {1348, &cEdSystem::m_bChallengeTotalScore},
    {1349, &cEdSystem::m_bStoryRestoreVars},    {1357, &cEdSystem::m_bChallengeRestoreVars},
    {1359, &cEdSystem::m_bFreeRestoreVars},     {1360, &cEdSystem::m_bTestRestoreVars},
    {1361, &cEdSystem::m_bStoryRetry},          {1362, &cEdSystem::m_bChallengeRetry},
};

// The row number is the mode index into m_vInitLives, m_vInfiniteLives and m_vModeRules, so the
// order of rows must match those lists. The inner five ids belong to the ranking columns and are
// not consecutive, which is why they are listed.
const SysModeRow kSysModeRows[3] = {
    {1321, 1322, 1327, 1325, {1326, 1323, 1324, 1350, 1351}},
    {1330, 1331, 1328, 1335, {1332, 1333, 1334, 1352, 1353}},
    {1337, 1338, 1344, 1342, {1339, 1340, 1341, 1354, 1355}},
};

// The row number is the index into m_bbStock and m_bbStockResetOnDeath. Reordering rows would
// attach the check boxes to other targets' saved flags.
const SysStockRow kSysStockRows[kStockTargetCount] = {
    {1327, 1457}, {1328, 1458}, {1329, 1459}, {1330, 1460}, {1331, 1461}, {1332, 1462}, {1333, 1463},
    {1334, 1464}, {1335, 1465}, {1336, 1466}, {1337, 1467}, {1338, 1468}, {1339, 1469}, {1340, 1470},
    {1341, 1471}, {1342, 1472}, {1343, 1473}, {1344, 1474}, {1345, 1475}, {1346, 1476}, {1347, 1477},
    {1348, 1478}, {1408, 1479}, {1416, 1480}, {1417, 1481},
};

// Row i edits, browses for and plays m_vSoundFiles entry i. OnButton searches this table to turn a
// button id back into i.
const SysSoundRow kSysSoundRows[kSoundRoleCount] = {
    {1355, 1356, 1357}, {1358, 1359, 1360}, {1361, 1362, 1363}, {1364, 1365, 1366}, {1367, 1368, 1369},
    {1370, 1371, 1372}, {1373, 1374, 1375}, {1376, 1377, 1378}, {1379, 1380, 1381}, {1382, 1383, 1384},
    {1385, 1386, 1387}, {1388, 1389, 1390}, {1391, 1392, 1393}, {1394, 1395, 1396}, {1397, 1398, 1399},
    {1400, 1401, 1402}, {1405, 1406, 1407},
};

// Row i covers m_vBgmIndex and m_bbBgmLoop entry i. Within a row the ids follow no fixed step, so
// they can't be computed from one another.
const SysMusicRow kSysMusicRows[kBgmRoleCount] = {
    {1349, 1350, 1453}, {1352, 1351, 1454}, {1354, 1353, 1455}, {1404, 1403, 1456},
};

// A zero id means the row has no such control, and the page skips it. The first, second and last
// rows have a digit count, limited to 9, 9 and 2; the third and fourth have the bar controls
// instead.
const SysStatusRow kSysStatusRows[kStatusRoleCount] = {
    {1358, 1359, 1002, 1360, 1373, 9, 0, 0, 0, 0},
    {1361, 1362, 1003, 1363, 1323, 9, 0, 0, 0, 0},
    {1364, 1365, 1004, 0, 0, 0, 1369, 1392, 1327, 1463},
    {1367, 1368, 1005, 0, 0, 0, 1391, 1393, 1328, 1464},
    {1370, 1371, 1006, 1372, 1326, 2, 0, 0, 0, 0},
};

// The first two numbers choose the menu list and the item in it, so the lists need at least 7, 4
// and 6 items before the status page is built. Items are not in id order: title item 6 uses 1383,
// after the world menu's 1380 to 1382.
const SysMenuRow kSysMenuRows[kSysMenuRowCount] = {
    {0, 0, 1374, 1007}, {0, 1, 1375, 1008}, {0, 2, 1376, 1009}, {0, 3, 1377, 1010}, {0, 4, 1378, 1011},
    {0, 5, 1379, 1012}, {0, 6, 1383, 1016}, {1, 0, 1380, 1013}, {1, 1, 1381, 1014}, {1, 2, 1382, 1015},
    {1, 3, 1390, 1023}, {2, 0, 1384, 1017}, {2, 1, 1385, 1018}, {2, 2, 1386, 1019}, {2, 3, 1387, 1020},
    {2, 4, 1388, 1021}, {2, 5, 1389, 1022},
};

// Limit i belongs to the edit numbered kSysFirstTermEdit + i and to m_vTexts entry i. The three
// must be kept in step; the single 24, for instance, is for entry 16.
const int kSysTermLimits[kTextRoleCount] = {8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  12, 12, 12, 12,
                                            12, 12, 24, 12, 12, 12, 12, 12, 12, 12, 16, 16, 16, 16};

// The last row has no spin control, so even a number item placed there is edited as text by
// cSysIniPage.
const SysIniRow kSysIniRows[kIniRoleCount] = {
    {1418, 1423, 1424}, {1419, 1426, 1427}, {1420, 1428, 1429}, {1421, 1430, 1431}, {1422, 1425, 1434},
    {1432, 1433, 1437}, {1435, 1436, 1440}, {1438, 1439, 1443}, {1441, 1442, 0},
};

namespace {

// These ids are used by the pages' enabling rules and are valid on their own page only. For
// example, 1358 is kSysMapShowsLivesCheck on the mode page but the first status row's check on the
// status page.
constexpr WORD kSysTitleEdit = 1317;
constexpr WORD kSysOneUpScoreEdit = 1327;
constexpr WORD kSysEffectSpeedEdit = 1329;
constexpr WORD kSysOneUpCheck = 1357;
constexpr WORD kSysEffectCheck = 1361;
constexpr WORD kSysShareLivesCheck = 1320;
constexpr WORD kSysMapOnDeathCheck = 1356;
constexpr WORD kSysMapShowsLivesCheck = 1358;
constexpr WORD kSysTitlePictureCheck = 1366;
// Music and sound previews both pass slot 0, but to different players, g_Bgm and g_Mci.
constexpr int kPreviewSlot = 0;
const char* const kUnitNames[] = {"  ", "％", ""};

// The menu list of a menu row.
cCheckedVector<cEdSysMenuItem>& MenuOf(int menu)
{
    // Returns the list itself and not a copy, because the page binds controls to its items. A
    // number other than 0 or 1 selects the option menu.
    if (menu == 0)
        return g_System.m_vTitleMenu;
    return menu == 1 ? g_System.m_vWorldMenu : g_System.m_vOptionMenu;
}

} // namespace

// Defines the dialog procedure and destructor that the page classes share. Destroy comes first, so
// messages sent while the window closes still find the instance. The pointer is cleared only if it
// is still this page's, since a newer page of the same class may have taken it over.
#define SYS_PAGE_ROUTE(Class)                                                                          \
    INT_PTR CALLBACK Class::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)          \
    {                                                                                                  \
        return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);                                  \
    }                                                                                                  \
    Class::~Class()                                                                                    \
    {                                                                                                  \
        Destroy();                                                                                     \
        if (s_lpInstance == this)                                                                      \
            s_lpInstance = nullptr;                                                                    \
    }

// A new page class needs a line here and its own s_lpInstance definition above.
SYS_PAGE_ROUTE(cSysGamePage)
SYS_PAGE_ROUTE(cSysModePage)
SYS_PAGE_ROUTE(cSysSoundPage)
SYS_PAGE_ROUTE(cSysStatusPage)
SYS_PAGE_ROUTE(cSysTermsPage)
SYS_PAGE_ROUTE(cSysIniPage)

// ---- page 1 ----

cSysGamePage::cSysGamePage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cSettingsPage(resourceId, owner, kind, manager)
{
    // Must be set before the window exists, or its first messages would have no page to go to. The
    // same holds in the other five constructors.
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    // Of the six pages this one alone sets the flag, and it is also the one that defines
    // ApplySheet and OnSheetClosed for the sheet as a whole.
    m_bLeadPage = 1;
    cEdSystem& s = g_System;
    AddValue(kSysOneUpScoreEdit, &s.m_nOneUpScore, 1, 999999, 1328);
    AddValue(kSysEffectSpeedEdit, &s.m_nEffectSpeed, 1, 32, 1330);
    AddEdit(kSysTitleEdit, &s.m_strTitle, 30, 1);
    // The member pointer is applied to g_System, so the control receives the address of the
    // setting itself.
    for (const SysCheckRow& row : kSysGameCheckRows)
        AddCheck(row.m_wId, &(s.*row.m_pMember));
    // Draw reads the font combo and the sample picture as element 0 of their lists. Another combo
    // or picture has to be added after these.
    m_vCombos.push_back(CtrlBinding<CTRL_COMBO_CLASS<int>>());
    m_vCombos.back().m_Param.Set(kSysFontCombo, &s.m_nFont, FontFaceNames, 0);
    m_vPictures.push_back(CtrlBinding<CTRL_PICTURE_CLASS>());
    m_vPictures.back().m_Param.Set(kSysFontSample, 430, 19);
}

// A page without a sheet counts as applied. The cast requires that the page is placed in a
// cSystemSettingsSheet and in no other kind of sheet.
bool cSysGamePage::ApplySheet()
{
    return !m_lpPropSheet || static_cast<cSystemSettingsSheet*>(m_lpPropSheet)->Apply();
}

void cSysGamePage::OnSheetClosed()
{
    // A tune started from the sound page's play button would otherwise go on after the sheet has
    // closed.
    g_Bgm.Stop();
    if (g_pStageEditWindow)
        g_pStageEditWindow->RefreshAfterSettings();
}

void cSysGamePage::UpdateEnables()
{
    EnableId(kSysOneUpScoreEdit, Checked(kSysOneUpCheck));
    EnableId(kSysEffectSpeedEdit, Checked(kSysEffectCheck));
}

// Paints the sample text in the face now chosen in the combo, before the setting is applied. It
// gives up quietly while the picture's DC, its surface or the combo window does not exist yet.
void cSysGamePage::Draw()
{
    if (!m_bInitialized || m_vPictures.empty())
        return;
    CTRL_PICTURE_CLASS& picture = m_vPictures.At(0).m_Ctrl;
    CTRL_COMBO_CLASS<int>& combo = m_vCombos.At(0).m_Ctrl;
    if (!picture.m_hCtrlDC || !picture.m_Dib.GetDC() || !combo.m_hWnd)
        return;
    const int width = picture.m_Dib.GetWidth(), height = picture.m_Dib.GetHeight();
    int face = combo.GetCurData();
    // The face list carries no length; an entry that starts with a zero character ends it.
    int faces = 0;
    while (FontFaceNames[faces][0])
        ++faces;
    // With nothing selected the combo data may be out of range, so the first face is used. This
    // has to come before face is used as an index.
    if (face < 0 || face >= faces)
        face = 0;
    picture.m_Dib.FillRect(0, 0, width, height, RGB(0, 0, 0));
    picture.m_Dib.CreateFont(FontFaceNames[face], 0, 16);
    picture.m_Dib.TextOut(0, 1, "abc ABC あいう 剣弾魔龍", RGB(255, 255, 255), TRANSPARENT);
    BitBlt(picture.m_hCtrlDC, 0, 0, width, height, picture.m_Dib.GetDC(), 0, 0, SRCCOPY);
}

// ---- page 2 ----

cSysModePage::cSysModePage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cSettingsPage(resourceId, owner, kind, manager)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    cEdSystem& s = g_System;
    // Controls are added in groups and not mode by mode: all lives values, the world count, then
    // the infinite checks.
    for (int mode = 0; mode < 3; ++mode)
        AddValue(kSysModeRows[mode].m_wLives, &s.m_vInitLives.At(mode), 1, 99, kSysModeRows[mode].m_wLivesSpin);
    AddValue(1336, &s.m_nWorldCount, 1, 99, 1343);
    for (int mode = 0; mode < 3; ++mode)
        AddCheck(kSysModeRows[mode].m_wInfinite, &s.m_vInfiniteLives.At(mode));
    for (const SysCheckRow& row : kSysModeCheckRows)
        AddCheck(row.m_wId, &(s.*row.m_pMember));
    for (int mode = 0; mode < 3; ++mode) {
        // The controls below receive addresses inside this list element, so m_vModeRules must not
        // be resized while the page uses them.
        cEdSysModeRule& rule = s.m_vModeRules.At(mode);
        AddCheck(kSysModeRows[mode].m_wRanking, &rule.m_bRanking);
        for (int column = 0; column < 5; ++column)
            AddByteCheck(kSysModeRows[mode].m_wColumns[column], &rule.m_bbColumns.At(column));
    }
}

// A lives count is open to editing unless its infinite box is checked, and the five column boxes
// need their ranking box checked.
void cSysModePage::UpdateEnables()
{
    for (const SysModeRow& row : kSysModeRows) {
        EnableId(row.m_wLives, !Checked(row.m_wInfinite));
        for (WORD column : row.m_wColumns)
            EnableId(column, Checked(row.m_wRanking));
    }
    const int shared = Checked(kSysShareLivesCheck);
    for (WORD id : {kSysMapOnDeathCheck, kSysMapShowsLivesCheck}) {
        EnableId(id, shared);
        // The two map options make sense only with shared lives, so they are unchecked as well as
        // greyed. Checking the shared box again enables them but does not bring back their earlier
        // state.
        if (!shared && m_hWnd)
            CheckDlgButton(m_hWnd, id, BST_UNCHECKED);
    }
}

// ---- page 3 ----

cSysSoundPage::cSysSoundPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cSettingsPage(resourceId, owner, kind, manager)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    cEdSystem& s = g_System;
    // The names must be filled before the music combos below are given the list. The leading "なし"
    // (none) entry goes with data 0, which PlayMusic treats as nothing to play.
    FillDatabaseNames(m_vBgmNames, g_Database.m_vBgms, "なし", 0, 3, 0);
    AddByteValue(1410, &s.m_cTransR, 1411);
    AddByteValue(1412, &s.m_cTransG, 1413);
    AddByteValue(1414, &s.m_cTransB, 1415);
    for (int i = 0; i < kSoundRoleCount; ++i)
        AddEdit(kSysSoundRows[i].m_wEdit, &s.m_vSoundFiles.At(i), 260, 0);
    for (int i = 0; i < kStockTargetCount; ++i) {
        // The stock flag and its reset flag are stored as bytes, so they use AddByteCheck and not
        // the AddCheck of the other tables.
        AddByteCheck(kSysStockRows[i].m_wStock, &s.m_bbStock.At(i));
        AddByteCheck(kSysStockRows[i].m_wReset, &s.m_bbStockResetOnDeath.At(i));
    }
    for (int i = 0; i < kBgmRoleCount; ++i)
        AddByteCheck(kSysMusicRows[i].m_wLoop, &s.m_bbBgmLoop.At(i));
    for (int i = 0; i < kBgmRoleCount; ++i) {
        m_vCombos.push_back(CtrlBinding<CTRL_COMBO_CLASS<int>>());
        // Unlike the fixed arrays given to Set, this list belongs to the page and is passed by
        // address, so m_vBgmNames has to live as long as the combos.
        m_vCombos.back().m_Param.SetList(kSysMusicRows[i].m_wCombo, &s.m_vBgmIndex.At(i), &m_vBgmNames, 0);
    }
    m_vCombos.push_back(CtrlBinding<CTRL_COMBO_CLASS<int>>());
    m_vCombos.back().m_Param.Set(kSysColourDepthCombo, &s.m_nColourDepth, ColourDepthNames, 0);
    // These are the same ids that OnButton looks up. A button added here without a matching case
    // there would fall through to its final return.
    for (const SysMusicRow& row : kSysMusicRows)
        AddButton(row.m_wPlay);
    for (const SysSoundRow& row : kSysSoundRows) {
        AddButton(row.m_wBrowse);
        AddButton(row.m_wPlay);
    }
}

void cSysSoundPage::UpdateEnables()
{
    if (CTRL_COMBO_CLASS<int>* depth = FindCtrl(m_vCombos, kSysColourDepthCombo); depth && depth->m_hWnd) {
        const int data = depth->GetCurData();
        // The combo data doubles as the enable flag: 0 greys the three colour edits and 1 opens
        // them. Any other value, such as no selection, leaves them as they are.
        if (data == 0 || data == 1)
            for (WORD id : {1410, 1412, 1414})
                EnableId(id, data);
    }
    // Resetting a stock on death has meaning only for a target that can be stocked.
    for (const SysStockRow& row : kSysStockRows)
        EnableId(row.m_wReset, Checked(row.m_wStock));
}

// The players only listen, and a file choice cancelled or refused leaves the edit as it was: none
// of them marks the sheet. A chosen file reaches the sheet through the edit's own notice.
bool cSysSoundPage::OnButton(WORD id)
{
    // The tables are searched in turn and the row number found is the role index that the helpers
    // take.
    for (int i = 0; i < kBgmRoleCount; ++i)
        if (kSysMusicRows[i].m_wPlay == id) {
            PlayMusic(i);
            return false;
        }
    for (int i = 0; i < kSoundRoleCount; ++i) {
        // The result depends on the user's choice, so it comes from BrowseSound, whereas both play
        // buttons return a fixed false.
        if (kSysSoundRows[i].m_wBrowse == id)
            return BrowseSound(i);
        if (kSysSoundRows[i].m_wPlay == id) {
            PreviewSound(i);
            return false;
        }
    }
    // An id in neither table is not a player or file button, so it gets the ordinary result.
    return true;
}

// Plays what the combo shows now, which may not be applied yet. The combo data is used as an index
// into m_vBgms, so 0, negative values and anything at or past the list's size are turned away
// first.
void cSysSoundPage::PlayMusic(int i)
{
    CTRL_COMBO_CLASS<int>* combo = FindCtrl(m_vCombos, kSysMusicRows[i].m_wCombo);
    const int entry = combo ? combo->GetCurData() : 0;
    if (entry <= 0 || entry >= int(g_Database.m_vBgms.size()))
        return;
    const char* path = g_Database.m_vBgms.At(entry).m_strPath.c_str();
    // Play is tried only if the file was accepted; a failure of either gives the same message.
    if (!g_Bgm.SetFile(kPreviewSlot, path) || !g_Bgm.Play(0, kPreviewSlot, 1, 0, 1))
        ErrorBoxF("読み込み失敗！");
}

// The chosen path goes into the edit control and not straight into m_vSoundFiles, so it stays a
// pending change like typed text.
bool cSysSoundPage::BrowseSound(int i)
{
    const FileRequest request = OpenFileRequest("wave\\", "効果音の選択", "WaveFile ( *.wav )", "*.wav", "wav");
    return ChooseFileInto(kSysSoundRows[i].m_wEdit, request);
}

// Reads the path from the edit, so a file can be heard before it is applied. An empty edit is no
// error and simply plays nothing.
void cSysSoundPage::PreviewSound(int i)
{
    CTRL_EDIT_CLASS* edit = FindCtrl(m_vEdits, kSysSoundRows[i].m_wEdit);
    if (!edit || !edit->m_hWnd)
        return;
    std::string path;
    edit->GetText(path);
    if (path.empty())
        return;
    // PlayFile is given a writable buffer, which c_str() can't provide. The added zeros also end
    // the string: "a.wav" has 5 characters and becomes 13 bytes.
    std::vector<char> buffer(path.begin(), path.end());
    buffer.resize(buffer.size() + 8, '\0');  // PlayFile may rewrite the extension in place
    if (!g_Mci.PlayFile(m_hWnd, kPreviewSlot, buffer.data(), 0))
        ErrorBoxF("読み込み失敗！");
}

// ---- page 4 ----

cSysStatusPage::cSysStatusPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cSettingsPage(resourceId, owner, kind, manager)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_bHidePicture = 0;  // 1006 is the caption of the lives item here
    cEdSystem& s = g_System;
    // Caption, show and symbol controls exist in all rows; the others are added only where the
    // table has an id. Row i edits m_vStatusItems entry i.
    for (int i = 0; i < kStatusRoleCount; ++i) {
        const SysStatusRow& row = kSysStatusRows[i];
        cEdSysStatusItem& item = s.m_vStatusItems.At(i);
        if (row.m_wDigits)
            AddValue(row.m_wDigits, &item.m_nDigits, 1, row.m_nMaxDigits, row.m_wDigitsSpin);
        if (row.m_wThreshold)
            AddValue(row.m_wThreshold, &item.m_nBarThreshold, 0, 999999, row.m_wThresholdSpin);
        AddEdit(row.m_wCaption, &item.m_strCaption, 5, 1);
        AddCheck(row.m_wShow, &item.m_bShow);
        AddCheck(row.m_wSymbol, &item.m_bSymbol);
        if (row.m_wValueShown)
            AddCheck(row.m_wValueShown, &item.m_bShowNumber);
        if (row.m_wUnit) {
            m_vCombos.push_back(CtrlBinding<CTRL_COMBO_CLASS<int>>());
            m_vCombos.back().m_Param.Set(row.m_wUnit, &item.m_nBarUnit, kUnitNames, 0);
        }
    }
    for (const SysMenuRow& row : kSysMenuRows) {
        // MenuOf returns a reference, so the check and the edit are bound to the real menu item in
        // g_System.
        cEdSysMenuItem& item = MenuOf(row.m_nMenu).At(row.m_nItem);
        AddCheck(row.m_wCheck, &item.m_bEnabled);
        AddEdit(row.m_wEdit, &item.m_strText, 8, 1);
    }
    AddCheck(kSysTitlePictureCheck, &s.m_bTitlePicture);
}

// The symbol replaces the caption, so the caption can be edited only when the item is shown and
// its symbol is off. The bar threshold, unit and number controls are left alone here.
void cSysStatusPage::UpdateEnables()
{
    for (const SysStatusRow& row : kSysStatusRows) {
        const int shown = Checked(row.m_wShow);
        EnableId(row.m_wSymbol, shown);
        EnableId(row.m_wCaption, shown && !Checked(row.m_wSymbol));
        if (row.m_wDigits)
            EnableId(row.m_wDigits, shown);
    }
    for (const SysMenuRow& row : kSysMenuRows)
        EnableId(row.m_wEdit, Checked(row.m_wCheck));
}

// ---- page 5 ----

cSysTermsPage::cSysTermsPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cSettingsPage(resourceId, owner, kind, manager)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    // The edits have consecutive ids, so no id table is needed. The sum is an int and is narrowed
    // back to a control id.
    for (int i = 0; i < kTextRoleCount; ++i)
        AddEdit(WORD(kSysFirstTermEdit + i), &g_System.m_vTexts.At(i), kSysTermLimits[i], 1);
}

// ---- page 6 ----

cSysIniPage::cSysIniPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cSettingsPage(resourceId, owner, kind, manager)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    cCheckedVector<cEdSysIniItem>& items = g_System.m_vIniItems;
    // The smaller of the two counts is used: with fewer items the remaining rows stay unbound, and
    // items beyond the table get no controls.
    const int rows = int(items.size()) < kIniRoleCount ? int(items.size()) : kIniRoleCount;
    // Number items with a spin control edit m_nValue, from 0 to 99. This test and the one in the
    // last loop are exact opposites, so each row gets one value control and never two on the same
    // id.
    for (int n = 0; n < rows; ++n)
        if (items.At(n).m_nKind == cEdSysIniItem::kNumber && kSysIniRows[n].m_wSpin)
            AddValue(kSysIniRows[n].m_wValue, &items.At(n).m_nValue, 0, 99, kSysIniRows[n].m_wSpin);
    for (int n = 0; n < rows; ++n)
        AddEdit(kSysIniRows[n].m_wKey, &items.At(n).m_strKey, 64, 0);
    // The remaining rows edit m_strValue as text. That includes a number item in a row without a
    // spin control, whose m_nValue this page then leaves unchanged.
    for (int n = 0; n < rows; ++n)
        if (items.At(n).m_nKind != cEdSysIniItem::kNumber || !kSysIniRows[n].m_wSpin)
            AddEdit(kSysIniRows[n].m_wValue, &items.At(n).m_strValue, 260, 0);
}
