// The effect page of the database window.
#include "editor/palettes/EffectPage.h"

#include "editor/app/EditorGlobals.h"
#include "editor/controls/ListRowTexts.h"
#include "editor/palettes/EffectFrameDlg.h"

#include <cstdio>

// Edits the effect database: a main list of effects and, for the effect in the edit buffer, a
// second list of its frames. The constructor binds the name, path, checks and size edits to m_Edit
// and the frame list to m_Edit's own frame vector. AttachControls then connects them to the dialog
// and starts the lists. A frame is edited in cEffectFrameDlg, which asks this page for the current
// item through s_lpInstance.
cEffectPage* cEffectPage::s_lpInstance = nullptr;

namespace {
const FileRequest kEffectFile = OpenFileRequest("bmp\\effect\\", "ビットマップの選択", "BitmapFile ( *.bmp )", "*.bmp", "bmp");
const ItemListIds kFrameIds = {kEffectFrameListId, kEffectFrameDlgId, kEffectFrameInsertButton, kEffectFrameEditButton,
                               kEffectFrameDeleteButton};
}

void EffectFrameRowText(std::string& out, int, cEdEffectFrame* frame)
{
    char text[32];
    // Cell 3 with time 5 gives "3-5". Two 32-bit numbers need at most 11 characters each, which
    // with the dash and the terminator fits the 32 bytes.
    std::snprintf(text, sizeof text, "%d-%d", int(frame->m_nFrame), int(frame->m_nTime));
    out = text;
}

cEffectPage::cEffectPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cItemListPageOf(resourceId, owner, kind, manager, g_Database.m_vEffects,
                      {kEffectPageListId, 2, 1, 999, &NameRowText<cEdEffect>}, kFrameIds)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    // Must run before the next line, which uses entry 1 of m_vChecks without sizing the vector
    // itself.
    BindNameAndPath(&m_Edit.m_strName, &m_Edit.m_strPath, &m_Edit.m_bNameFromFile, 2);
    m_vChecks.At(1).m_Param.Set(kEffectGiantCheck, &m_Edit.m_bAllowGiant);
    m_vValues.Resize(2, CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    m_vValues.At(0).m_Param.Set(kEffectWidthEdit, &m_Edit.m_nWidth, 1, 640, kEffectWidthSpin, 1);
    m_vValues.At(1).m_Param.Set(kEffectHeightEdit, &m_Edit.m_nHeight, 1, 480, kEffectHeightSpin, 1);
    // The frames are the edit buffer's own; they travel with it into the main list.
    m_ItemList.m_Param.Set(kEffectFrameListId, nullptr, &m_Edit.m_vFrames, nullptr, 1, EffectFrameRowText, 0, 1, 99,
                           0, 1, 0);
    BindButtons({kPageNewButton, kPageClearButton, kPageCountButton, kPageBrowseButton, kEffectFrameInsertButton,
                 kEffectFrameEditButton, kEffectFrameDeleteButton});
}

cEffectPage::~cEffectPage()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cEffectPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cEffectPage::AttachControls()
{
    AttachMainList();
    AttachItemList(MakeItemEditor<cEffectFrameDlg>);
    AddCtrls(m_vEdits);
    AddCtrls(m_vChecks);
    AddCtrls(m_vValues);
    AddCtrls(m_vButtons);
    // Both lists start only after every control is attached, the frame list last because its rows
    // belong to the effect in the edit buffer.
    StartMainList();
    StartItemList();
}

// The caller gets a pointer to a constant of static lifetime and owns nothing.
const FileRequest* cEffectPage::PageFileRequest() const { return &kEffectFile; }
