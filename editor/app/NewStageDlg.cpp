// cNewStageDlg: the new-stage dialog and the making of the new stage.
#include "editor/app/NewStageDlg.h"

#include "common/InputDialogs.h"
#include "common/MessageBoxes.h"
#include "common/Paths.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/FileAsk.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageFileSave.h"
#include "editor/app/StageLoad.h"
#include "records/EdStage.h"
#include "records/ProjectPaths.h"

#include <memory>
#include <new>
#include <utility>

// Runs the new-stage dialog and builds the stage it asks for. The controls are bound to
// g_EditConfig, so CreateStage first copies them there and then passes the choices to
// MakeNewStage. That function fills a separate stage in two steps, template or defaults first and
// palettes second, and reports failure with 0. Only a finished stage is moved into g_Stage, after
// which the undo history, the path and the open flag match it.
cNewStageDlg* cNewStageDlg::s_lpInstance = nullptr;

namespace {

constexpr int kTemplateEdit = 0;
constexpr int kPaletteEdit = 1;

// One entry with the record's defaults.
template <typename T>
void EmptyPalette(cCheckedVector<T>& list)
{
    ResizeLayer(list, 1);
}

// A copy of the common palette's list: entry 0 with the defaults, every other entry inheriting
// from its common counterpart by the project's stage-palette defaults.
template <typename T>
void CopyCommonList(cCheckedVector<T>& list, const cCheckedVector<T>& common, int kind)
{
    list = common;
    if (list.empty())
        return;
    list[0] = T();
    const cEdPrjOption& options = ProjectOptions();
    // Starts at 1 because entry 0 inherits nothing. Each entry takes the common entry of the same
    // index as its source, so a list of four links 1, 2 and 3.
    for (size_t i = 1; i < list.size(); ++i)
        list[i].SetInheritSource(options.m_nDefInheritSource[SCOPE_STAGE_PALETTE][kind], int16_t(i),
                                 options.DefInheritCheck(SCOPE_STAGE_PALETTE, kind));
}

void CopyCommonPalette(cEdStage& stage)
{
    // An entry that inherits from the stage palette reads the new stage's, not the open one's.
    cScopedPaletteLists stageLists(INHERIT_STAGE, stage.PaletteListsOf());
    CopyCommonList(stage.m_vBlockPalette, g_CommonPalette.m_vBlockPalette, KIND_BLOCK);
    CopyCommonList(stage.m_vCharaPalette, g_CommonPalette.m_vCharaPalette, KIND_CHARA);
    CopyCommonList(stage.m_vItemPalette, g_CommonPalette.m_vItemPalette, KIND_ITEM);
}

int LoadTemplate(cEdStage& stage, const std::string& templatePath)
{
    // An empty path is a valid choice, not an error: the stage gets the defaults and no file is
    // looked for.
    if (templatePath.empty()) {
        stage.SetDefaults();
        stage.Validate();
        return 1;
    }
    std::string newest;
    // Serves as the existence check that gives a missing template its own message. The path found
    // is not passed on; LoadStageInto gets the template path itself.
    if (!ChooseStageFile(templatePath.c_str(), 1, newest)) {
        ErrorBoxF("ステージファイル %s が見つかりません！", templatePath.c_str());
        return 0;
    }
    return LoadStageInto(stage, templatePath.c_str(), 1);
}

} // namespace

int MakeNewStage(cEdStage& stage, const std::string& templatePath, int paletteSource, const std::string& palettePath)
{
    // Tested before the template is loaded, so a missing palette file fails at once. The path
    // matters only for the palette-file source; the other sources ignore it.
    if (paletteSource == kNewPaletteFile && (palettePath.empty() || !PathExists(palettePath.c_str()))) {
        ErrorBoxF("ステージパレットファイル %s が見つかりません！", palettePath.c_str());
        return 0;
    }
    if (!LoadTemplate(stage, templatePath))
        return 0;
    switch (paletteSource) {
    case kNewPaletteEmpty:
        EmptyPalette(stage.m_vBlockPalette);
        EmptyPalette(stage.m_vCharaPalette);
        EmptyPalette(stage.m_vItemPalette);
        break;
    case kNewPaletteCommon:
        CopyCommonPalette(stage);
        break;
    case kNewPaletteFile:
        // A failure here comes after the template has filled the stage, so on a 0 result the
        // caller must discard the stage.
        if (!stage.LoadPalette(palettePath.c_str(), 0)) {
            ErrorBoxF("ステージパレットファイル %s の読み込みに失敗しました！", palettePath.c_str());
            return 0;
        }
        break;
    // kNewPaletteKeep ends here, as does an unknown source: the palettes from the template or the
    // defaults stay.
    default:
        break;
    }
    // Comes after the switch because the palettes may have just been replaced.
    stage.Validate();
    return 1;
}

cNewStageDlg::cNewStageDlg(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : DLG_CLASS(resourceId, owner, kind, manager), m_lpOwner(owner)
{
    // The static dialog procedure gets no object from Windows and finds the dialog through this
    // pointer, so it must be set before the window is created.
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_vEdits.Resize(2, CtrlBinding<CTRL_EDIT_CLASS>());
    // Bound to the configuration's own strings: CtrlToDataAll changes g_EditConfig directly, and
    // those values stay in memory even when making the stage then fails.
    m_vEdits.At(kTemplateEdit).m_Param.Set(kNewStageTemplateEdit, &g_EditConfig.m_strNewStageTemplate, 260, 0);
    m_vEdits.At(kPaletteEdit).m_Param.Set(kNewStagePaletteEdit, &g_EditConfig.m_strNewStagePaletteFile, 260, 0);
    m_vCombos.Resize(1, CtrlBinding<CTRL_COMBO_CLASS<int>>());
    m_vCombos.At(0).m_Param.Set(kNewStagePaletteCombo, &g_EditConfig.m_nNewStagePalette, NewStagePaletteSourceNames, 0);
    m_vButtons.Resize(2, CtrlBinding<CTRL_BUTTON_CLASS>());
    m_vButtons.At(0).m_Param.Set(kNewStageTemplateBrowse);
    m_vButtons.At(1).m_Param.Set(kNewStagePaletteBrowse);
}

cNewStageDlg::~cNewStageDlg()
{
    // Clears the pointer only while it still names this dialog, so a newer instance keeps
    // receiving its messages.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cNewStageDlg::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

int cNewStageDlg::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
}

void cNewStageDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    AddCtrls(m_vEdits);
    AddCtrls(m_vCombos);
    AddCtrls(m_vButtons);
    DataToCtrlAll();
    UpdateEnables();
    // Set last, because filling the controls can itself send commands, and OnCommand must not
    // refresh the enabled states before the controls are ready.
    m_bInitialized = 1;
}

void cNewStageDlg::UpdateEnables()
{
    const int source = m_vCombos.At(0).m_Ctrl.GetCurData();
    // A value outside the four sources leaves both controls as they are.
    if (source < kNewPaletteKeep || source > kNewPaletteFile)
        return;
    const int fromFile = source == kNewPaletteFile;
    m_vEdits.At(kPaletteEdit).m_Ctrl.Enable(fromFile);
    m_vButtons.At(1).m_Ctrl.Enable(fromFile);
}

void cNewStageDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CanCommand())
        return;
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    // The browse buttons react to clicks only. Command 1001 ends the dialog without reading the
    // controls, so text typed there does not reach g_EditConfig.
    if (id == kNewStageTemplateBrowse && code == BN_CLICKED)
        Browse(false);
    else if (id == kNewStagePaletteBrowse && code == BN_CLICKED)
        Browse(true);
    else if (id == 1001)
        End(0);
    else if (id == 1000)
        CreateStage();
    // Runs after any command, which is how a new combo choice reaches the palette controls. The
    // branches above may have ended the dialog, hence the window test.
    if (m_bInitialized && m_hWnd)
        UpdateEnables();
}

void cNewStageDlg::Browse(bool palette)
{
    FileRequest request;
    if (palette) {
        request.m_strFolder = "data\\plt4\\";
        request.m_strTitle = "ステージパレットの選択";
        request.m_strFilter = FileFilter("PaletteFile ( *.plt4 )", "*.plt4");
        request.m_strExtension = ExtensionNames[kExtStagePalette];
    } else {
        request.m_strFolder = "data\\stg4\\";
        request.m_strTitle = "ステージの選択";
        request.m_strFilter = FileFilter("StageFile ( *.stg4_* )", "*.stg4_*");
        request.m_strExtension = CurrentStageExtension();
    }
    std::string chosen;
    // A cancelled dialog or a path that cannot be made relative leaves the edit's text unchanged.
    if (!AskFile(m_hWnd, request, chosen) || !ToRelativePath(chosen))
        return;
    m_vEdits.At(palette ? kPaletteEdit : kTemplateEdit).m_Ctrl.SetText(chosen);
}

// The new stage is made apart and takes the open one's place only once it is complete, so a
// missing or damaged file leaves the open stage, its history and its flags as they were.
void cNewStageDlg::CreateStage()
{
    // Asks only when a stage is open; any answer but yes closes the whole dialog with 0.
    if (g_EditState.g_bStageOpen &&
        MesBox(m_hWnd, "現在のステージは破棄されます。\n新規作成しますか？\n", "新規作成の確認", MB_YESNO) != IDYES) {
        End(0);
        return;
    }
    // Must precede MakeNewStage, whose arguments are read from g_EditConfig.
    CtrlToDataAll();
    std::unique_ptr<cEdStage> stage(new (std::nothrow) cEdStage);
    if (!stage) {
        OutOfMemory();
        End(0);
        return;
    }
    ShowBusyPopup(m_lpOwner, &g_WndManager, "ステージを作成しています...", "ステージの新規作成", m_lpOwner, 1, 1);
    const int made = MakeNewStage(*stage, g_EditConfig.m_strNewStageTemplate, g_EditConfig.m_nNewStagePalette,
                                  g_EditConfig.m_strNewStagePaletteFile);
    // Closed before the result is tested, so the popup goes away on success and on failure.
    CloseBusyPopup();
    if (!made) {
        End(0);
        return;
    }
    // The undo steps belong to the stage being replaced, so they are dropped, but only now that
    // the new one is known to be complete.
    g_EditState.ClearHistory();
    g_Stage = std::move(*stage);
    g_Stage.Validate();
    g_EditState.g_bStageOpen = 1;
    g_EditState.m_strStagePath.clear();
    g_EditConfig.Save(ProjectPaths[kPathEditConfig]);
    End(IDOK);
}
