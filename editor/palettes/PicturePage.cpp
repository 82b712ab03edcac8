// The picture page of the database window.
#include "editor/palettes/PicturePage.h"

#include "editor/app/EditorGlobals.h"
#include "editor/controls/ListRowTexts.h"

cPicturePage* cPicturePage::s_lpInstance = nullptr;

namespace {
const FileChoice kPictureFile = {"bmp\\picture\\", "ビットマップの選択", "BitmapFile ( *.bmp )\0*.bmp\0", "bmp"};
}

cPicturePage::cPicturePage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cDatabasePageOf(resourceId, owner, kind, manager, g_Database.m_vPictures,
                      {kPicturePageListId, 2, 1, 999, &NameRowText<cEdPicture>})
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_vEdits.Resize(2, CtrlBinding<CTRL_EDIT_CLASS>());
    m_vEdits.At(0).m_Param.Set(kPageNameEdit, &m_Edit.m_strName, kDatabaseNameLength, 1);
    m_vEdits.At(1).m_Param.Set(kPagePathEdit, &m_Edit.m_strPath, MAX_PATH - 1, 0);
    m_vChecks.Resize(1, CtrlBinding<CTRL_CHECK_CLASS<int32_t>>());
    m_vChecks.At(0).m_Param.Set(kPageNameFromFileCheck, &m_Edit.m_bNameFromFile);
    m_vButtons.Resize(4, CtrlBinding<CTRL_BUTTON_CLASS>());
    const WORD buttons[] = {kPageNewButton, kPageClearButton, kPageCountButton, kPageBrowseButton};
    for (int i = 0; i < 4; ++i)
        m_vButtons.At(i).m_Param.Set(buttons[i]);
}

cPicturePage::~cPicturePage()
{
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

const FileChoice* cPicturePage::PageFileChoice() const { return &kPictureFile; }
