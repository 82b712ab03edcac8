// The database window.
#include "editor/palettes/DatabaseWindow.h"

#include "common/MessageBoxes.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/EditorMain.h"
#include "editor/app/StageCommands.h"
#include "editor/app/StageEditWindow.h"
#include "editor/palettes/AnimePage.h"
#include "editor/palettes/AnimeSetPage.h"
#include "editor/palettes/BgmPage.h"
#include "editor/palettes/CharaExcPage.h"
#include "editor/palettes/EffectKindPages.h"
#include "editor/palettes/EffectPage.h"
#include "editor/palettes/PicturePage.h"
#include "editor/palettes/SoundPage.h"
#include "editor/palettes/SwordTypePage.h"
#include "records/ProjectPaths.h"

#include <new>

// Opens, runs and saves the database sheet. The menu command replaces whatever window the
// program-wide slot holds; CreatePages then allocates the pages, lists them in tab order and makes
// the sheet. The page array and the base sheet's page list hold the same pointers, and the
// destructor deletes through the array. Idle ticks go to the page in front, while a save first
// applies the pages and then writes the files. A failed save is reported as a heading followed by
// one path a line.
std::string DatabaseSaveErrorText(const std::vector<std::string>& failedPaths)
{
    std::string text = "データベースの保存に失敗しました！";
    for (const std::string& path : failedPaths)
        text += "\n" + path;
    return text;
}

cDatabaseWindow::cDatabaseWindow(int modeless, WND_CLASS* owner, cWndManager* manager, cPropSheet** slot)
    : cPropSheet(modeless, owner, manager)
{
    m_lpRegistered = this;
    manager->AddSheet(this, slot);
}

cDatabaseWindow::~cDatabaseWindow()
{
    // Destroy runs before the pages are deleted, so the page objects still exist for messages that
    // their closing windows send.
    Destroy();
    for (cDatabasePage*& page : m_lpPages)
        DeleteDialog(page);
}

bool cDatabaseWindow::CreatePages()
{
    cWndManager* manager = m_lpWndManager;
    // A failed allocation leaves the remaining array entries null, as initialised; the pages
    // already made stay in the array until the destructor runs.
    try {
        m_lpPages[kDbAnimeSetPage] = new cAnimeSetPage(kAnimeSetPageId, m_lpOwner, kWndKindSheetPage, manager);
        m_lpPages[kDbAnimePage] = new cAnimePage(kAnimePageId, m_lpOwner, kWndKindSheetPage, manager);
        m_lpPages[kDbCharaExcPage] = new cCharaExcPage(kCharaExcPageId, m_lpOwner, kWndKindSheetPage, manager);
        m_lpPages[kDbSwordTypePage] = new cSwordTypePage(kSwordTypePageId, m_lpOwner, kWndKindSheetPage, manager);
        m_lpPages[kDbEffectPage] = new cEffectPage(kEffectPageId, m_lpOwner, kWndKindSheetPage, manager);
        m_lpPages[kDbCharaEffectPage] =
            new cCharaEffectPage(kCharaEffectPageId, m_lpOwner, kWndKindSheetPage, manager);
        m_lpPages[kDbScrEffectPage] = new cScrEffectPage(kScrEffectPageId, m_lpOwner, kWndKindSheetPage, manager);
        m_lpPages[kDbPicturePage] = new cPicturePage(kPicturePageId, m_lpOwner, kWndKindSheetPage, manager);
        m_lpPages[kDbSoundPage] = new cSoundPage(kSoundPageId, m_lpOwner, kWndKindSheetPage, manager);
        m_lpPages[kDbBgmPage] = new cBgmPage(kBgmPageId, m_lpOwner, kWndKindSheetPage, manager);
    } catch (const std::bad_alloc&) {
        OutOfMemory();
        return false;
    }
    // Added in array order, so that the sheet's page numbers and DatabasePageIndex agree;
    // TickPreview uses the result of GetCurPage directly as an index.
    for (cDatabasePage* page : m_lpPages)
        m_vPages.push_back(page);
    if (!Create())
        return false;
    SetWindowTextA(m_hWnd, "データベース");
    return true;
}

cDatabasePage* cDatabaseWindow::Page(int index)
{
    // An index outside 0 to 9 gives null, so 10 or -1 never reads beyond the array.
    return index >= 0 && index < kDbPageCount ? m_lpPages[index] : nullptr;
}

void cDatabaseWindow::TickPreview(int advance)
{
    int current = GetCurPage();
    if (current == kDbAnimeSetPage || current == kDbAnimePage) {
        m_lpPages[current]->DrawPreview(advance);
        return;
    }
    if (cDatabasePage* page = Page(current))
        page->Draw();
}

bool cDatabaseWindow::ApplyAll()
{
    // Applying comes first because SaveDatabases writes g_Database, not the pages' edit buffers.
    for (cDatabasePage* page : m_lpPages)
        if (page)
            page->Apply();
    std::vector<std::string> failed;
    if (g_Database.SaveDatabases(DatabasePathsFrom(ProjectPaths.Data()), &failed))
        return true;
    ErrorBox(DatabaseSaveErrorText(failed).c_str());
    return false;
}

// The slot is typed as the base sheet; the downcast relies on OpenDatabaseWindow storing a
// cDatabaseWindow there.
cDatabaseWindow* CurrentDatabaseWindow() { return static_cast<cDatabaseWindow*>(g_lpDatabaseWindow); }

namespace {

// A window that did not open shows and enables again what was hidden and disabled for it, and
// the stage edit window takes the activation back, as when the window closes.
void RestoreAfterFailedDatabase(cStageEditWindow& window)
{
    window.AfterAnimeSetChange();
    ReturnActivation(window.m_hWnd);
}

} // namespace

void OpenDatabaseWindow(cStageEditWindow& window, int)
{
    g_WndManager.ShowAll(0);
    g_WndManager.EnableAll(0);
    // The old window is deleted and the slot emptied before the new one is made, so a failed
    // allocation leaves the slot null rather than dangling.
    delete g_lpDatabaseWindow;
    g_lpDatabaseWindow = nullptr;
    cDatabaseWindow* opened = new (std::nothrow) cDatabaseWindow(1, &window, &g_WndManager, &g_lpDatabaseWindow);
    if (!opened) {
        OutOfMemory();
        RestoreAfterFailedDatabase(window);
        return;
    }
    g_lpDatabaseWindow = opened;
    if (opened->CreatePages())
        return;
    // CreatePages reports its own allocation failure, so this path only removes the half-built
    // window and brings the others back.
    delete g_lpDatabaseWindow;
    g_lpDatabaseWindow = nullptr;
    RestoreAfterFailedDatabase(window);
}

namespace {
void TickDatabaseWindow(cPropSheet& window, int advance) { static_cast<cDatabaseWindow&>(window).TickPreview(advance); }
}

void InstallDatabaseWindow()
{
    ConnectStageCommand(40063, OpenDatabaseWindow);
    SetDatabaseWindowTick(TickDatabaseWindow);
}
