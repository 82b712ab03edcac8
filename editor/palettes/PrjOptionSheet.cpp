// The project options sheet, its two pages and its opening from the stage edit window.
#include "editor/palettes/PrjOptionSheet.h"

#include "common/MessageBoxes.h"
#include "common/Paths.h"
#include "common/WndManager.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/FileAsk.h"
#include "editor/app/StageCommands.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "editor/palettes/BlockEditor.h"
#include "editor/palettes/CharaSheet.h"
#include "editor/palettes/ItemSheet.h"
#include "records/ProjectPaths.h"

#include <iterator>
#include <new>

// Edits g_PrjOption through a two-page sheet and saves it to disk. The pages bind their controls
// straight to the fields of g_PrjOption, so applying first stores the controls of both pages and
// then saves that one object. Command 40062 hides and disables the other windows before the sheet
// opens; closing the sheet, or failing to open it, refreshes the stage edit window. The general
// page also opens editors on the default entries, which it deletes before its own window.
cPrjGeneralPage* cPrjGeneralPage::s_lpInstance = nullptr;
cPrjInheritPage* cPrjInheritPage::s_lpInstance = nullptr;
cCheckedVector<int> cPrjInheritPage::s_vPlacedStageSources;

// The order matters, as the inheritance page takes the ids in sequence: by kind, then scope, then
// row. The first character check of scope 1 stands at 3 × 11 + 37 = 70, which is id 1330. An id
// out of place would bind a check to another flag, and the size check below would not notice.
const WORD kPrjInheritCheckIds[] = {
    1257, 1258, 1259, 1260, 1261, 1262, 1263, 1264, 1265, 11301, 1366,
    1307, 1308, 1309, 1310, 1311, 1312, 1313, 1314, 1315, 1328, 1367,
    1188, 1189, 1190, 1191, 1192, 1193, 1194, 1195, 1196, 11300, 1365,
    1268, 1269, 1270, 1271, 1272, 1273, 1274, 1275, 1276, 1277, 1278, 1279, 1280, 1281, 1282, 1283, 1284, 1285, 1286, 1287, 1288, 1289, 1290, 1291, 1292, 1293, 1294, 1295, 1296, 1297, 1298, 1299, 1301, 1303, 1369, 1371, 1375,
    1330, 1331, 1332, 1333, 1334, 1335, 1336, 1337, 1338, 1339, 1340, 1341, 1342, 1343, 1344, 1345, 1346, 1347, 1348, 1349, 1316, 1317, 1318, 1319, 1320, 1321, 1322, 1323, 1324, 1325, 1326, 1327, 1329, 1370, 1373, 1374, 1376,
    1197, 1198, 1199, 1200, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216, 1217, 1218, 1219, 1220, 1221, 1222, 1223, 1224, 1225, 1226, 1227, 1228, 1300, 1302, 1368, 1372, 1377,
    1229, 1243, 1244, 1245, 1246, 1247, 1248, 1249, 1250, 1251, 1252, 1253, 1363,
    1350, 1351, 1352, 1353, 1354, 1355, 1356, 1357, 1358, 1359, 1360, 1361, 1364,
    1242, 1231, 1232, 1233, 1234, 1235, 1236, 1237, 1238, 1239, 1240, 1241, 1362,};
static_assert(std::size(kPrjInheritCheckIds) == kPrjInheritCheckCount, "one id per inheritance check");

const WORD kPrjInheritCombos[3][3] = {{1255, 1304, 1256}, {1266, 1305, 1267}, {1230, 1306, 1254}};

namespace {

const char* const kPaletteSourceNames[] = {"継承しない", "コモンパレット", ""};
const char* const kPlacedStageSourceNames[] = {"継承しない", "ステージパレット", ""};

} // namespace

// ---- general page ----

cPrjGeneralPage::cPrjGeneralPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cSettingsPage(resourceId, owner, kind, manager)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_bLeadPage = 1;
    m_bEndOnClose = 0;
    cEdPrjOption& o = g_PrjOption;
    AddEdit(kPrjGamePathEdit, &o.m_strGameProgram, 260, 0);
    AddCheck(kPrjAutoGameCheck, &o.m_bAutoGameProgram);
    m_vCombos.push_back(CtrlBinding<CTRL_COMBO_CLASS<int>>());
    m_vCombos.back().m_Param.Set(kPrjOldStageCombo, &o.m_nOldStagePolicy, OldStagePolicyNames, 0);
    for (WORD id : {kPrjBlockButton, kPrjCharaButton, kPrjItemButton})
        AddButton(id);
}

cPrjGeneralPage::~cPrjGeneralPage()
{
    // The editors were opened with this page as their owner, so they go before its window does.
    for (cPropSheet*& sheet : m_lpEntrySheets)
        DeleteDialog(sheet);
    // Destroyed while s_lpInstance is still set, because the dialog procedure routes the messages
    // of the closing window through it.
    Destroy();
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cPrjGeneralPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cPrjGeneralPage::UpdateEnables() { EnableId(kPrjGamePathEdit, !Checked(kPrjAutoGameCheck)); }

// The result tells whether the options count as changed: the file chooser's own answer for the
// browse button, false for the three entry buttons, true for other ids.
bool cPrjGeneralPage::OnButton(WORD id)
{
    if (id == kPrjBrowseButton) {
        const FileRequest request =
            OpenFileRequest(".\\", "ゲームプログラムの選択", "ExeFile ( *.exe )", "*.exe", "exe");
        // A choice cancelled or refused, or the program shown chosen again, changed nothing.
        return ChooseFileInto(kPrjGamePathEdit, request);
    }
    if (id != kPrjBlockButton && id != kPrjCharaButton && id != kPrjItemButton)
        return true;
    // The open calls below receive only an owner and a slot, so what to edit travels in
    // g_EditState and has to be set before them. The pointers lead to the default entries inside
    // g_PrjOption, not to copies.
    g_EditState.m_nEntryEditSource = kEditProjectDefault;
    if (id == kPrjBlockButton) {
        g_EditState.m_pEditBlock = &g_PrjOption.m_DefBlock;
        OpenBlockEditor(this, &m_lpEntrySheets[KIND_BLOCK]);
    } else if (id == kPrjCharaButton) {
        g_EditState.m_pEditChara = &g_PrjOption.m_DefChara;
        OpenCharaEditor(this, &m_lpEntrySheets[KIND_CHARA]);
    } else {
        g_EditState.m_pEditItem = &g_PrjOption.m_DefItem;
        OpenItemEditor(this, &m_lpEntrySheets[KIND_ITEM]);
    }
    // Opening an editor changes nothing: its entry, written back, marks the sheet.
    return false;
}

void cPrjGeneralPage::NoteDefaultEntryWritten()
{
    cPrjGeneralPage* page = s_lpInstance;
    // The message needs the handles of both the page and its sheet; with either absent there is
    // nothing to mark.
    if (!page || !page->m_hWnd || !page->m_hPropSheet)
        return;
    SendMessageA(page->m_hPropSheet, PSM_CHANGED, reinterpret_cast<WPARAM>(page->m_hWnd), 0);
}

bool cPrjGeneralPage::ApplySheet()
{
    // Applying from this page saves the inheritance page too, since the sheet stores both. A page
    // without a sheet reports success. The cast is unchecked, so the page may only be used in a
    // cPrjOptionSheet.
    return !m_lpPropSheet || static_cast<cPrjOptionSheet*>(m_lpPropSheet)->Apply();
}

void cPrjGeneralPage::OnSheetClosed()
{
    if (g_pStageEditWindow)
        g_pStageEditWindow->RefreshAfterOptions();
}

// ---- inheritance page ----

cPrjInheritPage::cPrjInheritPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cSettingsPage(resourceId, owner, kind, manager)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_bEndOnClose = 0;
    // The vector is static and outlives the page, so without the clearing a second opening would
    // leave 0, 2, 0, 2. Index is the combo row and element the stored value: row 1 stores 2.
    s_vPlacedStageSources.clear();
    s_vPlacedStageSources.push_back(0);
    s_vPlacedStageSources.push_back(2);
    cEdPrjOption& o = g_PrjOption;
    int next = 0;
    for (int entry = 0; entry < 3; ++entry)
        for (int scope = 0; scope < 3; ++scope) {
            // The options are indexed by scope first and kind second, the reverse of the loops and
            // of the id tables.
            InheritFlags& flags = o.m_DefInheritCheck[scope][entry];
            for (int j = 0; j < kPrjInheritRows[entry]; ++j) {
                m_vByteChecks.push_back(CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>());
                m_vByteChecks.back().m_Param.Set(kPrjInheritCheckIds[next++], &flags.At(j));
            }
        }
    for (int entry = 0; entry < 3; ++entry)
        for (int scope = 0; scope < 3; ++scope) {
            m_vCombos.push_back(CtrlBinding<CTRL_COMBO_CLASS<int>>());
            int32_t* source = &o.m_nDefInheritSource[scope][entry];
            // The other two scopes store the row number itself; this one has to go through the
            // row-to-value table.
            if (scope == SCOPE_PLACED_STAGE)
                m_vCombos.back().m_Param.SetConverted(kPrjInheritCombos[entry][scope], source,
                                                      kPlacedStageSourceNames, 0, &s_vPlacedStageSources);
            else
                m_vCombos.back().m_Param.Set(kPrjInheritCombos[entry][scope], source, kPaletteSourceNames, 0);
        }
}

cPrjInheritPage::~cPrjInheritPage()
{
    Destroy();
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cPrjInheritPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

// ---- sheet ----

cPrjOptionSheet::cPrjOptionSheet(int modeless, WND_CLASS* owner, cWndManager* manager, cPropSheet** slot)
    : cPropSheet(modeless, owner, manager)
{
    m_lpRegistered = this;
    manager->AddSheet(this, slot);
}

cPrjOptionSheet::~cPrjOptionSheet()
{
    // The sheet's window goes before the page objects that serve it. After an Open that failed
    // early, one or both page pointers are still null here.
    Destroy();
    DeleteDialog(m_lpInherit);
    DeleteDialog(m_lpGeneral);
}

bool cPrjOptionSheet::Open()
{
    m_lpGeneral = new (std::nothrow) cPrjGeneralPage(kPrjGeneralDialogId, m_lpOwner, kWndKindSheetPage, m_lpWndManager);
    if (m_lpGeneral)
        m_lpInherit =
            new (std::nothrow) cPrjInheritPage(kPrjInheritDialogId, m_lpOwner, kWndKindSheetPage, m_lpWndManager);
    // One test covers both allocations, as the second is not tried when the first fails. A general
    // page already made is left to the destructor.
    if (!m_lpInherit) {
        OutOfMemory();
        return false;
    }
    m_vPages.push_back(m_lpGeneral);
    m_vPages.push_back(m_lpInherit);
    if (!Create())
        return false;
    SetWindowTextA(m_hWnd, "プロジェクトオプション");
    return true;
}

bool cPrjOptionSheet::Apply()
{
    // Both pages are stored before the save, whichever one asked for it. If the save fails,
    // g_PrjOption keeps the new values in memory although false is returned.
    m_lpGeneral->StoreControls();
    m_lpInherit->StoreControls();
    const char* path = ProjectPaths[kPathPrjOption];
    if (g_PrjOption.Save(path))
        return true;
    ErrorBoxF("%s の保存に失敗しました！", path);
    return false;
}

namespace {

// The windows hidden and disabled for a sheet that did not open are shown and enabled again, and
// the stage edit window takes the activation back, as it does when the sheet closes.
void RestoreAfterFailedOptions(cStageEditWindow& window)
{
    window.RefreshAfterOptions();
    ReturnActivation(window.m_hWnd);
}

// A sheet still held is deleted before the others are hidden, since its end shows them again.
void OpenProjectOptions(cStageEditWindow& window, int)
{
    DeleteDialog(window.m_lpPrjSheet);
    // From here on each failure path has to bring the windows back. After a successful opening
    // that is left to the general page's OnSheetClosed.
    g_WndManager.ShowAll(0);
    g_WndManager.EnableAll(0);
    cPrjOptionSheet* sheet = new (std::nothrow) cPrjOptionSheet(1, &window, &g_WndManager, &window.m_lpPrjSheet);
    if (!sheet) {
        OutOfMemory();
        RestoreAfterFailedOptions(window);
        return;
    }
    window.m_lpPrjSheet = sheet;
    if (sheet->Open())
        return;
    // The sheet goes first, taking along the pages Open had made, and only then are the windows
    // restored and the activation returned.
    DeleteDialog(window.m_lpPrjSheet);
    RestoreAfterFailedOptions(window);
}

} // namespace

void InstallProjectOptions() { ConnectStageCommand(40062, OpenProjectOptions); }
