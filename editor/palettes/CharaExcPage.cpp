// The character bitmap page of the database window.
#include "editor/palettes/CharaExcPage.h"

#include "common/MessageBoxes.h"
#include "editor/app/CharaExcBitmaps.h"
#include "editor/app/EditorGlobals.h"
#include "editor/controls/ListRowTexts.h"

cCharaExcPage* cCharaExcPage::s_lpInstance = nullptr;

namespace {
const FileChoice kCharaExcFile = {"bmp\\chara_sp\\", "専用bmpの選択", "BitmapFile ( *.bmp )\0*.bmp\0", "bmp"};
// Giant sizes 2 to 10: the cells the character covers.
const char* const kGiantSizeItems[] = {"×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100", ""};
}

cCharaExcPage::cCharaExcPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cDatabasePageOf(resourceId, owner, kind, manager, g_Database.m_vBmpCharaExcs,
                      {kCharaExcPageListId, 2, 1, 999, &NameRowText<cEdBmpCharaExc>})
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_vEdits.Resize(2, CtrlBinding<CTRL_EDIT_CLASS>());
    m_vEdits.At(0).m_Param.Set(kPageNameEdit, &m_Edit.m_strName, kDatabaseNameLength, 1);
    m_vEdits.At(1).m_Param.Set(kPagePathEdit, &m_Edit.m_strPath, MAX_PATH - 1, 0);
    m_vChecks.Resize(2, CtrlBinding<CTRL_CHECK_CLASS<int32_t>>());
    m_vChecks.At(0).m_Param.Set(kPageNameFromFileCheck, &m_Edit.m_bNameFromFile);
    m_vChecks.At(1).m_Param.Set(kCharaExcGiantCheck, &m_Edit.m_bGiant);
    m_vCombos.Resize(1, CtrlBinding<CTRL_COMBO_CLASS<int>>());
    m_vCombos.At(0).m_Param.Set(kCharaExcGiantCombo, &m_Edit.m_nGiantScale, kGiantSizeItems, 2);
    m_vButtons.Resize(4, CtrlBinding<CTRL_BUTTON_CLASS>());
    const WORD buttons[] = {kPageNewButton, kPageClearButton, kPageCountButton, kPageBrowseButton};
    for (int i = 0; i < 4; ++i)
        m_vButtons.At(i).m_Param.Set(buttons[i]);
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
    if (!LoadCharaExcBitmaps(g_CharaExcPictures, g_Database.m_vBmpCharaExcs))
        ErrorBox("キャラの専用bmpの生成に失敗しました！");
}

const FileChoice* cCharaExcPage::PageFileChoice() const { return &kCharaExcFile; }
