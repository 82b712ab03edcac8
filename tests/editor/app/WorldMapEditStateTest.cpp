// The world map editing state: what a reset makes of event mode, with and without templates.
#include "editor/app/WorldMapEditState.h"

#include "editor/app/EditorGlobals.h"

#include <doctest/doctest.h>

namespace {

// Leaves selections, a pick, a clipboard and history behind, as a session in the window would.
void Dirty(cWorldMapEditState& state)
{
    state.m_nMode = kWorldModeEvents;
    state.m_nPickState = state.m_bDragging = state.m_bClipboardValid = 1;
    state.m_nSelect = state.m_nListRow = 4;
    state.m_nBrushWidth = state.m_nBrushHeight = 3;
    state.m_nPickStartX = state.m_nPickStartY = 7;
    state.m_ModeState[kWorldModeChips].m_nSelect = 6;
    state.m_ModeState[kWorldModeEvents].m_nSelect = 5;
    state.m_ClipboardEvent.m_strName = "clip";
    state.m_TemplateEvent.m_strName = "old template";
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
    CHECK(events.m_nSelect == -1);
    CHECK(events.m_nListRow == -1);
    CHECK(events.m_nBrushWidth == 0);
    CHECK(events.m_nBrushHeight == 0);
    CHECK(state.m_ModeState[kWorldModeChips].m_nBrushWidth == 1);
}

TEST_CASE("a reset takes the first event template of the world map, when there is one")
{
    cCheckedVector<cEdWorldEvent> savedPalette = g_WorldMap.m_vEventPalette;
    cWorldMapEditState state;

    SUBCASE("templates present")
    {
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
