// cWorldMapEditState: what the world map editor remembers between messages and between two
// openings of its window: mode, selection, pick, event template and clipboard, and history.
#include "editor/app/WorldMapEditState.h"

#include "editor/app/EditorGlobals.h"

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
    WorldModeState& events = m_ModeState[kWorldModeEvents];
    if (firstTemplate) {
        events.m_nSelect = events.m_nListRow = 0;
        events.m_nBrushWidth = events.m_nBrushHeight = 1;
        m_TemplateEvent = *firstTemplate;
    } else {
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
