// cWorldMapWindow: the world map editor's window: the map view with its scroll bars, menu,
// toolbar and status bar, the palette of the current mode, undo and redo, saving, the clear
// and settings commands, the mouse tools, the event popup and the drawing of the map.
#pragma once

#include "common/Dlg.h"
#include "editor/app/WorldMapEditState.h"
#include "records/WorldEvent.h"

class cMapChipPaletteWindow;
class cEventPaletteWindow;
class cWorldMapSettingsDlg;
class cStageEditWindow;

// Resources of the window.
enum {
    kWorldMapDialogId = 152,
    kWorldMapMenuId = 155,
    kWorldMapPopupId = 163,
    kWorldMapToolbarId = 132,
    kWorldMapViewId = 1006,
};

// Made by the stage edit window's command 40064, which deletes the previous object before it
// makes the next; while it is open every other editor window is hidden and disabled. UI thread
// only. It edits g_WorldMap in place with g_WorldMapEditState.
class cWorldMapWindow : public DLG_CLASS, public cWorldMapModeView {
public:
    cWorldMapWindow(cStageEditWindow& owner, cWndManager* manager);
    // Deletes the palettes and any dialog still held, then the window.
    ~cWorldMapWindow() override;

    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A pick dragged beyond the view, and the event popup after a right click in event mode.
    void OnIdle() override;
    void Draw() override;
    void OnModeChanged(int mode) override;

    void ShowAll();
    void HideAll();
    void EnableAll(int enable);
    void OpenChipPalette();
    void OpenEventPalette();
    void UpdatePaletteMenu();
    void UpdatePaletteButtons();
    void UpdateUndoButtons();
    void UpdateUndoMenu();
    // One undo step before an undoable change; the buttons follow.
    void PushUndo();
    // The palette of the mode shows the map's data again.
    void RefreshPalette();
    // Writes g_WorldMap to its file; a failure is reported. 1 when written.
    int Save();
    // Asks whether to save a modified map: 0 when the user cancelled (or a save he asked for
    // failed), else 1.
    int ConfirmSave();
    // The settings dialog, and after OK the map's validation and an empty history.
    void RunSettings();
    // Asks, then empties the chips or the placed events after one undo step.
    void ClearChips();
    void ClearEvents();

    // The view's mouse (messages 512 to 517): cursor cell, modified flag, pen, pick, focus.
    void OnMouse(UINT msg);
    // The mouse in view dots to the cursor cell; outside the view clamped to its edge.
    void UpdateCursorCell();
    void PenTool(UINT msg);
    void PickTool(UINT msg);
    // The event dialog on the event, modally, at the anchor when one is given (the palette's
    // list); 1 on OK.
    int EditEvent(cEdWorldEvent& event, CTRL_CLASS* anchor = nullptr);
    // The event popup's commands, on the click cell kept below the cursor record.
    void OnPopupCommand(WORD id);
    // What a right click in event mode does before the popup shows: the event under the click,
    // the items' states, and the click cell kept below a copy of the cursor record.
    void PreparePopup();

    static cWorldMapWindow* s_lpInstance;

    cStageEditWindow* m_lpStageWindow = nullptr;
    cMapChipPaletteWindow* m_lpChipPalette = nullptr;
    cEventPaletteWindow* m_lpEventPalette = nullptr;
    cWorldMapSettingsDlg* m_lpSettingsDlg = nullptr;
    DLG_CLASS* m_lpEventDlg = nullptr;
    int m_nScrollX = 0;  // map cell at the view's top left
    int m_nScrollY = 0;
    cEdWorldEvent m_WorkEvent;  // a new event before it is placed
    int m_bHiddenByMinimize = 0;
    HMENU m_hPopupMenu = nullptr;

private:
    void CreateBars();
    void SetScrollRanges();
    void StorePlacement(HWND hwnd);
    void CloseWindow();
    void StepHistory(bool redo);
    void PlaceEventAt(int x, int y);
    void OpenPopup();
    void EnablePopupItem(WORD id, bool enable);
    void DrawBackground(cDib& surface);
    void DrawChips(cDib& surface);
    void DrawEvents(cDib& surface);
    void DrawCursor(cDib& surface);
};

// The world map window while it exists; null before the first opening.
extern cWorldMapWindow* g_lpWorldMapWindow;

// Connects menu command 40064 of the stage edit window.
void InstallWorldMapWindow();
