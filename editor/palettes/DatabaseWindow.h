// cDatabaseWindow: the modeless sheet "データベース" with one page per database; OK and Apply
// write every page's working copy back and save the ten database files, and while an animation
// page is in front the editor's idle loop plays its preview.
#pragma once

#include "common/PropSheet.h"

#include <string>
#include <vector>

class cDatabasePage;
class cStageEditWindow;

// The pages by their place in the sheet (the tab order).
enum DatabasePageIndex {
    kDbAnimeSetPage = 0,
    kDbAnimePage = 1,
    kDbCharaExcPage = 2,
    kDbSwordTypePage = 3,
    kDbEffectPage = 4,
    kDbCharaEffectPage = 5,
    kDbScrEffectPage = 6,
    kDbPicturePage = 7,
    kDbSoundPage = 8,
    kDbBgmPage = 9,
    kDbPageCount = 10,
};

// The error text of a failed save: the files that could not be written, one a line.
std::string DatabaseSaveErrorText(const std::vector<std::string>& failedPaths);

// Held in the program-wide slot (g_lpDatabaseWindow); the window manager deletes it once the
// user has closed it and empties the slot. UI thread only.
class cDatabaseWindow : public cPropSheet {
public:
    cDatabaseWindow(int modeless, WND_CLASS* owner, cWndManager* manager, cPropSheet** slot);
    ~cDatabaseWindow() override;

    // Makes the pages and the sheet window; false when the window could not be made (reported).
    bool CreatePages();
    // The current page's preview: the animation pages draw theirs (stepping once with advance),
    // the others their draw operation.
    void TickPreview(int advance);
    // Every page's Apply in sheet order, then the ten files saved; false when any file failed,
    // which is reported with the files' paths.
    bool ApplyAll();
    cDatabasePage* Page(int index);

    cDatabasePage* m_lpPages[kDbPageCount] = {};
};

// The window in the program-wide slot; null when none is open.
cDatabaseWindow* CurrentDatabaseWindow();

// Menu command 40063 of the stage edit window: hides and disables the registered windows and
// opens a new database window in the slot.
void OpenDatabaseWindow(cStageEditWindow& window, int id);
// Connects the command and the idle preview tick to the editor program.
void InstallDatabaseWindow();
