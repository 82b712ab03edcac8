// The stage settings sheet and its opening from the stage edit window.
#include "editor/app/StageSettingsSheet.h"

#include "common/MessageBoxes.h"
#include "common/WndManager.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageAdvPages.h"
#include "editor/app/StageBasicPage.h"
#include "editor/app/StageEditWindow.h"

#include <new>

// Builds the modeless stage settings sheet from three pages and opens it from the stage edit
// window. StageSettings hides and disables the managed windows, creates the sheet and calls Open;
// if either step fails, it refreshes the window and returns the activation. Apply carries the
// pages' values over, and the destructor takes the sheet down before deleting its pages.
cStageSettingsSheet::cStageSettingsSheet(int modeless, WND_CLASS* owner, cWndManager* manager, cPropSheet** slot)
    : cPropSheet(modeless, owner, manager)
{
    m_lpRegistered = this;
    manager->AddSheet(this, slot);
}

cStageSettingsSheet::~cStageSettingsSheet()
{
    Destroy();
    DeleteDialog(m_lpAdv2);
    DeleteDialog(m_lpAdv);
    DeleteDialog(m_lpBasic);
}

bool cStageSettingsSheet::Open()
{
    m_lpBasic = new (std::nothrow) cStageBasicPage(kStageBasicDialogId, m_lpOwner, kWndKindSheetPage, m_lpWndManager);
    if (m_lpBasic)
        m_lpAdv = new (std::nothrow) cStageAdvPage(kStageAdvDialogId, m_lpOwner, kWndKindSheetPage, m_lpWndManager);
    if (m_lpAdv)
        m_lpAdv2 = new (std::nothrow) cStageAdv2Page(kStageAdv2DialogId, m_lpOwner, kWndKindSheetPage, m_lpWndManager);
    // Each page is created only if the one before it was, so a null last page stands for a failure
    // at any of the three. Pages already made stay in their members, where the destructor finds
    // them.
    if (!m_lpAdv2) {
        OutOfMemory();
        return false;
    }
    m_vPages.push_back(m_lpBasic);
    m_vPages.push_back(m_lpAdv);
    m_vPages.push_back(m_lpAdv2);
    if (!Create())
        return false;
    SetWindowTextA(m_hWnd, "ステージの設定");
    return true;
}

void cStageSettingsSheet::Apply()
{
    m_lpBasic->ApplySize();
    m_lpAdv->StoreControls();
    m_lpAdv2->StoreControls();
}

// A sheet still held is deleted before the others are hidden, since its end shows them again.
void cStageEditWindow::StageSettings()
{
    DeleteDialog(m_lpStageSettingsSheet);
    g_WndManager.ShowAll(0);
    g_WndManager.EnableAll(0);
    cStageSettingsSheet* sheet = new (std::nothrow) cStageSettingsSheet(1, this, &g_WndManager, &m_lpStageSettingsSheet);
    if (!sheet) {
        OutOfMemory();
        RefreshAfterStageSettings();
        ReturnActivation(m_hWnd);
        return;
    }
    m_lpStageSettingsSheet = sheet;
    if (sheet->Open())
        return;
    // Open can fail with some pages already created; deleting the sheet through the member runs
    // its destructor, which deletes them too.
    DeleteDialog(m_lpStageSettingsSheet);
    RefreshAfterStageSettings();
    ReturnActivation(m_hWnd);
}
