// The sword type page of the database window.
#include "editor/palettes/SwordTypePage.h"

#include "editor/app/EditorGlobals.h"
#include "editor/palettes/SwordPosDlg.h"

// Edits sword types, each with two bitmaps and its own list of positions. The constructor binds
// the controls and the position list to the edit buffer m_Edit, and AttachControls attaches both
// lists and the other controls before either list starts. PageCommand handles the two browse
// buttons and leaves the rest to the base class. The position dialog finds its record through
// s_lpInstance.
cSwordTypePage* cSwordTypePage::s_lpInstance = nullptr;

namespace {
const FileRequest kSwordFile = OpenFileRequest("bmp\\sword\\", "ビットマップの選択", "BitmapFile ( *.bmp )", "*.bmp", "bmp");
const ItemListIds kSwordPosIds = {kSwordPosListId, kSwordPosDlgId, kSwordPosInsertButton, kSwordPosEditButton,
                                  kSwordPosDeleteButton};
}

cSwordTypePage::cSwordTypePage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cItemListPageOf(resourceId, owner, kind, manager, g_Database.m_vSwordTypes,
                      {kSwordTypeListId, 1, 0, 99, SwordTypeRowText}, kSwordPosIds)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_vEdits.Resize(3, CtrlBinding<CTRL_EDIT_CLASS>());
    m_vEdits.At(0).m_Param.Set(kPageNameEdit, &m_Edit.m_strName, kDatabaseNameLength, 1);
    // MAX_PATH counts the terminating zero, so the text may have one character less.
    m_vEdits.At(1).m_Param.Set(kSwordLeftPathEdit, &m_Edit.m_strBmpLeft, MAX_PATH - 1, 0);
    m_vEdits.At(2).m_Param.Set(kSwordRightPathEdit, &m_Edit.m_strBmpRight, MAX_PATH - 1, 0);
    m_vChecks.Resize(1, CtrlBinding<CTRL_CHECK_CLASS<int32_t>>());
    m_vChecks.At(0).m_Param.Set(kPageNameFromFileCheck, &m_Edit.m_bNameFromFile);
    // The positions are the edit buffer's own; they travel with it into the main list.
    BindSwordPosList(m_ItemList, m_Edit);
    BindButtons({kPageNewButton, kPageClearButton, kPageCountButton, kSwordLeftBrowseButton, kSwordRightBrowseButton,
                 kSwordPosInsertButton, kSwordPosEditButton, kSwordPosDeleteButton});
}

cSwordTypePage::~cSwordTypePage()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cSwordTypePage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cSwordTypePage::AttachControls()
{
    AttachMainList();
    AttachItemList(MakeItemEditor<cSwordPosDlg>);
    AddCtrls(m_vEdits);
    AddCtrls(m_vChecks);
    AddCtrls(m_vButtons);
    // The main list starts first, since the position list shows the vector inside m_Edit, the
    // buffer of the main list's entry.
    StartMainList();
    StartItemList();
}

bool cSwordTypePage::PageCommand(WORD id, WORD code)
{
    if (code == BN_CLICKED && id == kSwordLeftBrowseButton)
        return ChooseFile(kSwordFile, kSwordLeftPathEdit);
    if (code == BN_CLICKED && id == kSwordRightBrowseButton)
        return ChooseFile(kSwordFile, kSwordRightPathEdit);
    // The insert, edit and delete buttons of the position list are among the commands passed on
    // here.
    return cItemListPageOf::PageCommand(id, code);
}
