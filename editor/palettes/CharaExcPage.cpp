// The character bitmap page of the database window.
#include "editor/palettes/CharaExcPage.h"

#include "common/MessageBoxes.h"
#include "editor/app/CharaExcBitmaps.h"
#include "editor/app/EditorGlobals.h"
#include "editor/controls/ListRowTexts.h"

// Edits the database's list of characters' own bitmaps on top of the shared database page. The
// constructor binds name, path and giant settings to the edited record m_Edit, AttachControls
// connects them to the window, and UpdateEnables keeps dependent controls in step. Apply stores
// through the base class and then rebuilds the pictures.
cCharaExcPage* cCharaExcPage::s_lpInstance = nullptr;

namespace {
const FileRequest kCharaExcFile = OpenFileRequest("bmp\\chara_sp\\", "専用bmpの選択", "BitmapFile ( *.bmp )", "*.bmp", "bmp");
// Giant sizes 2 to 10: the cells the character covers.
const char* const kGiantSizeItems[] = {"×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100", ""};
}

cCharaExcPage::cCharaExcPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cDatabasePageOf(resourceId, owner, kind, manager, g_Database.m_vBmpCharaExcs,
                      {kCharaExcPageListId, 2, 1, 999, &NameRowText<cEdBmpCharaExc>})
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    BindNameAndPath(&m_Edit.m_strName, &m_Edit.m_strPath, &m_Edit.m_bNameFromFile, 2);
    // BindNameAndPath must run first: it leaves m_vChecks with the second slot used here.
    m_vChecks.At(1).m_Param.Set(kCharaExcGiantCheck, &m_Edit.m_bGiant);
    m_vCombos.Resize(1, CtrlBinding<CTRL_COMBO_CLASS<int>>());
    // The first row stands for 2, so "×4" is stored as 2 and "×100", the ninth row, as 10.
    m_vCombos.At(0).m_Param.Set(kCharaExcGiantCombo, &m_Edit.m_nGiantScale, kGiantSizeItems, 2);
    BindButtons({kPageNewButton, kPageClearButton, kPageCountButton, kPageBrowseButton});
}

cCharaExcPage::~cCharaExcPage()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cCharaExcPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cCharaExcPage::AttachControls()
{
    // The main list is started only after the other controls are attached.
    AttachMainList();
    AddCtrls(m_vEdits);
    AddCtrls(m_vChecks);
    AddCtrls(m_vCombos);
    AddCtrls(m_vButtons);
    StartMainList();
}

void cCharaExcPage::UpdateEnables()
{
    SyncNameWithFile();
    CTRL_CHECK_CLASS<int32_t>* giant = FindCtrl(m_vChecks, kCharaExcGiantCheck);
    EnableCtrl(m_vCombos, kCharaExcGiantCombo, giant && giant->GetCheck());
}

void cCharaExcPage::Apply()
{
    cDatabasePageOf::Apply();
    // Runs after the base Apply so that the pictures match the stored database. A failure is only
    // reported; the applied records stay.
    if (!LoadCharaExcBitmaps(g_CharaExcPictures, g_Database.m_vBmpCharaExcs))
        ErrorBox("キャラの専用bmpの生成に失敗しました！");
}

const FileRequest* cCharaExcPage::PageFileRequest() const { return &kCharaExcFile; }
