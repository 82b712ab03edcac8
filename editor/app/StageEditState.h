// cStageEditState: the editing state of the open stage that outlives the stage edit window:
// its file, what changed, the layer and tool choices, the pen patterns and the undo history.
#pragma once

#include "base/CheckedVector.h"
#include "records/EdBlock.h"
#include "records/EdChara.h"
#include "records/EdItem.h"

#include <boost/smart_ptr/shared_ptr.hpp>

#include <cstdint>
#include <string>

// Layers of a stage, in the order of their rings and flag bits.
enum { kLayerBlock = 0, kLayerChara = 1, kLayerItem = 2 };
// Bits of an undo or redo flag: which layers a snapshot holds.
enum { kUndoBlocks = 1, kUndoCharas = 2, kUndoItems = 4 };

// Estimated bytes of one cell in all three layers: a block, a character and an item record.
constexpr uint32_t kSnapshotCellBytes = 459 + 1361 + 453;

// One instance, g_EditState, used on the UI thread only.
class cStageEditState {
public:
    // Where InitUndo learns the available physical memory, in bytes.
    using AvailMemoryFn = unsigned (*)();
    // Null restores GetAvailMemory.
    static void SetAvailMemorySource(AvailMemoryFn source);

    cStageEditState();
    cStageEditState(const cStageEditState&) = delete;
    cStageEditState& operator=(const cStageEditState&) = delete;

    // File, modified flags, layer, tools, patterns, edit targets, copied entries and the
    // selection return to their start values; the history is kept (InitUndo rebuilds it).
    void Reset();
    // Empties the six rings, releasing their memory; both counts become 0.
    void ClearHistory();
    // Bytes one snapshot of all three layers of a grid of that width and height is estimated
    // to need (the width is rounded up to the row pitch).
    static uint32_t SnapshotSize(int width, int height);
    // Rebuilds the history for undoCount steps of grids of pitch × height cells. When the
    // available memory cannot hold two rings and the stage itself, the count is lowered and
    // becomes the stage's own setting (g_Stage.m_nUndoCount); 0 leaves no history.
    void InitUndo(int undoCount, int pitch, int height);

    std::string m_strStagePath;            // "" when the stage has no file
    int32_t g_bStageOpen = 0;              // the stage has a file
    int32_t g_bStageModified = 0;          // changed since it was last saved
    int32_t g_bCommonPaletteModified = 0;
    int32_t g_bWorldMapModified = 0;
    int32_t m_nLayer = kLayerBlock;        // current layer
    int32_t m_nReturnLayer = kLayerBlock;  // the user's layer, restored after an entry editor
    int32_t m_nPenTool = 0;                // 0 pen, 1 line, 2 rectangle, 3 fill, 4 parameter edit
    int32_t m_nCursorShape = 0;            // 0 pen, 1 line, 2 rectangle, 3 fill
    int32_t m_nRightClickMode = 0;         // in a palette window: 0 opens the entry, 1 the popup menu
    // The pen pattern of each layer: the records the pen tools tile into the stage.
    cCheckedVector<cEdBlock> m_vBlockPattern;
    cCheckedVector<cEdChara> m_vCharaPattern;
    cCheckedVector<cEdItem> m_vItemPattern;
    // The record each entry editor edits (a placed object, a palette entry or a project
    // default); not owned.
    cEdBlock* m_pEditBlock = nullptr;
    cEdChara* m_pEditChara = nullptr;
    cEdItem* m_pEditItem = nullptr;
    int32_t m_nEditContext[3] = {0, 0, 0}; // shared by the condition and command dialogs
    // The entry a palette window copied, one per kind; empty when none.
    boost::shared_ptr<cEdBlock> m_spCopyBlock;
    boost::shared_ptr<cEdChara> m_spCopyChara;
    boost::shared_ptr<cEdItem> m_spCopyItem;
    int32_t m_nPickState[2] = {0, 0};      // the palette windows' pick and drag state
    int32_t m_nPatternOrigin = 0;
    int32_t m_nPatternFirst = 0;           // palette entry at the pattern's top left
    int32_t m_nSelectX = -1;               // first cell of a right-button selection; -1 none
    int32_t m_nSelectY = -1;
    int32_t m_nPatternWidth = 1;           // cells
    int32_t m_nPatternHeight = 1;
    int32_t m_bDragging = 0;               // a mouse tool is dragging

    // Undo and redo rings: entry 0 is the newest; each entry is a whole layer grid indexed like
    // the stage's. The flags say which layers an entry holds (kUndoBlocks …).
    cCheckedVector<cCheckedVector<cEdBlock>> m_vUndoBlocks;
    cCheckedVector<cCheckedVector<cEdChara>> m_vUndoCharas;
    cCheckedVector<cCheckedVector<cEdItem>> m_vUndoItems;
    cCheckedVector<cCheckedVector<cEdBlock>> m_vRedoBlocks;
    cCheckedVector<cCheckedVector<cEdChara>> m_vRedoCharas;
    cCheckedVector<cCheckedVector<cEdItem>> m_vRedoItems;
    cCheckedVector<int32_t> m_vUndoFlags;
    cCheckedVector<int32_t> m_vRedoFlags;
    int32_t m_nUndoCount = 0;              // valid entries of the undo rings
    int32_t m_nRedoCount = 0;
};
