// cWorldMapEditState: what the world map editor remembers between messages and between two
// openings of its window: mode, selection, pick, event template and clipboard, and history.
#pragma once

#include "base/CheckedVector.h"
#include "records/WorldEvent.h"
#include "records/WorldMap.h"

#include <cstdint>

// Edit modes of the world map editor.
enum { kWorldModeChips = 0, kWorldModeEvents = 1 };

// The selection a mode had when the user left it.
struct WorldModeState {
    int32_t m_nPickState = 0;
    int32_t m_nSelect = 0;
    int32_t m_nListRow = 0;
    int32_t m_nBrushWidth = 1;
    int32_t m_nBrushHeight = 1;
};

// The open world map window's side of a mode change: its menu checks, toolbar buttons and the
// palette of the new mode.
class cWorldMapModeView {
public:
    virtual void OnModeChanged(int mode) = 0;

protected:
    ~cWorldMapModeView() = default;
};

// One instance, g_WorldMapEditState, used on the UI thread only. It is constructed before
// g_WorldMap, so construction must not look at the map.
class cWorldMapEditState {
public:
    cWorldMapEditState();
    cWorldMapEditState(const cWorldMapEditState&) = delete;
    cWorldMapEditState& operator=(const cWorldMapEditState&) = delete;

    // Map-chip mode with chip 0 chosen and no pick, clipboard or history; event mode starts
    // with the first entry of g_WorldMap's event palette as template, or with none when the
    // palette is empty. The chip mode's saved state and the clipboard event are kept.
    void Reset();
    // Reset with the given template (null: none) in place of g_WorldMap's first palette entry.
    void ResetWithTemplate(const cEdWorldEvent* firstTemplate);
    // Empties the undo and redo histories.
    void ClearHistory();

    // Switches to mode 0 (chips) or 1 (events), keeping the left mode's selection in its slot
    // and taking the new one's back; then the open window (m_lpModeView) follows. Other values
    // do nothing.
    void SetMode(int mode);
    void ToggleMode();
    void EndPick() { m_nPickState = 0; }
    void SaveModeState(int mode);
    void RestoreModeState(int mode);

    // Estimated bytes of one history entry: 4 a cell, and 76 + 16 a page for each placed event.
    static uint64_t SnapshotSize(const cCheckedVector<int32_t>& grid, const cCheckedVector<cEdWorldEvent>& events);
    // Appends copies of the grid and the events to a history pair, dropping its oldest entry
    // when it already holds kHistoryDepth. When the available memory does not exceed
    // SnapshotSize, both histories are emptied instead and 0 is given.
    int PushSnapshot(cCheckedList<cCheckedVector<int32_t>>& grids, cCheckedList<cCheckedVector<cEdWorldEvent>>& eventLists,
                     const cCheckedVector<int32_t>& grid, const cCheckedVector<cEdWorldEvent>& events);
    // One undo step of the map: its grid and events onto the undo history; nothing is left to
    // redo, even when memory was short. 1 when the step was recorded.
    int RecordUndo(const cEdWorldMap& map);
    // The newest undo (redo) entry replaces the grid and the events; what they held goes onto
    // the redo (undo) history. Nothing with an empty history.
    void Undo(cCheckedVector<int32_t>& grid, cCheckedVector<cEdWorldEvent>& events);
    void Redo(cCheckedVector<int32_t>& grid, cCheckedVector<cEdWorldEvent>& events);

    // The pen in map-chip mode: the brush painted with its top-left at (x, y); only cells inside
    // the map take a brush value, and only values that are chip kinds of the map.
    void PaintBrush(cEdWorldMap& map, int x, int y) const;
    // A pick from the pick start to (x, y): the rectangle's size (at most the brush's) becomes
    // the brush size and its cells inside the map the brush values; the rest keep theirs.
    void PickBrush(const cEdWorldMap& map, int x, int y);
    // A palette choice: the brush becomes the one value, 1 × 1.
    void SetSingleBrush(int value);

    static constexpr int kHistoryDepth = 3;
    static constexpr int kBrushRows = 150;
    static constexpr int kBrushColumns = 200;

    int32_t m_nMode = kWorldModeChips;
    int32_t m_nPickState = 0;                  // 1 while a right-button pick is dragged
    cEdWorldEvent m_TemplateEvent;             // what the pen places in event mode
    cEdWorldEvent* m_pClickedEvent = nullptr;  // placed event under the last right click; not owned
    int32_t m_bClipboardValid = 0;
    cEdWorldEvent m_ClipboardEvent;
    int32_t m_nSelect = 0;                     // chip kind or event palette row; -1 none
    int32_t m_nListRow = 0;                    // event palette list row
    int32_t m_nPickStartX = -1;                // cell where a pick began
    int32_t m_nPickStartY = -1;
    int32_t m_nBrushWidth = 1;                 // cells; 0 × 0 when event mode has no template
    int32_t m_nBrushHeight = 1;
    int32_t m_bDragging = 0;
    WorldModeState m_ModeState[2];             // per mode, kWorldModeChips and kWorldModeEvents
    // Undo and redo histories: chip grids and placed-event lists in step, the newest last.
    cCheckedList<cCheckedVector<int32_t>> m_lUndoGrids;
    cCheckedList<cCheckedVector<cEdWorldEvent>> m_lUndoEvents;
    cCheckedList<cCheckedVector<int32_t>> m_lRedoGrids;
    cCheckedList<cCheckedVector<cEdWorldEvent>> m_lRedoEvents;
    // Row r, column c is painted at the cursor cell plus (c, r).
    int32_t m_nBrush[kBrushRows][kBrushColumns] = {};
    cWorldMapModeView* m_lpModeView = nullptr;  // the open world map window; not owned

private:
    void StepHistory(cCheckedList<cCheckedVector<int32_t>>& fromGrids, cCheckedList<cCheckedVector<cEdWorldEvent>>& fromEvents,
                     cCheckedList<cCheckedVector<int32_t>>& toGrids, cCheckedList<cCheckedVector<cEdWorldEvent>>& toEvents,
                     cCheckedVector<int32_t>& grid, cCheckedVector<cEdWorldEvent>& events);
};
