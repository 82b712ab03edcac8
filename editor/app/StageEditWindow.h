// cStageEditWindow: the editor's working window: the stage view with its scroll bars, menu,
// toolbar and status bar, the seven tool windows, the main menu's commands, and the operations
// through which other windows report their changes.
#pragma once

#include "common/Dlg.h"
#include "editor/app/StageEditState.h"

#include <string>
#include <vector>

// Resources of the window.
enum {
    kStageEditDialogId = 104,
    kStageEditAcceleratorId = 105,
    kEditorIconId = 103,
    kStageEditMenuId = 128,
    kStageViewId = 1006,
    kStageHScrollId = 1008,
    kStageVScrollId = 1009,
    kStageToolbarId = 124,
};

// The tool windows, in the order of their placements in g_EditConfig (slot = tool + 1).
enum ToolWindow {
    kToolCommonBlocks = 0,
    kToolStageBlocks = 1,
    kToolCommonCharas = 2,
    kToolStageCharas = 3,
    kToolCommonItems = 4,
    kToolStageItems = 5,
    kToolCharaGroup = 6,
    kToolWindowCount = 7,
};

class cStageEditWindow;

// Makes the (not yet created) tool window of one kind for its owner; null when the program has
// no window of that kind. While no maker is installed the stage edit window has no tool windows.
using ToolWindowMaker = DLG_CLASS* (*)(int tool, cStageEditWindow& owner);

// Sets the pen-tool and right-click-mode buttons of a palette window's toolbar to the current
// choices; installed with the maker.
using ToolButtonsFn = void (*)(DLG_CLASS& palette);

// Opens the entry editor of a kind (KIND_BLOCK …) on the record the editing state names, its
// owner slot being the window's slot of that kind; installed by the units of the entry editors.
// While none is installed, editing a placed object opens nothing.
using EntryEditorOpener = void (*)(int kind, cStageEditWindow& owner);

// Whether the tools act on all three layers at once (the Shift key is held); tests install
// their own answer.
using AllLayerFn = bool (*)();

// Cells the view scrolls for one turn of the wheel: a notch is 120 units, and a turn away from
// the user (positive) scrolls toward the start.
int WheelSteps(int delta);

// One instance at a time (g_pStageEditWindow), owned by the frame, which replaces it on every
// rebuild. UI thread only.
class cStageEditWindow : public DLG_CLASS {
public:
    static void SetToolWindowMaker(ToolWindowMaker maker);
    // Null leaves the palettes' buttons alone.
    static void SetToolButtonsSetter(ToolButtonsFn setter);
    static void SetEntryEditorOpener(EntryEditorOpener opener);
    // Null restores the Shift key.
    static void SetAllLayerSource(AllLayerFn source);

    cStageEditWindow(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    // Destroys the tool windows and the window.
    ~cStageEditWindow() override;

    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Carries a drag beyond the view's edge: scrolls, follows with the cursor, completes the
    // operation when the button is released outside; redraws the view.
    void OnIdle() override;
    // OnIdle after it read the mouse into m_Mouse.
    void DragBeyondView();
    // The view into the back buffer (640 × 480), then onto the screen; the status bar shows
    // the cursor cell.
    void Draw() override;

    // The stage view's mouse, for the messages 512 (move) to 518 (right double-click); reads the
    // position and buttons from m_Mouse.
    void OnViewMouse(UINT msg);
    // Maps m_Mouse to the cursor cell: inside the view to the cell under it (when inside the
    // stage), outside clamped to the view's edge and the stage.
    void UpdateCursorCell();
    // The undo snapshot before a mouse edit: all layers in all-layer mode, else the current one.
    void BeginStroke();
    // Pattern record k into the stage cell index: into each layer (all-layer mode) or the
    // current one whose pattern has more than k records; others stay.
    void PutPatternCell(int index, int k);
    // The pen tools by PenTool, each given the mouse message.
    void OnPenTool(UINT msg);
    void OnLineTool(UINT msg);
    void OnRectTool(UINT msg);
    void OnFillTool(UINT msg);
    void OnParamEditTool(UINT msg);
    // The right-button selection that turns stage cells into the pen pattern.
    void OnSelectTool(UINT msg);
    // While selecting (cursor shape 5) only: the selected cells into the pen pattern; empty
    // them; turn the selected characters whose facing is not inherited.
    void CopySelection();
    void ClearSelection();
    void ToggleSelectedCharaFlag();
    // Opens the editor of the object at the cursor cell (connected by the entry editors).
    void EditPlacedObject();
    // The installed opener on the kind's slot; nothing while none is installed.
    void OpenEntryEditor(int kind);
    // True while the tools act on all three layers.
    static bool AllLayers();

    // Before every change of placed objects: a snapshot of the flagged layers (1 blocks,
    // 2 characters, 4 items) onto the undo history; nothing is left to redo.
    void SaveUndo(int layerFlags);
    // SaveUndo of one layer (kLayerBlock …).
    void SaveUndoLayer(int layer);
    void ClearUndoHistory();

    // Asks about a changed stage, then about a changed common palette, saving on Yes; false when
    // the user cancelled either question (or a save he asked for failed).
    bool ConfirmSave();
    // The stage half of ConfirmSave.
    bool ConfirmStageSave();
    // Mode 1 writes over the open stage's file when it has the current version's extension,
    // else (and in mode 0) asks for a file name. 1 when the stage is saved or needed no saving;
    // 0 when the user cancelled or the file could not be written (reported, nothing lost). A
    // stage of an older version saved by mode 1 under its own name with the current extension
    // gets the project's old-version policy for its old file.
    int SaveStage(int mode);
    // Offers to save a changed stage first, then asks for a stage file and loads it beside the
    // open stage, which it replaces only once the load succeeded. 1 when a stage was loaded; 0
    // when the user cancelled or the load failed (reported; the open stage stays as it was).
    int OpenStage();
    // The stage palette from a file (offering to save a changed stage first) or into one. 1 when
    // done; 0 when cancelled or failed (reported; the palettes stay as they were).
    int LoadStagePalette();
    int SaveStagePalette();
    // Warns when the open stage's path names no file any more (after a cancelled stage dialog).
    void CheckStageFileExists();
    // Starts the game on the open stage (mode 0) or from its beginning (mode 1), after saving
    // what the game reads. A second start while one runs is refused (silently within
    // kTestPlayQuietMs of the first).
    void StartTestPlay(int mode);
    // The saves before a stage test play; false (reported) when one was refused or failed.
    bool SaveForTestPlay();
    // The commands that replace the stage: after a new stage, an opened stage or a loaded
    // palette, the history for the stage, the frame's rebuild and the stage's modified flag.
    void AfterStageReplaced(int modified);
    void NewStage();
    void StageOptions();
    // Opens the stage settings sheet, the other windows hidden and disabled until it closes.
    void StageSettings();
    // Opens the system settings sheet, the other windows hidden and disabled until it closes.
    void SystemSettings();
    // The common palette to its file; a failure is reported and leaves the palette marked as changed.
    int SaveCommonPalette();

    // Called by the entry editors after they applied an edit of one entry.
    void OnBlockEdited();
    void OnCharaEdited();
    void OnItemEdited();
    // Called when the windows that hid and disabled the others close.
    void RefreshAfterStageSettings();
    void OnWorldMapClosed();
    void AfterAnimeSetChange();
    void RefreshAfterSettings();
    void RefreshAfterOptions();

    // The tool windows: created after the window and after every rebuild, shown by layer and by
    // their View flags (in g_EditConfig).
    void CreateToolWindows();
    void ShowBlockPalettes();
    void ShowCharaPalettes();
    void ShowItemPalettes();
    // Shows this window, and the current layer's tool windows (none without an open stage).
    void ShowLayerPalettes();
    // Hides this window and every tool window.
    void HideAll();
    void RedrawLayerPalettes();
    // The current layer's two palette windows show the current pen tool and right-click mode.
    void ShowToolButtons();
    // The part of a layer switch the window shows: checks, buttons, palettes.
    void ShowLayer();
    // The user minimised the window: the whole editor folds into the frame's taskbar button.
    void MinimizeAll();
    DLG_CLASS* ToolWindowAt(int tool) { return m_lpToolWindows[tool]; }

    void UpdateMenuState();
    void UpdateToolbarState();
    void UpdateLayerButtons();
    void UpdateLayerChecks();
    void UpdateViewChecks();
    void UpdateUndoButtons();
    void UpdateUndoMenu();
    void UpdateTitle();

    // The command carried out for a menu item, button or key; later windows connect theirs
    // through the command table (StageCommands.h).
    void CloseStage();
    void SaveAndTitle(int mode);
    void UndoStep(int commandId);
    void RedoStep();
    void ChooseLayer(int layer);
    // Asks, then empties the flagged layers after one undo step.
    void ClearLayers(int layerFlags, const char* question);
    // Toggles the View flag of the tools of one scope (kToolCommonBlocks, kToolStageBlocks or
    // kToolCharaGroup) and shows or hides the current layer's window of that scope.
    void ToggleView(int scope, WORD commandId);

    static cStageEditWindow* s_lpInstance;

    int m_nScrollX = 0;               // stage cell at the view's top left
    int m_nScrollY = 0;
    int m_bHiddenByMinimize = 0;      // the user minimised the editor from this window
    DLG_CLASS* m_lpToolWindows[kToolWindowCount] = {};
    // The entry editor sheet last opened per kind (block, character, item); owned until the
    // window manager deletes a closed sheet and empties its slot.
    cPropSheet* m_lpEntrySheets[3] = {};
    // The stage settings sheet while it is open; the window manager empties the slot.
    cPropSheet* m_lpStageSettingsSheet = nullptr;
    // The system settings sheet while it is open; the window manager empties the slot.
    cPropSheet* m_lpSystemSheet = nullptr;
    // The project options sheet while it is open; the window manager empties the slot.
    cPropSheet* m_lpPrjSheet = nullptr;
    // The fill's working data: the clicked cell's record, the visited map (one int per cell of
    // pitch × height, only during a fill) and the recursion depth.
    cEdBlock m_FillBlock;
    cEdChara m_FillChara;
    cEdItem m_FillItem;
    std::vector<int> m_vFillVisited;
    int m_nFillDepth = 0;

private:
    using HistoryStep = void (cStageEditState::*)(cCheckedVector<cEdBlock>&, cCheckedVector<cEdChara>&,
                                                  cCheckedVector<cEdItem>&);
    void StepHistory(HistoryStep step, const int32_t& count);
    void CreateBars();
    void SetScrollRanges();
    void ScrollToPlayer();
    void MeasureBars();
    void StorePlacement(HWND hwnd);
    void ShowPalettesOf(int layer);
    void OnKeyDown(WPARAM key);
    void OnSelectionKey(WPARAM key);
    void DrawLayers(cDib& surface);
    void DrawLimits(cDib& surface);
    void DrawCursor(cDib& surface);
    void DrawPatternCell(cDib& surface, int x, int y, int k);
    void DrawLinePreview(cDib& surface);
    void DrawRectPreview(cDib& surface);
    void FrameCell(cDib& surface, int cellX, int cellY, int width, int height);
    bool InStage(int x, int y) const;
    template <typename T>
    void FloodFill(cCheckedVector<T>& layer, const cCheckedVector<T>& pattern, T& clicked, int x, int y, int c, int r);
    template <typename T>
    void ForSelectedCells(T action);
    void OnWheel(int delta);
    void OnEntryEdited(int kind);
};

// A view's surface onto its picture control, and the cursor cell ("座標 (x,y)") into the status
// bar when there is one: the last step of the stage view's and the world map view's drawing.
void PresentView(CTRL_PICTURE_CLASS& picture, HWND status);
// Entry `index` (clamped to 0..255) of the project's colour table as a GDI colour.
COLORREF ProjectColour(int index);

// The current stage edit window; null before it is created and after its window is destroyed.
extern cStageEditWindow* g_pStageEditWindow;
