// cWorldMapEditState: what the world map editor remembers between messages and between two
// openings of its window: mode, selection, pick, event template and clipboard, and history.
#pragma once

#include "base/CheckedVector.h"
#include "records/WorldEvent.h"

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
};
