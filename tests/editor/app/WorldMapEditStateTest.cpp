// The world map editing state: what a reset makes of event mode, with and without templates.
#include "editor/app/WorldMapEditState.h"

#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// Leaves selections, a pick, a clipboard and history behind, as a session in the window would.
void Dirty(cWorldMapEditState& state)
{
    // The values set here differ from those a reset must give, so a field that the reset forgets
    // shows up in CheckCommonReset. The chip selection of 6 and the clipboard name are the
    // exceptions: those two must come through unchanged.
    state.m_nMode = kWorldModeEvents;
    state.m_nPickState = state.m_bDragging = state.m_bClipboardValid = 1;
    state.m_nSelect = state.m_nListRow = 4;
    state.m_nBrushWidth = state.m_nBrushHeight = 3;
    state.m_nPickStartX = state.m_nPickStartY = 7;
    state.m_ModeState[kWorldModeChips].m_nSelect = 6;
    state.m_ModeState[kWorldModeEvents].m_nSelect = 5;
    state.m_ClipboardEvent.m_strName = "clip";
    state.m_TemplateEvent.m_strName = "old template";
    // A history step is a grid and an event list at the same place in two lists, so both lists of
    // a pair are filled together.
    state.m_lUndoGrids.emplace_back(4, 1);
    state.m_lUndoEvents.emplace_back(1);
    state.m_lRedoGrids.emplace_back(4, 2);
    state.m_lRedoEvents.emplace_back(2);
}

void CheckCommonReset(const cWorldMapEditState& state)
{
    CHECK(state.m_nMode == kWorldModeChips);
    CHECK(state.m_pClickedEvent == nullptr);
    CHECK(state.m_nPickState == 0);
    CHECK(state.m_bDragging == 0);
    // Only the flag falls. The copied event stays in its field, as the last check shows.
    CHECK(state.m_bClipboardValid == 0);
    CHECK(state.m_nSelect == 0);
    CHECK(state.m_nListRow == 0);
    CHECK(state.m_nBrushWidth == 1);
    CHECK(state.m_nBrushHeight == 1);
    CHECK(state.m_nPickStartX == -1);
    CHECK(state.m_nPickStartY == -1);
    CHECK(state.m_lUndoGrids.empty());
    CHECK(state.m_lUndoEvents.empty());
    CHECK(state.m_lRedoGrids.empty());
    CHECK(state.m_lRedoEvents.empty());
    // What the user chose in map-chip mode and what was copied last survive a reset.
    CHECK(state.m_ModeState[kWorldModeChips].m_nSelect == 6);
    CHECK(state.m_ClipboardEvent.m_strName == "clip");
}

} // namespace

TEST_CASE("a fresh state has no event template for event mode")
{
    cWorldMapEditState state;
    const WorldModeState& events = state.m_ModeState[kWorldModeEvents];
    // A selection of -1 with a brush of 0 by 0 stands for no template, so there is nothing to
    // place. Chip mode, by contrast, starts with a brush one cell wide.
    CHECK(events.m_nSelect == -1);
    CHECK(events.m_nListRow == -1);
    CHECK(events.m_nBrushWidth == 0);
    CHECK(events.m_nBrushHeight == 0);
    CHECK(state.m_ModeState[kWorldModeChips].m_nBrushWidth == 1);
}

TEST_CASE("a reset takes the first event template of the world map, when there is one")
{
    // g_WorldMap is shared with other tests, so its palette is put aside here and restored on the
    // last line. The subcases run one at a time, each with this save and restore around it.
    cCheckedVector<cEdWorldEvent> savedPalette = g_WorldMap.m_vEventPalette;
    cWorldMapEditState state;

    SUBCASE("templates present")
    {
        // Two templates with different names, so that the checks can tell the first from the last.
        g_WorldMap.m_vEventPalette.resize(2);
        g_WorldMap.m_vEventPalette[0].m_strName = "first";
        g_WorldMap.m_vEventPalette[1].m_strName = "second";
        Dirty(state);
        state.Reset();
        CheckCommonReset(state);
        const WorldModeState& events = state.m_ModeState[kWorldModeEvents];
        CHECK(events.m_nSelect == 0);
        CHECK(events.m_nListRow == 0);
        CHECK(events.m_nBrushWidth == 1);
        CHECK(events.m_nBrushHeight == 1);
        // The old template has to be replaced as well, not just the selection number set to 0.
        CHECK(state.m_TemplateEvent.m_strName == "first");
    }
    SUBCASE("no templates")
    {
        g_WorldMap.m_vEventPalette.clear();
        Dirty(state);
        state.Reset();
        CheckCommonReset(state);
        const WorldModeState& events = state.m_ModeState[kWorldModeEvents];
        CHECK(events.m_nSelect == -1);
        CHECK(events.m_nListRow == -1);
        CHECK(events.m_nBrushWidth == 0);
        CHECK(events.m_nBrushHeight == 0);
    }
    g_WorldMap.m_vEventPalette = savedPalette;
}

namespace {

// The cast comes before the shift, because shifting a plain int by 40 bits is undefined.
uint64_t PlentyOfMemory() { return uint64_t(1) << 40; }
uint64_t NoMemory() { return 0; }

// Installs an answer for the available memory for one test.
struct MemorySource {
    // The source is a static of cStageEditState, which the world map history also asks. It stays
    // in force for all states until the destructor sets it to null, so two of these objects must
    // not overlap.
    explicit MemorySource(cStageEditState::AvailMemoryFn source) { cStageEditState::SetAvailMemorySource(source); }
    ~MemorySource() { cStageEditState::SetAvailMemorySource(nullptr); }
};

// A 20 × 15 map with three events of two pages each; every edit changes a chip and a page.
cEdWorldMap SampleMap()
{
    cEdWorldMap map;
    map.SetDefaults();
    // The events stand on the diagonal, at (0, 0), (1, 1) and (2, 2). Their second pages differ,
    // so a snapshot that shares or drops pages is noticed.
    for (int i = 0; i < 3; ++i) {
        cEdWorldEvent event;
        event.m_strName = "event " + std::to_string(i);
        event.m_vPages.resize(2);
        event.m_vPages[1].m_nWorldNumber = i + 1;
        event.m_vPages[1].m_strStartStage = "data\\stg4\\s" + std::to_string(i);
        map.PlaceEvent(event, i, i);
    }
    return map;
}

void Edit(cWorldMapEditState& state, cEdWorldMap& map, int step)
{
    // The snapshot is taken before the change and so holds the state that an undo returns to. Step
    // 0 then sets cell 0 to 1 and the second page of event 0 to 100; step 3 comes round to event 0
    // again.
    state.RecordUndo(map);
    map.m_vGrid.At(step) = step + 1;
    map.m_vEvents.At(step % 3).m_vPages.At(1).m_nWorldNumber = 100 + step;
}

// Every field of the grid and of every page of every placed event.
void CheckSameMap(cEdWorldMap& a, cEdWorldMap& b)
{
    CHECK(a.m_vGrid == b.m_vGrid);
    // The sizes are required first, because the loop indexes both maps by the size of the first.
    REQUIRE(a.m_vEvents.size() == b.m_vEvents.size());
    for (size_t i = 0; i < a.m_vEvents.size(); ++i) {
        CAPTURE(i);
        CHECK(Equals(a.m_vEvents[i], b.m_vEvents[i]));
        REQUIRE(a.m_vEvents[i].m_vPages.size() == b.m_vEvents[i].m_vPages.size());
        for (size_t p = 0; p < a.m_vEvents[i].m_vPages.size(); ++p)
            CHECK(Equals(a.m_vEvents[i].m_vPages[p], b.m_vEvents[i].m_vPages[p]));
    }
}

} // namespace

TEST_CASE("the world map history keeps three whole copies and forgets the redo steps on a new edit")
{
    // With plenty of memory reported, only the limit of three steps can drop a snapshot.
    MemorySource memory(PlentyOfMemory);
    cWorldMapEditState state;
    cEdWorldMap map = SampleMap();

    SUBCASE("four edits leave exactly three undo steps")
    {
        for (int step = 0; step < 4; ++step)
            Edit(state, map, step);
        // The snapshot taken before step 0 is gone; those taken before steps 1, 2 and 3 remain.
        CHECK(state.m_lUndoGrids.size() == 3);
        CHECK(state.m_lUndoEvents.size() == 3);
        // The oldest step went: three undos reach the state after the first edit.
        for (int i = 0; i < 4; ++i)
            state.Undo(map.m_vGrid, map.m_vEvents);
        // Cell 0 keeps the 1 from step 0, while cell 1, written by step 1, is back to 0. The
        // fourth undo finds an empty history and does nothing, which is why redo also holds three
        // steps and not four.
        CHECK(map.m_vGrid.At(0) == 1);
        CHECK(map.m_vGrid.At(1) == 0);
        CHECK(state.m_lRedoGrids.size() == 3);
    }
    SUBCASE("undo then a new edit empties the redo history")
    {
        Edit(state, map, 0);
        Edit(state, map, 1);
        state.Undo(map.m_vGrid, map.m_vEvents);
        REQUIRE(state.m_lRedoGrids.size() == 1);
        // The undone edit can no longer be reached once the map has taken another course, so
        // recording has to clear both redo lists.
        Edit(state, map, 2);
        CHECK(state.m_lRedoGrids.empty());
        CHECK(state.m_lRedoEvents.empty());
    }
    SUBCASE("undo then redo restores the grid and every page of every event")
    {
        Edit(state, map, 0);
        cEdWorldMap before = map;
        Edit(state, map, 1);
        cEdWorldMap after = map;
        state.Undo(map.m_vGrid, map.m_vEvents);
        CheckSameMap(map, before);
        state.Redo(map.m_vGrid, map.m_vEvents);
        CheckSameMap(map, after);
        // The redo has put its own undo step back, so both edits can be undone again.
        CHECK(state.m_lUndoGrids.size() == 2);
        CHECK(state.m_lRedoGrids.empty());
    }
    SUBCASE("undo and redo of an empty history change nothing")
    {
        cEdWorldMap before = map;
        state.Undo(map.m_vGrid, map.m_vEvents);
        state.Redo(map.m_vGrid, map.m_vEvents);
        CheckSameMap(map, before);
    }
}

TEST_CASE("short memory empties both world map histories instead of recording")
{
    cWorldMapEditState state;
    cEdWorldMap map = SampleMap();
    {
        MemorySource memory(PlentyOfMemory);
        Edit(state, map, 0);
        Edit(state, map, 1);
        // Two edits and one undo leave a step in each history, so the checks below see both of
        // them being emptied. The inner block ends here so that its memory source is removed
        // before the next one is installed.
        state.Undo(map.m_vGrid, map.m_vEvents);
    }
    MemorySource memory(NoMemory);
    cEdWorldMap before = map;
    CHECK(state.RecordUndo(map) == 0);
    CHECK(state.m_lUndoGrids.empty());
    CHECK(state.m_lRedoGrids.empty());
    // An undo that cannot keep the redo step leaves the map alone.
    state.m_lUndoGrids.push_back(map.m_vGrid);
    // The step is put in by hand, since RecordUndo refuses to store one while memory is short.
    state.m_lUndoEvents.push_back(map.m_vEvents);
    // The map now differs from the stored step, so an undo that was carried out would overwrite
    // the 9.
    map.m_vGrid.At(5) = 9;
    state.Undo(map.m_vGrid, map.m_vEvents);
    CHECK(map.m_vGrid.At(5) == 9);
    CHECK(state.m_lUndoGrids.empty());
}

TEST_CASE("a history entry is estimated at 4 bytes a cell and 76 + 16 a page per event")
{
    cEdWorldMap map = SampleMap();
    // Three events of two pages each come to 3 * (76 + 32) = 324 bytes, on top of 4 bytes for each
    // cell the grid vector holds.
    CHECK(cWorldMapEditState::SnapshotSize(map.m_vGrid, map.m_vEvents) == 4 * map.m_vGrid.size() + 3 * (76 + 2 * 16));
}

TEST_CASE("each mode keeps its own selection and the brush survives the switches")
{
    cCheckedVector<cEdWorldEvent> savedPalette = g_WorldMap.m_vEventPalette;
    cWorldMapEditState state;
    SUBCASE("a 3 x 2 brush survives a switch to event mode and back")
    {
        g_WorldMap.m_vEventPalette.resize(1);
        state.Reset();
        state.m_nBrushWidth = 3;
        state.m_nBrushHeight = 2;
        // -1 is neither the value after a reset nor the one event mode uses, so getting it back
        // proves that it was stored for chip mode.
        state.m_nSelect = -1;
        // The first index is the row and the second the column, so this is the last cell of the 3
        // x 2 brush.
        state.m_nBrush[1][2] = 7;
        // The switch puts chip mode's selection and brush size away and brings in those of event
        // mode: template 0 and a single cell.
        state.SetMode(kWorldModeEvents);
        CHECK(state.m_nBrushWidth == 1);
        CHECK(state.m_nSelect == 0);
        state.ToggleMode();
        CHECK(state.m_nMode == kWorldModeChips);
        CHECK(state.m_nBrushWidth == 3);
        CHECK(state.m_nBrushHeight == 2);
        CHECK(state.m_nSelect == -1);
        CHECK(state.m_nBrush[1][2] == 7);
    }
    SUBCASE("an empty event palette gives event mode no template")
    {
        g_WorldMap.m_vEventPalette.clear();
        state.Reset();
        state.SetMode(kWorldModeEvents);
        CHECK(state.m_nSelect == -1);
        CHECK(state.m_nListRow == -1);
        CHECK(state.m_nBrushWidth == 0);
        CHECK(state.m_nBrushHeight == 0);
    }
    SUBCASE("modes other than 0 and 1 do nothing")
    {
        state.SetMode(2);
        state.SetMode(-1);
        // Both calls leave the mode as it was. A number outside the range must not reach
        // m_ModeState, which is indexed by mode.
        CHECK(state.m_nMode == kWorldModeChips);
    }
    g_WorldMap.m_vEventPalette = savedPalette;
}

TEST_CASE("the pick and the pen stay inside the map and inside the brush")
{
    cWorldMapEditState state;
    cEdWorldMap map;
    map.SetDefaults();
    REQUIRE(map.SetSize(30, 20));
    // A cell's row is shifted by m_nShift, not multiplied by the width, so rows are longer in
    // memory than the 30 columns of the map. With (x + y) % 10 as its value, the expected content
    // of a cell can be worked out from its position.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            map.m_vGrid.At((y << map.m_nShift) + x) = (x + y) % 10;

    SUBCASE("a pick from (5, 3) to (2, 4) gives a 4 x 2 brush from (2, 3)")
    {
        // The pick runs from right to left, so the corners have to be sorted: columns 2 to 5 give
        // a width of 4, rows 3 to 4 a height of 2.
        state.m_nPickStartX = 5;
        state.m_nPickStartY = 3;
        state.PickBrush(map, 2, 4);
        CHECK(state.m_nBrushWidth == 4);
        CHECK(state.m_nBrushHeight == 2);
        CHECK(state.m_nBrush[0][0] == 5);  // (2, 3)
        CHECK(state.m_nBrush[1][3] == 9);  // (5, 4)
    }
    SUBCASE("a pick reaching beyond the map keeps the brush values outside it")
    {
        // Column 30 is the first outside the map and lands in the third brush cell, which must
        // keep this 8. Columns 28 and 29 are read as usual, the first giving 47 % 10 = 7.
        state.m_nBrush[0][2] = 8;
        state.m_nPickStartX = 28;
        state.m_nPickStartY = 19;
        state.PickBrush(map, 30, 19);
        CHECK(state.m_nBrushWidth == 3);
        CHECK(state.m_nBrush[0][0] == (28 + 19) % 10);
        CHECK(state.m_nBrush[0][2] == 8);
    }
    SUBCASE("a pick wider than the brush is clamped to it")
    {
        // The pick is 4096 cells wide, and without the clamp it would write past the end of a
        // brush row.
        REQUIRE(map.SetSize(4096, 2));
        state.m_nPickStartX = 0;
        state.m_nPickStartY = 0;
        state.PickBrush(map, 4095, 1);
        CHECK(state.m_nBrushWidth == cWorldMapEditState::kBrushColumns);
        CHECK(state.m_nBrushHeight == 2);
    }
    SUBCASE("painting a 3 x 3 brush at the last column paints one column")
    {
        for (auto& row : state.m_nBrush)
            for (int32_t& value : row)
                value = 3;
        state.m_nBrushWidth = state.m_nBrushHeight = 3;
        // A copy of the whole grid, spare columns included, so that a write outside the map is
        // counted too.
        cCheckedVector<int32_t> before = map.m_vGrid;
        // The brush would cover columns 29 to 31 and rows 18 to 20, but the map ends at column 29
        // and row 19. Two cells remain.
        state.PaintBrush(map, 29, 18);
        int changed = 0;
        for (size_t i = 0; i < before.size(); ++i)
            changed += map.m_vGrid[i] != before[i];
        CHECK(map.m_vGrid.At((18 << map.m_nShift) + 29) == 3);
        CHECK(map.m_vGrid.At((19 << map.m_nShift) + 29) == 3);
        CHECK(changed <= 2);
        CHECK(map.m_vGrid.At((19 << map.m_nShift) + 30) == 0);  // the pitch's spare column
    }
    SUBCASE("brush values that are no chip kind leave the cell")
    {
        // The number of chips is the first value past the last valid index. The cell therefore
        // keeps its (1 + 1) % 10 = 2.
        state.SetSingleBrush(int(map.m_vChips.size()));
        state.PaintBrush(map, 1, 1);
        CHECK(map.m_vGrid.At((1 << map.m_nShift) + 1) == 2);
    }
}
