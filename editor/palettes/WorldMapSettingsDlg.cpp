// cWorldMapSettingsDlg: the world map settings dialog.
#include "editor/palettes/WorldMapSettingsDlg.h"

#include "common/Paths.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditWindow.h"
#include "editor/palettes/DatabasePage.h"
#include "editor/palettes/WorldMapWindow.h"

#include <algorithm>
#include <cstdio>

// Runs the dialog that edits the size, start cell, background colour and picture of g_WorldMap.
// The constructor binds each control to a variable, OnCreate makes the controls and fills them,
// and Accept reads them back, resizes the map and makes the map window lay itself out again.
// Messages reach the object through s_lpInstance, so one instance at a time is served. The colour
// preview is redrawn after handled messages, straight from the text in the colour box.
cWorldMapSettingsDlg* cWorldMapSettingsDlg::s_lpInstance = nullptr;

namespace {

constexpr int kWorldMapSettingsDlgCell = 32;
// DrawColour finds the colour box by this index, so it has to change with the order of the
// bindings in the constructor.
constexpr int kColourIndex = 4;  // the colour's binding in m_vValues

} // namespace

cWorldMapSettingsDlg::cWorldMapSettingsDlg(cWorldMapWindow& owner, cWndManager* manager)
    : DLG_CLASS(kWorldSettingsDialogId, &owner, 1, manager), m_lpMapWindow(&owner),
      m_nWidth(g_WorldMap.m_nWidth), m_nHeight(g_WorldMap.m_nHeight)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_vValues.Resize(5, CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    // The bindings keep the addresses of these members, so the dialog must not move while it runs.
    // The start cell's limits, 199 and 149, are the largest width and height less one.
    m_vValues.At(0).m_Param.Set(kWorldWidthEdit, &m_nWidth, 20, 200, 11212, 1);
    m_vValues.At(1).m_Param.Set(kWorldHeightEdit, &m_nHeight, 15, 150, 11166, 1);
    m_vValues.At(2).m_Param.Set(kWorldStartXEdit, &g_WorldMap.m_nStartX, 0, 199, 1214, 1);
    m_vValues.At(3).m_Param.Set(kWorldStartYEdit, &g_WorldMap.m_nStartY, 0, 149, 1216, 1);
    m_vValues.At(kColourIndex).m_Param.Set(kWorldBackColorEdit, &g_WorldMap.m_nBackColor, 16, 207, 1258, 1);
    m_vEdits.Resize(1, CtrlBinding<CTRL_EDIT_CLASS>());
    m_vEdits.At(0).m_Param.Set(kWorldBackPathEdit, &g_WorldMap.m_strBackImage, 260, 0);
    m_vChecks.Resize(1, CtrlBinding<CTRL_CHECK_CLASS<int32_t>>());
    m_vChecks.At(0).m_Param.Set(kWorldUseBackCheck, &g_WorldMap.m_bUseBackImage);
    m_vPictures.Resize(1, CtrlBinding<CTRL_PICTURE_CLASS>());
    m_vPictures.At(0).m_Param.Set(kWorldColorPreview, kWorldMapSettingsDlgCell, kWorldMapSettingsDlgCell);
}

cWorldMapSettingsDlg::~cWorldMapSettingsDlg()
{
    // An instance that is no longer the registered one must not unregister its successor.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cWorldMapSettingsDlg::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cWorldMapSettingsDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    if (HWND picture = GetDlgItem(m_hWnd, kWorldMapViewId))
        ShowWindow(picture, SW_HIDE);
    // The controls have to exist before DataToCtrlAll can fill them, and the flag is set last,
    // when they hold their values.
    AddCtrls(m_vValues);
    AddCtrls(m_vEdits);
    AddCtrls(m_vChecks);
    AddCtrls(m_vPictures);
    DataToCtrlAll();
    m_bInitialized = 1;
}

int cWorldMapSettingsDlg::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    int result = WndProc(hwnd, msg, wParam, lParam);
    // Closing ends with 0, the same result as cancelling, and counts as handled whatever WndProc
    // returned.
    if (msg == WM_CLOSE) {
        End(0);
        result = 1;
    }
    if (!result)
        return 0;
    if (msg != WM_DESTROY)
        DrawColour();
    return 1;
}

void cWorldMapSettingsDlg::DrawColour()
{
    CTRL_PICTURE_CLASS& preview = m_vPictures.At(0).m_Ctrl;
    if (!m_hWnd || !preview.m_hCtrlDC)
        return;
    CTRL_EDITVAL_CLASS<int>& colour = m_vValues.At(kColourIndex).m_Ctrl;
    // The text is parsed while the box exists, so the preview follows typing before OK; without
    // the box the map's own colour is used. The clamp keeps half-typed numbers in the palette: 300
    // shows colour 255.
    const int index = std::clamp(colour.m_hWnd ? colour.ParseText() : int(g_WorldMap.m_nBackColor), 0, 255);
    preview.m_Dib.Clear(ProjectColour(index));
    BitBlt(preview.m_hCtrlDC, 0, 0, kWorldMapSettingsDlgCell, kWorldMapSettingsDlgCell, preview.m_Dib.GetDC(), 0, 0, SRCCOPY);
}

void cWorldMapSettingsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CanCommand())
        return;
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (id == kWorldBackBrowse && code == BN_CLICKED)
        BrowsePicture();
    else if (id == kWorldBackColorEdit && code == EN_CHANGE)
        DrawColour();
    else if (id == IDOK || (id == 1000 && code == BN_CLICKED))
        Accept();
    else if (id == 1001 && code == BN_CLICKED)
        End(0);
}

// Only the text of the box changes here; Accept reads it into the map. A cancelled choice, or a
// path that ToRelativePath turns down, leaves the box as it was.
void cWorldMapSettingsDlg::BrowsePicture()
{
    const FileRequest choice = OpenFileRequest("bmp\\", "背景画像の選択", "BitmapFile ( *.bmp )", "*.bmp", "bmp");
    std::string path;
    if (!AskFile(m_hWnd, choice, path) || !ToRelativePath(path))
        return;
    SetDlgItemTextA(m_hWnd, kWorldBackPathEdit, path.c_str());
}

// An empty path leaves the background picture as it was loaded.
void cWorldMapSettingsDlg::Accept()
{
    // Comes first, because the new size and the path used below are still in the controls.
    CtrlToDataAll();
    g_WorldMap.SetSize(m_nWidth, m_nHeight);
    if (!g_WorldMap.m_strBackImage.empty()) {
        EditorPictureRow& row = EditorPictureTable[kWorldBackPicture];
        // A path longer than the row's buffer is cut, but stays terminated.
        std::snprintf(row.m_szPath, sizeof row.m_szPath, "%s", g_WorldMap.m_strBackImage.c_str());
        LoadEditorPicture(g_EditorPictures, kWorldBackPicture);
    }
    if (m_lpMapWindow && m_lpMapWindow->m_hWnd)
        SendMessageA(m_lpMapWindow->m_hWnd, WM_SIZE, SIZE_RESTORED, 0);
    End(1);
}
