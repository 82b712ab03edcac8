// cStageEditState: the editing state of the open stage that outlives the stage edit window:
// its file, what changed, the layer and tool choices, the pen patterns and the undo history.
#include "editor/app/StageEditState.h"

#include "common/MessageBoxes.h"
#include "editor/app/EditorGlobals.h"
#include "records/EdStage.h"

namespace {

cStageEditState::AvailMemoryFn s_availMemory = GetAvailMemory;

// Empties a pattern and puts exactly one default record into it.
template <typename T>
void ResetPattern(cCheckedVector<T>& pattern)
{
    ResizeLayer(pattern, 1);
}

// Gives the ring depth entries, each a grid of cells default records.
template <typename T>
void FillRing(cCheckedVector<cCheckedVector<T>>& ring, int depth, size_t cells)
{
    ring.resize(depth);
    for (cCheckedVector<T>& entry : ring)
        ResizeLayer(entry, cells);
}

} // namespace

void cStageEditState::SetAvailMemorySource(AvailMemoryFn source)
{
    s_availMemory = source ? source : GetAvailMemory;
}

cStageEditState::cStageEditState()
{
    Reset();
}

void cStageEditState::Reset()
{
    m_strStagePath.clear();
    g_bStageOpen = 0;
    g_bStageModified = 0;
    g_bCommonPaletteModified = 0;
    g_bWorldMapModified = 0;
    m_nLayer = kLayerBlock;
    m_nReturnLayer = kLayerBlock;
    m_nPenTool = 0;
    m_nCursorShape = 0;
    m_nRightClickMode = 0;
    ResetPattern(m_vBlockPattern);
    ResetPattern(m_vCharaPattern);
    ResetPattern(m_vItemPattern);
    m_pEditBlock = nullptr;
    m_pEditChara = nullptr;
    m_pEditItem = nullptr;
    m_nEditContext[0] = m_nEditContext[1] = m_nEditContext[2] = 0;
    m_spCopyBlock.reset();
    m_spCopyChara.reset();
    m_spCopyItem.reset();
    m_nPickState[0] = m_nPickState[1] = 0;
    m_nPatternOrigin = 0;
    m_nPatternFirst = 0;
    m_nSelectX = -1;
    m_nSelectY = -1;
    m_nPatternWidth = 1;
    m_nPatternHeight = 1;
    m_bDragging = 0;
}

void cStageEditState::ClearHistory()
{
    ClearLayer(m_vUndoBlocks);
    ClearLayer(m_vUndoCharas);
    ClearLayer(m_vUndoItems);
    ClearLayer(m_vRedoBlocks);
    ClearLayer(m_vRedoCharas);
    ClearLayer(m_vRedoItems);
    ClearLayer(m_vUndoFlags);
    ClearLayer(m_vRedoFlags);
    m_nUndoCount = 0;
    m_nRedoCount = 0;
}

uint32_t cStageEditState::SnapshotSize(int width, int height)
{
    if (height <= 0)
        return 0;
    int32_t pitch = 0, shift = 0;
    CalcPitch(width, pitch, shift);
    const uint64_t bytes = uint64_t(pitch) * uint64_t(height) * kSnapshotCellBytes;
    return bytes > UINT32_MAX ? UINT32_MAX : uint32_t(bytes);
}

void cStageEditState::InitUndo(int undoCount, int pitch, int height)
{
    ClearHistory();
    if (undoCount <= 0)
        return;
    // In 64 bits: nine steps of a large stage need more than 32 bits can count.
    const uint64_t snapshot = SnapshotSize(pitch, height);
    const uint64_t avail = s_availMemory();
    if (avail < snapshot * (2 * uint64_t(undoCount) + 1)) {
        undoCount = avail < snapshot ? 0 : int((avail - snapshot) / (2 * snapshot));
        g_Stage.m_nUndoCount = undoCount;
        DebugErrorBoxF("元に戻せる回数を %d回 に強制変更！", undoCount);
        if (undoCount <= 0)
            return;
    }
    const size_t cells = pitch > 0 && height > 0 ? size_t(pitch) * size_t(height) : 0;
    FillRing(m_vUndoBlocks, undoCount, cells);
    FillRing(m_vUndoCharas, undoCount, cells);
    FillRing(m_vUndoItems, undoCount, cells);
    FillRing(m_vRedoBlocks, undoCount, cells);
    FillRing(m_vRedoCharas, undoCount, cells);
    FillRing(m_vRedoItems, undoCount, cells);
    m_vUndoFlags.assign(undoCount, 0);
    m_vRedoFlags.assign(undoCount, 0);
}
