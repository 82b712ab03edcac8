// The picture page of the database window.
#include "editor/palettes/PicturePage.h"

#include "editor/app/EditorGlobals.h"
#include "editor/controls/ListRowTexts.h"

// Binds the picture records of g_Database to a page's list, name field, path field and file
// chooser. The constructor makes the bindings and publishes the page in s_lpInstance, through
// which the static dialog procedure reaches it; AttachControls then hooks the controls up.
cPicturePage* cPicturePage::s_lpInstance = nullptr;

namespace {
const FileRequest kPictureFile = OpenFileRequest("bmp\\picture\\", "ビットマップの選択", "BitmapFile ( *.bmp )", "*.bmp", "bmp");
}

cPicturePage::cPicturePage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cDatabasePageOf(resourceId, owner, kind, manager, g_Database.m_vPictures,
                      {kPicturePageListId, 2, 1, 999, &NameRowText<cEdPicture>})
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    BindNameAndPath(&m_Edit.m_strName, &m_Edit.m_strPath, &m_Edit.m_bNameFromFile, 1);
    BindButtons({kPageNewButton, kPageClearButton, kPageCountButton, kPageBrowseButton});
}

cPicturePage::~cPicturePage()
{
    // Cleared only while it still names this page, so that the end of an older page does not cut a
    // newer one off from its messages.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cPicturePage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cPicturePage::AttachControls()
{
    AttachMainList();
    AddCtrls(m_vEdits);
    AddCtrls(m_vChecks);
    AddCtrls(m_vButtons);
    StartMainList();
}

const FileRequest* cPicturePage::PageFileRequest() const { return &kPictureFile; }
