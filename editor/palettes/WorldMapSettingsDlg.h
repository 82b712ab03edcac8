// cWorldMapSettingsDlg (dialog 153): the world map's size, the start cell, the background colour
// and the background picture.
#pragma once

#include "common/CheckCtrl.h"
#include "common/Dlg.h"
#include "common/EditBox.h"
#include "common/ValueEdit.h"

class cWorldMapWindow;

enum {
    kWorldSettingsDialogId = 153,
    kWorldWidthEdit = 11210,
    kWorldHeightEdit = 11211,
    kWorldStartXEdit = 1213,
    kWorldStartYEdit = 1215,
    kWorldBackColorEdit = 1257,
    kWorldColorPreview = 1259,
    kWorldUseBackCheck = 1035,
    kWorldBackPathEdit = 1255,
    kWorldBackBrowse = 1256,
};

// Modal, run by the world map window. The start cell, colour, flag and path are bound to
// g_WorldMap itself; the size only to working copies, which OK applies. UI thread only.
class cWorldMapSettingsDlg : public DLG_CLASS {
public:
    cWorldMapSettingsDlg(cWorldMapWindow& owner, cWndManager* manager);
    ~cWorldMapSettingsDlg() override;

    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The preview in the colour the colour box shows.
    void DrawColour();

    static cWorldMapSettingsDlg* s_lpInstance;

    cWorldMapWindow* m_lpMapWindow = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vValues;
    cCheckedVector<CtrlBinding<CTRL_EDIT_CLASS>> m_vEdits;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<int32_t>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_PICTURE_CLASS>> m_vPictures;

private:
    void BrowsePicture();
    void Accept();
};
