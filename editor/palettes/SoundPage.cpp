// The sound page of the database window.
#include "editor/palettes/SoundPage.h"

#include "editor/app/EditorGlobals.h"
#include "editor/controls/ListRowTexts.h"
#include "editor/flow/CmdDialogs.h"

// Ties the shared database page to the list of sounds. The constructor binds name, path and check
// to the edit buffer m_Edit, AttachControls hands the controls to the window before the list
// starts, and PageCommand adds what the browse and play buttons need. Window messages reach the
// object through s_lpInstance.
cSoundPage* cSoundPage::s_lpInstance = nullptr;

namespace {
const FileRequest kSoundFile = OpenFileRequest("wave", "効果音の選択", "WaveFile ( *.wav )", "*.wav", "wav");
}

cSoundPage::cSoundPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cDatabasePageOf(resourceId, owner, kind, manager, g_Database.m_vSounds,
                      {kSoundPageListId, 2, 1, 999, SoundRowText})
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    BindNameAndPath(&m_Edit.m_strName, &m_Edit.m_strPath, &m_Edit.m_bNameFromFile, 1);
    BindButtons({kPageNewButton, kPageClearButton, kPageCountButton, kPageBrowseButton, kPagePlayButton});
}

cSoundPage::~cSoundPage()
{
    // Another page may have taken the pointer since; only the page it names clears it.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cSoundPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cSoundPage::AttachControls()
{
    AttachMainList();
    AddCtrls(m_vEdits);
    AddCtrls(m_vChecks);
    AddCtrls(m_vButtons);
    StartMainList();
}

bool cSoundPage::PageCommand(WORD id, WORD code)
{
    if (code != BN_CLICKED)
        return true;
    if (id == kPageBrowseButton) {
        // The buffer takes the controls' contents first, because the store works from the buffer.
        CopyControlsToBuffer();
        StoreEditBuffer();
    } else if (id == kPagePlayButton) {
        ChangedNothing();
        // An entry without a path plays nothing.
        if (!m_Edit.m_strPath.empty())
            PlaySoundFile(m_hWnd, m_Edit.m_strPath);
    }
    return true;
}

const FileRequest* cSoundPage::PageFileRequest() const { return &kSoundFile; }
