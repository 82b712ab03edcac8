// The background dialog.
#include "editor/app/StageBackDlg.h"

#include "common/Paths.h"
#include "editor/app/FileAsk.h"
#include "editor/app/StageBasicPage.h"
#include "editor/app/StageEditWindow.h"

#include <algorithm>

// Edits one background through a private copy. The constructor copies the basic page's current
// background into m_Record and binds the controls to that copy, and OnCreate attaches and fills
// them. While the dialog is open the enable rules and the preview read the controls, not the copy.
// OK stores the controls into m_Record and then m_Record into the target, so the target must stay
// in place until the dialog ends.
cStageBackDlg* cStageBackDlg::s_lpInstance = nullptr;

namespace {
constexpr int kPreviewDots = 32;
constexpr WORD kStageBackDlgPictureId = 1006;
} // namespace

cStageBackDlg::cStageBackDlg(CTRL_CLASS* anchor, int center, WORD resourceId, WND_CLASS* owner, int kind,
                             cWndManager* manager)
    : DLG_CLASS(anchor, center, resourceId, owner, kind, manager),
      m_lpTarget(cStageBasicPage::s_lpInstance ? cStageBasicPage::s_lpInstance->CurrentBack() : nullptr)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    if (m_lpTarget)
        m_Record = *m_lpTarget;
    // The bindings keep addresses inside m_Record, so the record has to live as long as the
    // controls do.
    cEdStageBack& r = m_Record;
    m_vValues.Resize(1, CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    m_vValues.At(0).m_Param.Set(kBackColourEdit, &r.m_nColor, kBackFirstColour, kBackLastColour, kBackColourSpin, 1);
    m_vDoubles.Resize(2, CtrlBinding<CTRL_EDITVAL_CLASS<double>>());
    m_vDoubles.At(0).m_Param.Set(kBackSpeedXEdit, &r.m_dSpeedX, -640.0, 640.0, 1257, 0.01);
    m_vDoubles.At(1).m_Param.Set(kBackSpeedYEdit, &r.m_dSpeedY, -480.0, 480.0, 1260, 0.01);
    m_vEdits.Resize(1, CtrlBinding<CTRL_EDIT_CLASS>());
    m_vEdits.At(0).m_Param.Set(kBackPathEdit, &r.m_strFile, 260, 0);
    const struct {
        WORD id;
        int32_t* value;
    } checks[] = {
        {kBackShownCheck, &r.m_bShowFromStart}, {kBackColourCheck, &r.m_bUseColor}, {kBackFrontCheck, &r.m_bFront},
        {kBackAutoXCheck, &r.m_bAutoScrollX},   {kBackAutoYCheck, &r.m_bAutoScrollY},
    };
    // Sized from the table above, so a new check needs only a new row there.
    m_vChecks.Resize(unsigned(std::size(checks)), CtrlBinding<CTRL_CHECK_CLASS<int>>());
    int i = 0;
    for (const auto& c : checks)
        m_vChecks.At(i++).m_Param.Set(c.id, c.value);
    m_vPictures.Resize(1, CtrlBinding<CTRL_PICTURE_CLASS>());
    m_vPictures.At(0).m_Param.Set(kBackPreview, kPreviewDots, kPreviewDots);
    m_vButtons.Resize(1, CtrlBinding<CTRL_BUTTON_CLASS>());
    m_vButtons.At(0).m_Param.Set(kBackBrowse);
}

cStageBackDlg::~cStageBackDlg()
{
    // The window is destroyed before the members its controls are bound to; the pointer is then
    // cleared only if no newer dialog has taken it.
    Destroy();
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cStageBackDlg::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cStageBackDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    if (HWND picture = GetDlgItem(m_hWnd, kStageBackDlgPictureId))
        ShowWindow(picture, SW_HIDE);
    AddCtrls(m_vValues);
    AddCtrls(m_vDoubles);
    AddCtrls(m_vEdits);
    AddCtrls(m_vChecks);
    AddCtrls(m_vPictures);
    AddCtrls(m_vButtons);
    DataToCtrlAll();
    UpdateEnables();
    m_bInitialized = 1;
}

void cStageBackDlg::UpdateEnables()
{
    CTRL_CHECK_CLASS<int>* colour = FindCtrl(m_vChecks, kBackColourCheck);
    // Colour and picture exclude each other: with the check on, only the colour edit is enabled
    // and the path, browse button, speeds and auto-scroll checks are disabled. The shown and front
    // checks apply to both and are left alone.
    const int byColour = colour && colour->m_hWnd ? colour->GetCheck() : 0;
    EnableCtrl(m_vValues, kBackColourEdit, byColour);
    EnableCtrl(m_vEdits, kBackPathEdit, !byColour);
    EnableCtrl(m_vButtons, kBackBrowse, !byColour);
    EnableCtrl(m_vDoubles, kBackSpeedXEdit, !byColour);
    EnableCtrl(m_vDoubles, kBackSpeedYEdit, !byColour);
    EnableCtrl(m_vChecks, kBackAutoXCheck, !byColour);
    EnableCtrl(m_vChecks, kBackAutoYCheck, !byColour);
}

void cStageBackDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CanCommand())
        return;
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD id = LOWORD(wParam);
    if (id == 1000) {
        // The controls must be stored first, since m_Record still holds the values from opening.
        // With no target the dialog still ends with IDOK.
        CtrlToDataAll();
        if (m_lpTarget)
            *m_lpTarget = m_Record;
        End(IDOK);
        return;
    }
    if (id == 1001) {
        End(0);
        return;
    }
    if (id == kBackBrowse && HIWORD(wParam) == BN_CLICKED)
        ChoosePicture();
    if (m_bInitialized && GetCtrlIdOfCommand(wParam))
        UpdateEnables();
}

// The edit shows the choice; the copy takes it only on OK.
void cStageBackDlg::ChoosePicture()
{
    const FileRequest request =
        OpenFileRequest("bmp\\back\\", "ビットマップの選択", "BitmapFile ( *.bmp )", "*.bmp", "bmp");
    std::string path;
    // Cancelling, or a path that cannot be made relative, leaves the edit as it was.
    if (!AskFile(m_hWnd, request, path) || !ToRelativePath(path))
        return;
    SetDlgItemTextA(m_hWnd, kBackPathEdit, path.c_str());
}

int cStageBackDlg::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int result = DlgProcEndOnClose(hwnd, msg, wParam, lParam);
    if (!result)
        return 0;
    // Before m_bInitialized the controls may not be attached yet, and at WM_DESTROY the window is
    // going away, so neither draws.
    if (m_bInitialized && msg != WM_DESTROY)
        Draw();
    return 1;
}

void cStageBackDlg::Draw()
{
    CTRL_PICTURE_CLASS& preview = m_vPictures.At(0).m_Ctrl;
    CTRL_EDITVAL_CLASS<int>& colour = m_vValues.At(0).m_Ctrl;
    if (!m_hWnd || !preview.m_hCtrlDC || !colour.m_hWnd)
        return;
    // Only the preview is clamped, not the typed text: 5 shows colour 16 and 300 shows colour 207.
    const int index = std::clamp(int(colour.ParseText()), kBackFirstColour, kBackLastColour);
    preview.m_Dib.Clear(ProjectColour(index));
    // The colour is filled into the off-screen picture and then copied to the control in one step.
    BitBlt(preview.m_hCtrlDC, 0, 0, kPreviewDots, kPreviewDots, preview.m_Dib.GetDC(), 0, 0, SRCCOPY);
}
