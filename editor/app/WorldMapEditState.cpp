// cWorldMapEditState: what the world map editor remembers between messages and between two
// openings of its window: mode, selection, pick, event template and clipboard, and history.
#include "editor/app/WorldMapEditState.h"

#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"

#include <algorithm>
#include <cstdlib>

// Holds the editor's selection, brush and undo state, and applies the brush to the map grid. The
// live selection fields serve the current mode only; SetMode swaps them with a slot per mode, so
// each mode finds its own selection again. An edit that should be undoable needs RecordUndo before
// it changes the map, because the history stores whole copies of the earlier grid and events. Undo
// and Redo move such copies between two pairs of lists, and the two lists of a pair must always
// grow and shrink together.
cWorldMapEditState::cWorldMapEditState()
{
    ResetWithTemplate(nullptr);
}

void cWorldMapEditState::Reset()
{
    const cCheckedVector<cEdWorldEvent>& palette = g_WorldMap.m_vEventPalette;
    ResetWithTemplate(palette.empty() ? nullptr : &palette.front());
}

void cWorldMapEditState::ResetWithTemplate(const cEdWorldEvent* firstTemplate)
{
    m_pClickedEvent = nullptr;
    m_nMode = kWorldModeChips;
    m_nPickState = 0;
    m_nSelect = 0;
    m_nListRow = 0;
    m_nBrushWidth = 1;
    m_nBrushHeight = 1;
    m_nPickStartX = -1;
    m_nPickStartY = -1;
    m_bDragging = 0;
    m_bClipboardValid = 0;
    // The live fields now belong to chip mode, so the event selection is written to its slot and
    // becomes live at the next switch to event mode.
    WorldModeState& events = m_ModeState[kWorldModeEvents];
    if (firstTemplate) {
        events.m_nSelect = events.m_nListRow = 0;
        events.m_nBrushWidth = events.m_nBrushHeight = 1;
        m_TemplateEvent = *firstTemplate;
    } else {
        // Row -1 and a 0 × 0 brush mark that there is no template. m_TemplateEvent itself keeps
        // its old content, so it must not be taken as a sign that one is chosen.
        events.m_nSelect = events.m_nListRow = -1;
        events.m_nBrushWidth = events.m_nBrushHeight = 0;
    }
    ClearHistory();
}

void cWorldMapEditState::ClearHistory()
{
    m_lUndoGrids.clear();
    m_lUndoEvents.clear();
    m_lRedoGrids.clear();
    m_lRedoEvents.clear();
}

void cWorldMapEditState::SetMode(int mode)
{
    if (mode != kWorldModeChips && mode != kWorldModeEvents)
        return;
    // The live fields must be saved under the old mode before the new slot overwrites them.
    // Choosing the current mode again skips the swap but still notifies the view.
    if (mode != m_nMode) {
        SaveModeState(m_nMode);
        RestoreModeState(mode);
    }
    m_nMode = mode;
    if (m_lpModeView)
        m_lpModeView->OnModeChanged(mode);
}

void cWorldMapEditState::ToggleMode() { SetMode(m_nMode == kWorldModeChips ? kWorldModeEvents : kWorldModeChips); }

// Only the brush size goes into the slot. The cells in m_nBrush are one array shared by both
// modes.
void cWorldMapEditState::SaveModeState(int mode)
{
    WorldModeState& slot = m_ModeState[mode == kWorldModeEvents ? kWorldModeEvents : kWorldModeChips];
    slot.m_nPickState = m_nPickState;
    slot.m_nSelect = m_nSelect;
    slot.m_nListRow = m_nListRow;
    slot.m_nBrushWidth = m_nBrushWidth;
    slot.m_nBrushHeight = m_nBrushHeight;
}

void cWorldMapEditState::RestoreModeState(int mode)
{
    const WorldModeState& slot = m_ModeState[mode == kWorldModeEvents ? kWorldModeEvents : kWorldModeChips];
    m_nPickState = slot.m_nPickState;
    m_nSelect = slot.m_nSelect;
    m_nListRow = slot.m_nListRow;
    m_nBrushWidth = slot.m_nBrushWidth;
    m_nBrushHeight = slot.m_nBrushHeight;
}

// A grid of 10000 cells with three events of two pages each gives 40000 + 3 × (76 + 32) = 40324.
uint64_t cWorldMapEditState::SnapshotSize(const cCheckedVector<int32_t>& grid, const cCheckedVector<cEdWorldEvent>& events)
{
    uint64_t bytes = 4 * uint64_t(grid.size());
    for (const cEdWorldEvent& event : events)
        bytes += 76 + 16 * uint64_t(event.m_vPages.size());
    return bytes;
}

int cWorldMapEditState::PushSnapshot(cCheckedList<cCheckedVector<int32_t>>& grids,
                                     cCheckedList<cCheckedVector<cEdWorldEvent>>& eventLists,
                                     const cCheckedVector<int32_t>& grid, const cCheckedVector<cEdWorldEvent>& events)
{
    // ClearHistory empties all four lists, including the two passed in, so after a 0 the caller
    // must not expect any entry to be left in them.
    if (cStageEditState::AvailMemory() <= SnapshotSize(grid, events)) {
        ClearHistory();
        return 0;
    }
    // With a depth of 3, the fourth push drops the first entry. Both lists lose their front
    // together, which keeps a grid paired with its events.
    if (grids.size() >= size_t(kHistoryDepth)) {
        grids.pop_front();
        eventLists.pop_front();
    }
    grids.push_back(grid);
    eventLists.push_back(events);
    return 1;
}

int cWorldMapEditState::RecordUndo(const cEdWorldMap& map)
{
    const int recorded = PushSnapshot(m_lUndoGrids, m_lUndoEvents, map.m_vGrid, map.m_vEvents);
    // Cleared after the push whatever its result: the redo entries follow from a state that the
    // coming edit replaces.
    m_lRedoGrids.clear();
    m_lRedoEvents.clear();
    return recorded;
}

void cWorldMapEditState::StepHistory(cCheckedList<cCheckedVector<int32_t>>& fromGrids,
                                     cCheckedList<cCheckedVector<cEdWorldEvent>>& fromEvents,
                                     cCheckedList<cCheckedVector<int32_t>>& toGrids,
                                     cCheckedList<cCheckedVector<cEdWorldEvent>>& toEvents,
                                     cCheckedVector<int32_t>& grid, cCheckedVector<cEdWorldEvent>& events)
{
    if (fromGrids.empty() || fromEvents.empty())
        return;
    // The present state is saved before it is overwritten. If that fails, the source lists have
    // just been emptied too, so returning here keeps back() off an empty list and leaves the map
    // unchanged.
    if (!PushSnapshot(toGrids, toEvents, grid, events))
        return;
    grid = fromGrids.back();
    fromGrids.pop_back();
    events = fromEvents.back();
    fromEvents.pop_back();
}

void cWorldMapEditState::Undo(cCheckedVector<int32_t>& grid, cCheckedVector<cEdWorldEvent>& events)
{
    StepHistory(m_lUndoGrids, m_lUndoEvents, m_lRedoGrids, m_lRedoEvents, grid, events);
}

void cWorldMapEditState::Redo(cCheckedVector<int32_t>& grid, cCheckedVector<cEdWorldEvent>& events)
{
    // The same step as Undo with the two pairs exchanged.
    StepHistory(m_lRedoGrids, m_lRedoEvents, m_lUndoGrids, m_lUndoEvents, grid, events);
}

void cWorldMapEditState::PaintBrush(cEdWorldMap& map, int x, int y) const
{
    const int rows = std::min(m_nBrushHeight, int(kBrushRows));
    const int columns = std::min(m_nBrushWidth, int(kBrushColumns));
    // A map without chips gives 0 kinds, and then nothing is painted.
    const uint32_t kinds = uint32_t(map.m_vChips.size());
    for (int r = 0; r < rows && y + r < map.m_nHeight; ++r) {
        // Rows above the map are skipped rather than ending the loop, since later rows may lie
        // inside. With y = -1, brush row 1 lands on map row 0.
        if (y + r < 0)
            continue;
        for (int c = 0; c < columns && x + c < map.m_nWidth; ++c) {
            // The unsigned cast turns a negative brush value into a very large one, so this single
            // comparison rejects both ends of the range.
            if (x + c < 0 || uint32_t(m_nBrush[r][c]) >= kinds)
                continue;
            // A grid row takes 2 to the power m_nShift cells, not m_nWidth. With a shift of 5,
            // cell (3, 2) is at 2 × 32 + 3 = 67.
            map.m_vGrid.At(((y + r) << map.m_nShift) + x + c) = m_nBrush[r][c];
        }
    }
}

void cWorldMapEditState::PickBrush(const cEdWorldMap& map, int x, int y)
{
    // The drag may go in any direction. From (5, 3) to (2, 4) the corner is (2, 3) and the brush 4
    // × 2.
    const int x0 = std::min(m_nPickStartX, x);
    const int y0 = std::min(m_nPickStartY, y);
    // The limit counts from the left edge, not from the start cell: a drag from column 300 to 50
    // spans 251 columns and keeps columns 50 to 249.
    m_nBrushWidth = std::min(std::abs(x - m_nPickStartX) + 1, int(kBrushColumns));
    m_nBrushHeight = std::min(std::abs(y - m_nPickStartY) + 1, int(kBrushRows));
    for (int r = 0; r < m_nBrushHeight && y0 + r < map.m_nHeight; ++r) {
        if (y0 + r < 0)
            continue;
        for (int c = 0; c < m_nBrushWidth && x0 + c < map.m_nWidth; ++c)
            if (x0 + c >= 0)
                m_nBrush[r][c] = map.m_vGrid.At(((y0 + r) << map.m_nShift) + x0 + c);
    }
}

void cWorldMapEditState::SetSingleBrush(int value)
{
    m_nSelect = value;
    m_nBrush[0][0] = value;
    // Only the first cell was written. The 1 × 1 size keeps PaintBrush from using older values in
    // the rest of the array.
    m_nBrushWidth = m_nBrushHeight = 1;
}
