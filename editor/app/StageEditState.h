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

class cEdStage;

// Layers of a stage, in the order of their rings and flag bits.
enum { kLayerBlock = 0, kLayerChara = 1, kLayerItem = 2 };
// Bits of an undo or redo flag: which layers a snapshot holds.
enum { kUndoBlocks = 1, kUndoCharas = 2, kUndoItems = 4 };
// EntryEditSource: whose record an entry editor edits.
enum { kEditPlacedObject = 0, kEditStagePaletteEntry = 1, kEditCommonPaletteEntry = 2, kEditProjectDefault = 3 };

// Estimated bytes of one cell in all three layers: a block, a character and an item record.
constexpr uint32_t kSnapshotCellBytes = 459 + 1361 + 453;

// The pen pattern's first palette entry and size in cells that a layer keeps while another
// layer is current.
struct SavedPattern {
    int32_t m_nFirst = 0;
    int32_t m_nWidth = 1;
    int32_t m_nHeight = 1;
};

// One instance, g_EditState, used on the UI thread only.
class cStageEditState {
public:
    // Where InitUndo learns the available physical memory, in bytes.
    using AvailMemoryFn = uint64_t (*)();
    // Null restores GetAvailMemory.
    static void SetAvailMemorySource(AvailMemoryFn source);
    // The available physical memory from that source (the world map's history asks it too).
    static uint64_t AvailMemory();

    cStageEditState();
    cStageEditState(const cStageEditState&) = delete;
    cStageEditState& operator=(const cStageEditState&) = delete;

    // File, modified flags, layer, tools, patterns, edit targets, copied entries and the
    // selection return to their start values; the history is kept (InitUndo rebuilds it).
    void Reset();
    // Empties the six rings, releasing their memory; both counts become 0.
    void ClearHistory();
    // Bytes one snapshot of all three layers of a grid of that width and height is estimated
    // to need (the width is rounded up to the row pitch), at a fixed size per cell: what the
    // dialogs show before a stage of that size exists.
    static uint32_t SnapshotSize(int width, int height);
    // Bytes one snapshot of pitch × height cells of the stage's three layers holds: the records
    // it copies, with their flows and commands.
    static uint64_t SnapshotBytes(const cEdStage& stage, int pitch, int height);
    // Rebuilds the history for undoCount steps of grids of pitch × height cells. When the
    // available memory cannot hold two rings and the stage itself (snapshots of g_Stage), the
    // count is lowered and becomes the stage's own setting (g_Stage.m_nUndoCount); 0 leaves no
    // history.
    void InitUndo(int undoCount, int pitch, int height);

    // The user's choice of layer (kLayerBlock …): becomes the return layer too.
    void SetLayer(int layer);
    // A switch made for an entry editor: the layer the user had becomes the return layer.
    void SetLayerKeepReturn(int layer);
    // The next layer, after the item layer the block layer (the Space key of the stage view).
    void NextLayer();
    // Makes layer current: each layer keeps its own pattern first entry and size; the stage edit
    // window shows the layer's checks, buttons and palettes; the copied entries are emptied.
    // Another value only empties the copied entries.
    void ApplyLayer(int layer);
    // 0 pen, 1 line, 2 rectangle, 3 fill, 4 parameter edit; the cursor shape follows (the
    // parameter edit shows the fill's). Other values set the tool and leave the shape.
    void SetPenTool(int tool);
    // In a palette window a right click opens the entry (0) or the popup menu (1).
    void SetRightClickMode(int mode);
    // Empties the palette clipboard: not valid, not cut, the three copied entries released.
    void ResetPattern();
    // The palette windows' pick: the pen pattern of a kind (kLayerBlock …) becomes one cell, a copy
    // of entry `index` of the common (scope 0) or the stage's (scope 1) palette list of that kind,
    // and that entry becomes the selection. With inherit the copy inherits from the entry by the
    // project's placement defaults ("コモン→配置" or "ステージ→配置"). An index outside the list
    // picks entry 0, plainly; an empty list changes nothing.
    void PickPaletteEntry(int kind, int scope, int index, bool inherit);

    // The history works on the grids of g_Stage (its width, height and row shift) and keeps at
    // most g_Stage.m_nUndoCount steps; nothing is recorded while a test play runs.
    // Copies the layers named by layerFlags (kUndoBlocks …) of the grids into entry 0 of the
    // rings, after moving the older entries down by one (the oldest of a full ring is lost).
    int PushUndo(int layerFlags, cCheckedVector<cCheckedVector<cEdBlock>>& blockRing,
                 cCheckedVector<cCheckedVector<cEdChara>>& charaRing, cCheckedVector<cCheckedVector<cEdItem>>& itemRing,
                 cCheckedVector<cEdBlock>& blocks, cCheckedVector<cEdChara>& charas, cCheckedVector<cEdItem>& items,
                 int32_t* count, cCheckedVector<int32_t>& flags);
    // The state's half of an edit: a snapshot of the flagged layers of g_Stage onto the undo
    // rings, and nothing left to redo.
    void SaveUndo(int layerFlags);
    // Puts the newest undo step back into the grids (its layers only), keeping the present state
    // for Redo; the restored objects take the inherited properties of the current palettes.
    // Nothing without a step. The step's grids and the given ones trade their storage, so a
    // reference into a grid taken before is stale afterwards (the edited-record pointers below
    // follow their cells).
    void Undo(cCheckedVector<cEdBlock>& blocks, cCheckedVector<cEdChara>& charas, cCheckedVector<cEdItem>& items);
    // The same from the redo rings onto the undo rings.
    void Redo(cCheckedVector<cEdBlock>& blocks, cCheckedVector<cEdChara>& charas, cCheckedVector<cEdItem>& items);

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
    int32_t m_nEntryEditSource = 0;        // EntryEditSource of the open entry editor; kept by Reset
    int32_t m_nEditContext[3] = {0, 0, 0}; // shared by the condition and command dialogs
    // The palette clipboard of the current layer: the entry a palette window copied, one per
    // kind (empty when none); [0] of the pick state says it holds an entry, [1] that it was cut;
    // the scope and index it was taken from.
    boost::shared_ptr<cEdBlock> m_spCopyBlock;
    boost::shared_ptr<cEdChara> m_spCopyChara;
    boost::shared_ptr<cEdItem> m_spCopyItem;
    int32_t m_nPickState[2] = {0, 0};
    int32_t m_nClipScope = 0;
    int32_t m_nClipIndex = 0;
    // The selected palette entry: its scope (0 common, 1 stage) and index, the entry at the
    // pattern's top left; index -1 when the pattern was taken from the stage.
    int32_t m_nPatternOrigin = 0;
    int32_t m_nPatternFirst = 0;
    int32_t m_nSelectX = -1;               // first cell of a right-button selection; -1 none
    int32_t m_nSelectY = -1;
    int32_t m_nPatternWidth = 1;           // cells
    int32_t m_nPatternHeight = 1;
    int32_t m_bDragging = 0;               // a mouse tool is dragging
    int32_t m_nLineStartX = 0;             // cell where the line tool's drag began
    int32_t m_nLineStartY = 0;
    int32_t m_nRectStartX = 0;             // cell where the rectangle tool's drag began
    int32_t m_nRectStartY = 0;
    int32_t m_nRectWidth = 1;              // cells of the rectangle being dragged
    int32_t m_nRectHeight = 1;
    SavedPattern m_SavedPattern[3];        // per layer, while another layer is current; kept by Reset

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
