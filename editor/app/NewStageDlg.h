// cNewStageDlg (dialog 247): a new stage in place of the one being edited, copied from a
// template stage file or made with the default settings, with its palettes kept, emptied,
// copied from the common palette or read from a stage palette file.
#pragma once

#include "common/Dlg.h"
#include "common/EditBox.h"
#include "editor/controls/ComboCtrl.h"

#include <string>

class cEdStage;

enum {
    kNewStageDialogId = 247,
    kNewStageTemplateEdit = 1247,
    kNewStageTemplateBrowse = 1248,
    kNewStagePaletteCombo = 1310,
    kNewStagePaletteEdit = 1311,
    kNewStagePaletteBrowse = 1312,
};

// NewStagePaletteSource: where the new stage's palettes come from.
enum { kNewPaletteKeep = 0, kNewPaletteEmpty = 1, kNewPaletteCommon = 2, kNewPaletteFile = 3 };

// Makes the new stage in `stage` (a stage apart from g_Stage): the newest version of the
// template (its path with the stage extension and the highest number), or the defaults (20 × 15
// cells) for an empty path; then the palettes by source. Gives 0 after a box naming what is
// missing or could not be read; the stage being edited is never touched.
int MakeNewStage(cEdStage& stage, const std::string& templatePath, int paletteSource, const std::string& palettePath);

// Modal, run by the stage edit window; ends with IDOK once g_Stage is the new stage (open, no
// file yet) and 0 when nothing changed. The choices are those of g_EditConfig, kept from one new
// stage to the next and saved with the editor configuration. UI thread only.
class cNewStageDlg : public DLG_CLASS {
public:
    cNewStageDlg(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cNewStageDlg() override;

    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The palette file's edit and "参照" are enabled only for the palette-file source.
    void UpdateEnables();

    static cNewStageDlg* s_lpInstance;

    WND_CLASS* m_lpOwner = nullptr;
    cCheckedVector<CtrlBinding<CTRL_EDIT_CLASS>> m_vEdits;         // template, palette file
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<int>>> m_vCombos;  // palette source
    cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>> m_vButtons;     // the two "参照"

private:
    void Browse(bool palette);
    void CreateStage();
};
