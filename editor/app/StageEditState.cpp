// cStageEditState: the editing state of the open stage that outlives the stage edit window:
// its file, what changed, the layer and tool choices, the pen patterns and the undo history.
#include "editor/app/StageEditState.h"

#include "common/MessageBoxes.h"
#include "editor/app/EditorFlags.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditWindow.h"
#include "records/EdStage.h"
#include "records/RecordMemory.h"

#include <algorithm>

namespace {

cStageEditState::AvailMemoryFn s_availMemory = GetAvailMemory;

// Empties a pattern and puts exactly one default record into it.
template <typename T>
void ResetPatternRecords(cCheckedVector<T>& pattern)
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

// The cursor shape of each pen tool; the parameter edit shows the fill's.
constexpr int32_t kToolCursorShapes[] = {0, 1, 2, 3, 3};

bool IsLayer(int layer) { return layer >= kLayerBlock && layer <= kLayerItem; }

// Copies the stage's cells of one layer: an occupied cell as a whole record, of an empty one only
// its graphic number (which is all that makes it empty). Columns beyond the stage's width
// are left alone.
template <typename T>
void CopyLayer(cCheckedVector<T>& source, cCheckedVector<T>& target)
{
    for (int y = 0; y < g_Stage.m_nHeight; ++y) {
        for (int x = 0; x < g_Stage.m_nWidth; ++x) {
            const int index = g_Stage.CellIndex(x, y);
            T& from = source.At(index);
            if (from.m_sGraphic != 0)
                target.At(index) = from;
            else
                target.At(index).m_sGraphic = 0;
        }
    }
}

template <typename T>
void ApplyInheritToLayer(cCheckedVector<T>& grid)
{
    for (int y = 0; y < g_Stage.m_nHeight; ++y) {
        for (int x = 0; x < g_Stage.m_nWidth; ++x) {
            T& cell = grid.At(g_Stage.CellIndex(x, y));
            if (cell.m_sGraphic != 0)
                cell.ApplyInherit();
        }
    }
}

// One side of the history: three rings, their flags and their count.
struct HistorySide {
    cCheckedVector<cCheckedVector<cEdBlock>>& blocks;
    cCheckedVector<cCheckedVector<cEdChara>>& charas;
    cCheckedVector<cCheckedVector<cEdItem>>& items;
    cCheckedVector<int32_t>& flags;
    int32_t& count;
};

// The steps a side can hold: the stage's setting, never more than the rings were built for.
int DepthOf(const HistorySide& side)
{
    return std::min<int>(g_Stage.m_nUndoCount, int(side.flags.size()));
}

// Makes entry 0 free for a new step without copying a grid: the first `used` entries move one
// place back and the last of them (a free entry, or the oldest step of a full ring, which is lost)
// comes to the front.
void MakeRoomAtFront(HistorySide& side, int used)
{
    const auto rotate = [used](auto& ring) {
        std::rotate(ring.begin(), ring.begin() + (used - 1), ring.begin() + used);
    };
    rotate(side.blocks);
    rotate(side.charas);
    rotate(side.items);
    rotate(side.flags);
}

// Drops entry 0: the other steps move one place forward, and its grids go behind them as free
// entries for later steps.
void DropFront(HistorySide& side)
{
    const int used = side.count;
    const auto rotate = [used](auto& ring) { std::rotate(ring.begin(), ring.begin() + 1, ring.begin() + used); };
    rotate(side.blocks);
    rotate(side.charas);
    rotate(side.items);
    rotate(side.flags);
    --side.count;
}

// The grids a step of history is taken back into: the stage's.
struct HistoryGrids {
    cCheckedVector<cEdBlock>& blocks;
    cCheckedVector<cEdChara>& charas;
    cCheckedVector<cEdItem>& items;
};

// Whether entry 0 of a side holds grids of as many cells as the stage's in every flagged layer, so
// that they can trade places without changing the stage's size.
bool HoldsGridsOfStageSize(const HistorySide& side, int layers, const HistoryGrids& grids)
{
    return (!(layers & kUndoBlocks) || side.blocks.At(0).size() == grids.blocks.size()) &&
           (!(layers & kUndoCharas) || side.charas.At(0).size() == grids.charas.size()) &&
           (!(layers & kUndoItems) || side.items.At(0).size() == grids.items.size());
}

// A ring entry and a stage grid trade places. A pointer of the entry editors into the stage's grid
// follows its cell into the grid that now holds the stage.
template <typename T>
void TradeWithStage(cCheckedVector<T>& entry, cCheckedVector<T>& grid, T*& edited)
{
    const T* before = grid.data();
    const std::size_t cells = grid.size();
    entry.swap(grid);
    if (edited && edited >= before && edited < before + cells)
        edited = grid.data() + (edited - before);
}

void TradeFrontWithStage(cStageEditState& state, HistorySide& side, int layers, HistoryGrids& grids)
{
    if (layers & kUndoBlocks)
        TradeWithStage(side.blocks.At(0), grids.blocks, state.m_pEditBlock);
    if (layers & kUndoCharas)
        TradeWithStage(side.charas.At(0), grids.charas, state.m_pEditChara);
    if (layers & kUndoItems)
        TradeWithStage(side.items.At(0), grids.items, state.m_pEditItem);
}

// Entry 0 of one side and of the other trade the flagged layers.
void TradeFronts(HistorySide& one, HistorySide& other, int layers)
{
    if (layers & kUndoBlocks)
        one.blocks.At(0).swap(other.blocks.At(0));
    if (layers & kUndoCharas)
        one.charas.At(0).swap(other.charas.At(0));
    if (layers & kUndoItems)
        one.items.At(0).swap(other.items.At(0));
}

void CopyFrontToStage(HistorySide& side, int layers, HistoryGrids& grids)
{
    if (layers & kUndoBlocks)
        CopyLayer(side.blocks.At(0), grids.blocks);
    if (layers & kUndoCharas)
        CopyLayer(side.charas.At(0), grids.charas);
    if (layers & kUndoItems)
        CopyLayer(side.items.At(0), grids.items);
}

void ApplyInheritToLayers(int layers, HistoryGrids& grids)
{
    if (layers & kUndoBlocks)
        ApplyInheritToLayer(grids.blocks);
    if (layers & kUndoCharas)
        ApplyInheritToLayer(grids.charas);
    if (layers & kUndoItems)
        ApplyInheritToLayer(grids.items);
}

} // namespace

void cStageEditState::SetAvailMemorySource(AvailMemoryFn source)
{
    s_availMemory = source ? source : GetAvailMemory;
}

uint64_t cStageEditState::AvailMemory() { return s_availMemory(); }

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
    ResetPatternRecords(m_vBlockPattern);
    ResetPatternRecords(m_vCharaPattern);
    ResetPatternRecords(m_vItemPattern);
    m_pEditBlock = nullptr;
    m_pEditChara = nullptr;
    m_pEditItem = nullptr;
    m_nEditContext[0] = m_nEditContext[1] = m_nEditContext[2] = 0;
    m_spCopyBlock.reset();
    m_spCopyChara.reset();
    m_spCopyItem.reset();
    m_nPickState[0] = m_nPickState[1] = 0;
    m_nClipScope = m_nClipIndex = 0;
    m_nPatternOrigin = 0;
    m_nPatternFirst = 0;
    m_nSelectX = -1;
    m_nSelectY = -1;
    m_nPatternWidth = 1;
    m_nPatternHeight = 1;
    m_bDragging = 0;
    m_nLineStartX = m_nLineStartY = 0;
    m_nRectStartX = m_nRectStartY = 0;
    m_nRectWidth = m_nRectHeight = 1;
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

uint64_t cStageEditState::SnapshotBytes(const cEdStage& stage, int pitch, int height)
{
    const uint64_t cells = pitch > 0 && height > 0 ? uint64_t(pitch) * uint64_t(height) : 0;
    return LayerHeldBytes(stage.m_vBlockLayer, cells) + LayerHeldBytes(stage.m_vCharaLayer, cells) +
           LayerHeldBytes(stage.m_vItemLayer, cells);
}

void cStageEditState::InitUndo(int undoCount, int pitch, int height)
{
    ClearHistory();
    if (undoCount <= 0)
        return;
    // In 64 bits: nine steps of a large stage need more than 32 bits can count.
    const uint64_t snapshot = SnapshotBytes(g_Stage, pitch, height);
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

void cStageEditState::SetLayer(int layer)
{
    m_nReturnLayer = layer;
    ApplyLayer(layer);
}

void cStageEditState::SetLayerKeepReturn(int layer)
{
    m_nReturnLayer = m_nLayer;
    ApplyLayer(layer);
}

void cStageEditState::NextLayer()
{
    SetLayer(m_nLayer >= kLayerItem ? kLayerBlock : m_nLayer + 1);
}

void cStageEditState::ApplyLayer(int layer)
{
    if (!IsLayer(layer)) {
        ResetPattern();
        return;
    }
    if (layer != m_nLayer && IsLayer(m_nLayer)) {
        m_SavedPattern[m_nLayer] = {m_nPatternFirst, m_nPatternWidth, m_nPatternHeight};
        m_nPatternFirst = m_SavedPattern[layer].m_nFirst;
        m_nPatternWidth = m_SavedPattern[layer].m_nWidth;
        m_nPatternHeight = m_SavedPattern[layer].m_nHeight;
    }
    m_nLayer = layer;
    if (g_pStageEditWindow)
        g_pStageEditWindow->ShowLayer();
    SetPenTool(m_nPenTool);
    if (g_pStageEditWindow)
        g_pStageEditWindow->ShowToolButtons();
    ResetPattern();
}

void cStageEditState::SetPenTool(int tool)
{
    m_nPenTool = tool;
    if (tool >= 0 && tool < int(sizeof kToolCursorShapes / sizeof kToolCursorShapes[0]))
        m_nCursorShape = kToolCursorShapes[tool];
}

void cStageEditState::SetRightClickMode(int mode)
{
    m_nRightClickMode = mode;
    ResetPattern();
}

void cStageEditState::ResetPattern()
{
    m_nPickState[0] = m_nPickState[1] = 0;
    m_spCopyBlock.reset();
    m_spCopyChara.reset();
    m_spCopyItem.reset();
}

namespace {

// False, changing nothing, for an empty list.
template <typename T>
bool PickEntry(cCheckedVector<T>& pattern, cCheckedVector<T>& list, int& index, int scope, int kind, bool inherit)
{
    if (list.empty())
        return false;
    if (index < 0 || size_t(index) >= list.size()) {
        index = 0;
        inherit = false;
    }
    pattern.assign(1, list.At(index));
    const int context = scope == 1 ? SCOPE_PLACED_STAGE : SCOPE_PLACED_COMMON;
    if (inherit)
        pattern.At(0).SetInheritSource(g_PrjOption.m_nDefInheritSource[context][kind], int16_t(index),
                                       g_PrjOption.DefInheritCheck(context, kind));
    return true;
}

} // namespace

void cStageEditState::PickPaletteEntry(int kind, int scope, int index, bool inherit)
{
    const PaletteLists lists = scope == 1 ? g_Stage.PaletteListsOf() : g_CommonPalette.PaletteListsOf();
    bool picked = false;
    switch (kind) {
    case kLayerBlock: picked = PickEntry(m_vBlockPattern, *lists.pBlocks, index, scope, KIND_BLOCK, inherit); break;
    case kLayerChara: picked = PickEntry(m_vCharaPattern, *lists.pCharas, index, scope, KIND_CHARA, inherit); break;
    case kLayerItem: picked = PickEntry(m_vItemPattern, *lists.pItems, index, scope, KIND_ITEM, inherit); break;
    default: break;
    }
    if (!picked)
        return;
    m_nPatternOrigin = scope == 1 ? 1 : 0;
    m_nPatternFirst = index;
    m_nPatternWidth = m_nPatternHeight = 1;
}

int cStageEditState::PushUndo(int layerFlags, cCheckedVector<cCheckedVector<cEdBlock>>& blockRing,
                              cCheckedVector<cCheckedVector<cEdChara>>& charaRing,
                              cCheckedVector<cCheckedVector<cEdItem>>& itemRing, cCheckedVector<cEdBlock>& blocks,
                              cCheckedVector<cEdChara>& charas, cCheckedVector<cEdItem>& items, int32_t* count,
                              cCheckedVector<int32_t>& flags)
{
    HistorySide side{blockRing, charaRing, itemRing, flags, *count};
    const int depth = DepthOf(side);
    if (depth <= 0 || g_bTestPlayRunning)
        return 1;
    MakeRoomAtFront(side, std::min<int>(side.count + 1, depth));
    flags.At(0) = layerFlags;
    if (layerFlags & kUndoBlocks)
        CopyLayer(blocks, blockRing.At(0));
    if (layerFlags & kUndoCharas)
        CopyLayer(charas, charaRing.At(0));
    if (layerFlags & kUndoItems)
        CopyLayer(items, itemRing.At(0));
    if (side.count < depth)
        ++side.count;
    return 1;
}

void cStageEditState::SaveUndo(int layerFlags)
{
    PushUndo(layerFlags, m_vUndoBlocks, m_vUndoCharas, m_vUndoItems, g_Stage.m_vBlockLayer, g_Stage.m_vCharaLayer,
             g_Stage.m_vItemLayer, &m_nUndoCount, m_vUndoFlags);
    m_nRedoCount = 0;
}

namespace {

// Takes the newest step of `from` back into the grids, after keeping the grids' present state
// on `to` (Undo: from the undo side to the redo side; Redo the other way). The step's grids and
// the stage's trade places, and the present ones move on to `to`: no grid is copied. Rings built
// for another size than the stage's are copied from and to cell by cell.
void StepHistory(cStageEditState& state, HistorySide from, HistorySide to, HistoryGrids grids)
{
    if (DepthOf(from) <= 0 || from.count <= 0)
        return;
    const int32_t layers = from.flags.At(0);
    const int depth = DepthOf(to);
    const bool keep = depth > 0 && !g_bTestPlayRunning;
    if (!HoldsGridsOfStageSize(from, layers, grids) || (keep && !HoldsGridsOfStageSize(to, layers, grids))) {
        state.PushUndo(layers, to.blocks, to.charas, to.items, grids.blocks, grids.charas, grids.items, &to.count,
                       to.flags);
        CopyFrontToStage(from, layers, grids);
    } else {
        TradeFrontWithStage(state, from, layers, grids);
        if (keep) {
            MakeRoomAtFront(to, std::min<int>(to.count + 1, depth));
            to.flags.At(0) = layers;
            TradeFronts(to, from, layers);
            if (to.count < depth)
                ++to.count;
        }
    }
    ApplyInheritToLayers(layers, grids);
    DropFront(from);
}

} // namespace

void cStageEditState::Undo(cCheckedVector<cEdBlock>& blocks, cCheckedVector<cEdChara>& charas,
                           cCheckedVector<cEdItem>& items)
{
    StepHistory(*this, {m_vUndoBlocks, m_vUndoCharas, m_vUndoItems, m_vUndoFlags, m_nUndoCount},
                {m_vRedoBlocks, m_vRedoCharas, m_vRedoItems, m_vRedoFlags, m_nRedoCount}, {blocks, charas, items});
}

void cStageEditState::Redo(cCheckedVector<cEdBlock>& blocks, cCheckedVector<cEdChara>& charas,
                           cCheckedVector<cEdItem>& items)
{
    StepHistory(*this, {m_vRedoBlocks, m_vRedoCharas, m_vRedoItems, m_vRedoFlags, m_nRedoCount},
                {m_vUndoBlocks, m_vUndoCharas, m_vUndoItems, m_vUndoFlags, m_nUndoCount}, {blocks, charas, items});
}
