// The system settings sheet and its opening from the stage edit window.
#include "editor/app/SystemSettingsSheet.h"

#include "common/MessageBoxes.h"
#include "common/WndManager.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditWindow.h"
#include "editor/app/SysSettingsPages.h"
#include "records/ProjectPaths.h"

#include <new>

namespace {

// The page classes in tab order, with their dialogs.
template <typename P>
cSettingsPage* MakePage(WORD dialogId, WND_CLASS* owner, cWndManager* manager)
{
    // A failed allocation gives null instead of an exception, and Open tests for exactly that.
    return new (std::nothrow) P(dialogId, owner, kWndKindSheetPage, manager);
}

using PageMaker = cSettingsPage* (*)(WORD, WND_CLASS*, cWndManager*);
// The position in this table is the page's index: entry i makes m_lpPages[i], and Open adds the
// pages to m_vPages in the same order.
const struct {
    PageMaker m_pfnMake;
    WORD m_wDialog;
} kPages[cSystemSettingsSheet::kPageCount] = {
    {MakePage<cSysGamePage>, kSysGameDialogId},     {MakePage<cSysModePage>, kSysModeDialogId},
    {MakePage<cSysSoundPage>, kSysSoundDialogId},   {MakePage<cSysStatusPage>, kSysStatusDialogId},
    {MakePage<cSysTermsPage>, kSysTermsDialogId},   {MakePage<cSysIniPage>, kSysIniDialogId},
};

} // namespace

cSystemSettingsSheet::cSystemSettingsSheet(int modeless, WND_CLASS* owner, cWndManager* manager, cPropSheet** slot)
    : cPropSheet(modeless, owner, manager)
{
    m_lpRegistered = this;
    manager->AddSheet(this, slot);
}

cSystemSettingsSheet::~cSystemSettingsSheet()
{
    // The sheet is destroyed before its pages are deleted. After an Open that stopped early, the
    // later entries are still null when they reach DeleteDialog.
    Destroy();
    for (cSettingsPage*& page : m_lpPages)
        DeleteDialog(page);
}

bool cSystemSettingsSheet::Open()
{
    for (int i = 0; i < kPageCount; ++i) {
        m_lpPages[i] = kPages[i].m_pfnMake(kPages[i].m_wDialog, m_lpOwner, m_lpWndManager);
        // Pages made before the failing one stay in m_lpPages, where the destructor finds them, so
        // nothing is deleted here.
        if (!m_lpPages[i]) {
            OutOfMemory();
            return false;
        }
    }
    // m_vPages is filled only when all six pages exist, and before Create.
    for (cSettingsPage* page : m_lpPages)
        m_vPages.push_back(page);
    if (!Create())
        return false;
    SetWindowTextA(m_hWnd, "システムの設定");
    return true;
}

bool cSystemSettingsSheet::Apply()
{
    // The controls go into g_System before the save is tried, so after a failed save the new
    // values still stand in memory and only the file is old.
    for (cSettingsPage* page : m_lpPages)
        page->StoreControls();
    const char* path = ProjectPaths[kPathSystem];
    if (g_System.Save(path))
        return true;
    ErrorBoxF("%s の保存に失敗しました！", path);
    return false;
}

// A sheet still held is deleted before the others are hidden, since its end shows them again.
void cStageEditWindow::SystemSettings()
{
    DeleteDialog(m_lpSystemSheet);
    g_WndManager.ShowAll(0);
    g_WndManager.EnableAll(0);
    cSystemSettingsSheet* sheet = new (std::nothrow) cSystemSettingsSheet(1, this, &g_WndManager, &m_lpSystemSheet);
    if (!sheet) {
        OutOfMemory();
        RefreshAfterSettings();
        ReturnActivation(m_hWnd);
        return;
    }
    // The member is set before Open, so that the failure path below can delete the half-built
    // sheet through it.
    m_lpSystemSheet = sheet;
    if (sheet->Open())
        return;
    DeleteDialog(m_lpSystemSheet);
    RefreshAfterSettings();
    ReturnActivation(m_hWnd);
}
