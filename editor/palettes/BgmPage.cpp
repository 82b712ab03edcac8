// The music page of the database window.
#include "editor/palettes/BgmPage.h"

#include "common/MessageBoxes.h"
#include "editor/app/EditorGlobals.h"
#include "editor/controls/ListRowTexts.h"
#include "editor/flow/CmdDialogs.h"
#include "editor/palettes/SoundPage.h"

// Supplies the music-specific parts of a database page: the bound name and path, the file filter
// and the play button. The base page drives the list and the other commands, calling PageCommand
// for the button and PageFileRequest for the file dialog's settings.
cBgmPage* cBgmPage::s_lpInstance = nullptr;

namespace {
// Lives as long as the program, so the pointer PageFileRequest gives out stays valid.
const FileRequest kBgmFile = OpenFileRequest("bgm\\", "BGMの選択", "BgmFile ( *.mid;*.ogg )", "*.mid;*.ogg", "mid;ogg");
}

cBgmPage::cBgmPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cDatabasePageOf(resourceId, owner, kind, manager, g_Database.m_vBgms,
                      {kBgmPageListId, 2, 1, 999, &NameRowText<cEdBgm>})
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    BindNameAndPath(&m_Edit.m_strName, &m_Edit.m_strPath, &m_Edit.m_bNameFromFile, 1);
    BindButtons({kPageNewButton, kPageClearButton, kPageCountButton, kPageBrowseButton, kPagePlayButton});
}

cBgmPage::~cBgmPage()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cBgmPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cBgmPage::AttachControls()
{
    AttachMainList();
    AddCtrls(m_vEdits);
    AddCtrls(m_vChecks);
    AddCtrls(m_vButtons);
    StartMainList();
}

bool cBgmPage::PageCommand(WORD id, WORD code)
{
    if (code != BN_CLICKED || id != kPagePlayButton)
        return true;
    // Playing does not alter the entry, so this is reported before either outcome.
    ChangedNothing();
    // An empty path ends here without a message, and Play is not called for it.
    if (m_Edit.m_strPath.empty() || BgmPreview().Play(m_Edit.m_strPath))
        return true;
    ErrorBoxOnF(m_hWnd, "読み込み失敗！");
    return false;
}

const FileRequest* cBgmPage::PageFileRequest() const { return &kBgmFile; }
