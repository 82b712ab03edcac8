// The stage editing state: start values, the undo history's size against free memory, and what
// undo and redo give back.
#include "editor/app/StageEditState.h"

#include "base/ReportLog.h"
#include "editor/app/EditorFlags.h"
#include "editor/app/EditorGlobals.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include <boost/smart_ptr/make_shared.hpp>

namespace {

// The memory source is handed over as a bare function without arguments, so the amount it reports
// has to sit outside it.
uint64_t s_fakeMemory = 0;

uint64_t FakeMemory() { return s_fakeMemory; }

// Gives InitUndo a chosen amount of free memory and restores the stage's own undo setting.
struct FakeMemoryScope {
    // The stage's undo count is saved before the body runs, and so before an InitUndo under this
    // scope can lower it.
    explicit FakeMemoryScope(uint64_t bytes) : m_nSavedUndoCount(g_Stage.m_nUndoCount)
    {
        s_fakeMemory = bytes;
        cStageEditState::SetAvailMemorySource(FakeMemory);
    }
    // The end sets the source to nullptr, not to whatever was set before, so scopes must follow
    // each other and not nest.
    ~FakeMemoryScope()
    {
        cStageEditState::SetAvailMemorySource(nullptr);
        g_Stage.m_nUndoCount = m_nSavedUndoCount;
    }
    int32_t m_nSavedUndoCount;
};

// Sizes are REQUIREd before the records are looked at. A depth of 0 passes with an empty ring, and
// `cells` is then compared with nothing.
template <typename T>
void CheckRing(const cCheckedVector<cCheckedVector<T>>& ring, int depth, size_t cells)
{
    REQUIRE(ring.size() == size_t(depth));
    for (const cCheckedVector<T>& entry : ring) {
        REQUIRE(entry.size() == cells);
        for (const T& record : entry)
            CHECK(record.m_sGraphic == 0);
    }
}

// Expects a history just built or just dropped: six rings of equal depth, one flag word per step
// on each side, and no step recorded yet.
void CheckHistory(const cStageEditState& state, int depth, size_t cells)
{
    CheckRing(state.m_vUndoBlocks, depth, cells);
    CheckRing(state.m_vUndoCharas, depth, cells);
    CheckRing(state.m_vUndoItems, depth, cells);
    CheckRing(state.m_vRedoBlocks, depth, cells);
    CheckRing(state.m_vRedoCharas, depth, cells);
    CheckRing(state.m_vRedoItems, depth, cells);
    CHECK(state.m_vUndoFlags == cCheckedVector<int32_t>(depth, 0));
    CHECK(state.m_vRedoFlags == cCheckedVector<int32_t>(depth, 0));
    CHECK(state.m_nUndoCount == 0);
    CHECK(state.m_nRedoCount == 0);
}

// A 3 × 3 grid has a pitch of 4.
constexpr int kPitch = 4;
// With the pitch of 4 this makes 4 × 3 = 12 cells per ring entry, although the stage shows only 9
// of them.
constexpr int kHeight = 3;

// One snapshot of that grid of g_Stage as it stands.
uint64_t Snapshot() { return cStageEditState::SnapshotBytes(g_Stage, kPitch, kHeight); }

} // namespace

TEST_CASE("a reset returns the choices and selection to their start and keeps the history")
{
    // About 4 GB is ample for the five small snapshots a depth of 2 asks for, so InitUndo does not
    // lower the depth.
    FakeMemoryScope memory(0xFFFFFFFFu);
    cStageEditState state;
    state.InitUndo(2, kPitch, kHeight);
    // Set by hand, without a SaveUndo, only to have a count that a Reset touching the history
    // would lose.
    state.m_nUndoCount = 1;
    state.m_strStagePath = "data\\stg4\\a.stg4_668";
    state.g_bStageOpen = state.g_bStageModified = state.g_bCommonPaletteModified = state.g_bWorldMapModified = 1;
    state.m_nLayer = state.m_nReturnLayer = kLayerItem;
    state.m_nPenTool = 4;
    state.m_nCursorShape = 3;
    state.m_nRightClickMode = 1;
    // The three patterns get 6, 0 and 2 entries, so Reset has to shrink two of them and grow the
    // empty one to reach its single entry.
    state.m_vBlockPattern.resize(6);
    state.m_vCharaPattern.clear();
    state.m_vItemPattern.resize(2);
    state.m_vItemPattern[0].m_sGraphic = 9;
    // The record lives on the stack: the state merely points at it, and Reset may drop the pointer
    // but must not delete through it.
    cEdBlock placed;
    state.m_pEditBlock = &placed;
    state.m_nEditContext[1] = 5;
    state.m_spCopyChara = boost::make_shared<cEdChara>();
    state.m_nPickState[0] = 1;
    state.m_nPatternFirst = 12;
    state.m_nSelectX = 3;
    state.m_nSelectY = 4;
    state.m_nPatternWidth = 3;
    state.m_nPatternHeight = 2;
    state.m_bDragging = 1;

    state.Reset();

    CHECK(state.m_strStagePath.empty());
    CHECK(state.g_bStageOpen == 0);
    CHECK(state.g_bStageModified == 0);
    CHECK(state.g_bCommonPaletteModified == 0);
    CHECK(state.g_bWorldMapModified == 0);
    CHECK(state.m_nLayer == kLayerBlock);
    CHECK(state.m_nReturnLayer == kLayerBlock);
    CHECK(state.m_nPenTool == 0);
    CHECK(state.m_nCursorShape == 0);
    CHECK(state.m_nRightClickMode == 0);
    // REQUIRE, because the check of entry 0 further down would otherwise index an empty vector.
    REQUIRE(state.m_vBlockPattern.size() == 1);
    REQUIRE(state.m_vCharaPattern.size() == 1);
    REQUIRE(state.m_vItemPattern.size() == 1);
    CHECK(state.m_vItemPattern[0].m_sGraphic == 0);
    CHECK(state.m_pEditBlock == nullptr);
    CHECK(state.m_nEditContext[1] == 0);
    CHECK(!state.m_spCopyChara);
    CHECK(state.m_nPickState[0] == 0);
    CHECK(state.m_nPatternFirst == 0);
    // The selection starts at -1 and not 0, since 0 is the coordinate of a real cell.
    CHECK(state.m_nSelectX == -1);
    CHECK(state.m_nSelectY == -1);
    CHECK(state.m_nPatternWidth == 1);
    CHECK(state.m_nPatternHeight == 1);
    CHECK(state.m_bDragging == 0);
    // The rebuilt edit window finds the history as it was.
    CHECK(state.m_vUndoBlocks.size() == 2);
    CHECK(state.m_nUndoCount == 1);
}

// In these cases the pitch is the width rounded up to a power of two: 3 becomes 4 and 20 becomes
// 32, while 1 and 512 stay. The height is taken as it is, so 20 × 15 counts 32 × 15 = 480 cells.
TEST_CASE("a snapshot is estimated over the row pitch")
{
    CHECK(cStageEditState::SnapshotSize(1, 1) == kSnapshotCellBytes);
    CHECK(cStageEditState::SnapshotSize(3, 3) == 4 * 3 * kSnapshotCellBytes);
    CHECK(cStageEditState::SnapshotSize(20, 15) == 32 * 15 * kSnapshotCellBytes);
    CHECK(cStageEditState::SnapshotSize(512, 512) == 512u * 512u * kSnapshotCellBytes);
}

TEST_CASE("the undo history holds as many steps as free memory allows")
{
    struct Case {
        const char* name;
        int depth;
        uint64_t snapshots;  // free memory in snapshots, less `less` bytes
        uint64_t less;
        int expected;  // steps the history is built for
        bool lowered;  // the stage's setting was changed
    };
    // A depth of n needs 2n + 1 snapshots: n to undo, n to redo and one for the stage. Depth 3
    // therefore fits exactly in 7; one byte less leaves room for 5, which is depth 2. Three
    // snapshots give one step, and one byte less than that gives none.
    const Case cases[] = {
        {"plenty of memory", 3, 1000, 0, 3, false},
        {"exactly two rings and the stage", 3, 7, 0, 3, false},
        {"one byte short", 3, 7, 1, 2, true},
        {"room for one step only", 5, 3, 0, 1, true},
        {"less than one step", 5, 3, 1, 0, true},
        {"less than the stage itself", 2, 1, 1, 0, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Snapshot() measures g_Stage as it stands, so the memory is a multiple of the same figure
        // InitUndo is expected to work with.
        FakeMemoryScope memory(Snapshot() * c.snapshots - c.less);
        // 77 matches none of the depths, so it shows whether InitUndo wrote the setting at all. It
        // is set after the scope has saved the real value, which comes back at the end of each
        // round.
        g_Stage.m_nUndoCount = 77;
        MessageBoxAnswerer boxes;
        cStageEditState state;

        state.InitUndo(c.depth, kPitch, kHeight);

        CheckHistory(state, c.expected, kPitch * kHeight);
        // The setting is written only when the depth had to be lowered. Otherwise 77 stays, even
        // though the history was built for a different number.
        CHECK(g_Stage.m_nUndoCount == (c.lowered ? c.expected : 77));
        // The lowering is told only through the debug box, which is silent here.
        CHECK(boxes.Boxes().empty());
    }
}

TEST_CASE("no history is built for a depth of 0 and an old one is dropped")
{
    FakeMemoryScope memory(0xFFFFFFFFu);
    cStageEditState state;
    state.InitUndo(2, kPitch, kHeight);
    // Both counts are made non-zero so that dropping the history has to clear them along with the
    // rings.
    state.m_nUndoCount = state.m_nRedoCount = 1;

    state.InitUndo(0, kPitch, kHeight);
    CheckHistory(state, 0, 0);
    // A capacity of 0 shows that the memory itself was given back; a plain clear() would leave the
    // size at 0 but keep the allocation.
    CHECK(state.m_vUndoBlocks.capacity() == 0);

    // ClearHistory has to end in the same state as InitUndo with a depth of 0, so a filled history
    // is built again first.
    state.InitUndo(2, kPitch, kHeight);
    state.ClearHistory();
    CheckHistory(state, 0, 0);
}

TEST_CASE("a large stage's need is not cut short by 32-bit arithmetic")
{
    // A depth whose need (2 × depth + 1 snapshots of a 512 × 512 stage), counted in 32 bits,
    // wraps below three snapshots: free memory just above the wrapped figure would look enough
    // for every step, though it holds not even one.
    const uint64_t snapshot = cStageEditState::SnapshotBytes(g_Stage, 512, 512);
    // Searches for the first depth that wraps as wanted. If a snapshot took 100,000,000 bytes,
    // depth 21 would need 43 of them, 4,300,000,000 bytes, which reads as 5,032,704 in 32 bits and
    // lies below three snapshots.
    int depth = 1;
    uint64_t wrapped = 0;
    for (; depth < 100000; ++depth) {
        // The multiplication runs in 64 bits and the mask keeps the low 32, which is what a 32-bit
        // product would have held.
        wrapped = (snapshot * (2 * uint64_t(depth) + 1)) & 0xFFFFFFFFu;
        if (snapshot * (2 * uint64_t(depth) + 1) > 0xFFFFFFFFu && wrapped < 3 * snapshot)
            break;
    }
    // Running off the end of the loop would mean that no wrapping depth was found, and the rest
    // would then test nothing.
    REQUIRE(depth < 100000);
    // At least one snapshot, so the stage itself fits, but under the three that a single step
    // needs. The right answer is therefore 0 steps, whatever the wrapped figure suggests.
    FakeMemoryScope memory(std::max(wrapped, snapshot));
    cStageEditState state;

    state.InitUndo(depth, 512, 512);

    CheckHistory(state, 0, 0);
    CHECK(g_Stage.m_nUndoCount == 0);
}

TEST_CASE("with the error-capture log on, the lowered count is shown")
{
    TempDir dir;
    ECLogInit(1, "EC_Editor.txt");
    // Five snapshots hold 2 × 2 + 1, so the requested depth of 9 comes down to 2, the number the
    // message has to name.
    FakeMemoryScope memory(Snapshot() * 5);
    MessageBoxAnswerer boxes;
    cStageEditState state;

    state.InitUndo(9, kPitch, kHeight);
    // The log is switched off before the first REQUIRE, because a failing REQUIRE leaves the test
    // at once and the log would stay on for the tests after it.
    ECLogInit(0, "EC_Editor.txt");

    REQUIRE(boxes.Boxes().size() == 1);
    CHECK(boxes.Boxes()[0].text == "元に戻せる回数を 2回 に強制変更！");
    CheckHistory(state, 2, kPitch * kHeight);
}

namespace {

// g_Stage as a 3 × 3 stage with `depth` undo steps, and g_EditState's history built for it.
struct SmallStage {
    // `memory` is initialised before the body, so it saves the undo count that stood before
    // SetDefaults and already answers when InitUndo asks for free memory.
    explicit SmallStage(int depth) : memory(0xFFFFFFFFu)
    {
        g_Stage.SetDefaults();
        g_Stage.SetSize(3, 3, 0, 0);
        // InitUndo writes this setting only when it lowers the depth, so it is set here to agree
        // with the history.
        g_Stage.m_nUndoCount = depth;
        g_EditState.Reset();
        g_EditState.InitUndo(depth, g_Stage.m_nPitch, g_Stage.m_nHeight);
    }
    // Runs before `memory` is destroyed, so the saved undo count is put back after SetDefaults and
    // is the value that remains. It also clears the test-play flag when a failed REQUIRE cut a
    // test short.
    ~SmallStage()
    {
        g_bTestPlayRunning = 0;
        // g_EditState is global, and its rings would otherwise carry over into the next test.
        g_EditState.ClearHistory();
        g_Stage.SetDefaults();
    }
    // Look the cell up again at each use and do not keep the reference: an undo or redo may put
    // another grid in the layer's place.
    static int16_t& Block(int x, int y) { return g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(x, y)).m_sGraphic; }
    static int16_t& Chara(int x, int y) { return g_Stage.m_vCharaLayer.At(g_Stage.CellIndex(x, y)).m_sGraphic; }
    // An edit as the tools make it: the snapshot first, then the change.
    static void EditBlock(int value)
    {
        // The snapshot has to hold the cell's old value. Taken after the change, it would make an
        // undo restore what is already there.
        g_EditState.SaveUndo(kUndoBlocks);
        Block(0, 0) = int16_t(value);
    }
    static void Undo() { g_EditState.Undo(g_Stage.m_vBlockLayer, g_Stage.m_vCharaLayer, g_Stage.m_vItemLayer); }
    static void Redo() { g_EditState.Redo(g_Stage.m_vBlockLayer, g_Stage.m_vCharaLayer, g_Stage.m_vItemLayer); }

    FakeMemoryScope memory;
};

} // namespace

TEST_CASE("undo and redo")
{
    SUBCASE("a depth of 0 records and restores nothing")
    {
        SmallStage stage(0);
        SmallStage::EditBlock(4);
        CHECK(g_EditState.m_nUndoCount == 0);
        SmallStage::Undo();
        SmallStage::Redo();
        // The edit itself still reaches the stage; only the way back is missing.
        CHECK(SmallStage::Block(0, 0) == 4);
    }
    SUBCASE("with a depth of 3, four edits undo three times, the fourth undo does nothing")
    {
        SmallStage stage(3);
        // The four snapshots hold the values before each edit: 0, 1, 2 and 3. A ring of three
        // drops the oldest, so the 0 is lost and 1 is as far back as undo can go.
        for (int value = 1; value <= 4; ++value)
            SmallStage::EditBlock(value);
        CHECK(g_EditState.m_nUndoCount == 3);
        for (int expected : {3, 2, 1, 1}) {
            SmallStage::Undo();
            CHECK(SmallStage::Block(0, 0) == expected);
        }
        // The fourth undo found no step, so it must neither push the count below 0 nor add a
        // fourth step to redo.
        CHECK(g_EditState.m_nUndoCount == 0);
        CHECK(g_EditState.m_nRedoCount == 3);
        // Each redo brings back what stood before the matching undo: 2, 3, then 4. The fourth
        // finds nothing and leaves the 4.
        for (int expected : {2, 3, 4, 4}) {
            SmallStage::Redo();
            CHECK(SmallStage::Block(0, 0) == expected);
        }
    }
    SUBCASE("a redo restores only the layers of the undone step")
    {
        SmallStage stage(3);
        // Only the character layer is flagged, so the step and the redo made from it must leave
        // blocks and items alone.
        g_EditState.SaveUndo(kUndoCharas);
        SmallStage::Chara(1, 1) = 6;
        SmallStage::Undo();
        CHECK(SmallStage::Chara(1, 1) == 0);
        SmallStage::Block(2, 2) = 9;  // a change the history does not know of
        SmallStage::Redo();
        CHECK(SmallStage::Chara(1, 1) == 6);
        CHECK(SmallStage::Block(2, 2) == 9);
        // The redo hands the step back to the undo side with its layer flags unchanged.
        CHECK(g_EditState.m_vUndoFlags.At(0) == kUndoCharas);
    }
    SUBCASE("an edit while a test play runs is not recorded")
    {
        SmallStage stage(3);
        // The flag stops SaveUndo from recording, but the change that follows still lands in the
        // grid, so the undo below has nothing to take back and the 5 stays.
        g_bTestPlayRunning = 1;
        SmallStage::EditBlock(5);
        CHECK(g_EditState.m_nUndoCount == 0);
        SmallStage::Undo();
        CHECK(SmallStage::Block(0, 0) == 5);
    }
    SUBCASE("an undo followed by a new edit leaves nothing to redo")
    {
        SmallStage stage(3);
        SmallStage::EditBlock(1);
        SmallStage::EditBlock(2);
        SmallStage::Undo();
        REQUIRE(g_EditState.m_nRedoCount == 1);
        // The undone 2 was waiting as a redo step. The new edit starts from 1, so that step no
        // longer fits the stage and has to go; the redo below then leaves the 7.
        SmallStage::EditBlock(7);
        CHECK(g_EditState.m_nRedoCount == 0);
        SmallStage::Redo();
        CHECK(SmallStage::Block(0, 0) == 7);
    }
    SUBCASE("restored objects take what they inherit from the palette as it is now")
    {
        SmallStage stage(3);
        g_Stage.m_vBlockPalette.resize(3);
        g_Stage.m_vBlockPalette.At(2).m_sGraphic = 11;
        g_Stage.m_vBlockPalette.At(2).m_strName = "前の名前";
        cEdBlock& cell = g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(1, 0));
        cell.m_sGraphic = 11;
        // Ties the cell to palette entry 2, with the inherit groups switched on, so that its name
        // comes from the entry and not from the record.
        cell.SetInheritSource(INHERIT_STAGE, 2, InheritFlags(kBlockInheritGroups, 1));
        g_EditState.SaveUndo(kUndoBlocks);
        // Last use of `cell`: after the undo the cell is fetched from the layer again, since the
        // reference may no longer point into the stage's grid.
        cell = cEdBlock();
        // Renamed between snapshot and undo. A history that merely copied records back could not
        // produce this name.
        g_Stage.m_vBlockPalette.At(2).m_strName = "今の名前";
        SmallStage::Undo();
        CHECK(g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(1, 0)).m_strName == "今の名前");
    }
}

TEST_CASE("a layer switch keeps each layer's pattern and empties the copied entries")
{
    cStageEditState state;
    state.m_nPatternFirst = 12;
    state.m_nPatternWidth = 3;
    state.m_nPatternHeight = 2;
    state.m_spCopyBlock = boost::make_shared<cEdBlock>();
    state.m_nPenTool = 4;
    // No pen tool gives shape 5. That it becomes 3 shows that the layer switch works the shape out
    // again from tool 4.
    state.m_nCursorShape = 5;

    state.SetLayer(kLayerChara);
    CHECK(state.m_nLayer == kLayerChara);
    CHECK(state.m_nReturnLayer == kLayerChara);
    CHECK(state.m_nPatternFirst == 0);
    CHECK(state.m_nPatternWidth == 1);
    CHECK(!state.m_spCopyBlock);
    CHECK(state.m_nCursorShape == 3);
    // Gives the character layer a pattern start of its own, so the switches below can tell it from
    // the block layer's 12.
    state.m_nPatternFirst = 4;

    state.SetLayerKeepReturn(kLayerBlock);
    CHECK(state.m_nReturnLayer == kLayerChara);
    CHECK(state.m_nPatternFirst == 12);
    CHECK(state.m_nPatternWidth == 3);
    CHECK(state.m_nPatternHeight == 2);

    state.NextLayer();
    CHECK(state.m_nPatternFirst == 4);
    // Two more steps go from characters over items and round to blocks again.
    state.NextLayer();
    state.NextLayer();
    CHECK(state.m_nLayer == kLayerBlock);

    state.m_spCopyItem = boost::make_shared<cEdItem>();
    // 7 is no layer: the current one stays, yet the copied entries are emptied as on a real
    // switch.
    state.ApplyLayer(7);
    CHECK(state.m_nLayer == kLayerBlock);
    CHECK(!state.m_spCopyItem);
}

TEST_CASE("each pen tool sets its cursor shape; the right-click mode ends a pick")
{
    // Indexed by tool; tools 3 and 4 share a shape. A number past the table, such as the 9 below,
    // is kept as the tool and also gets shape 3.
    const int shapes[] = {0, 1, 2, 3, 3};
    cStageEditState state;
    for (int tool = 0; tool < 5; ++tool) {
        state.SetPenTool(tool);
        CHECK(state.m_nCursorShape == shapes[tool]);
    }
    state.SetPenTool(9);
    CHECK(state.m_nPenTool == 9);
    CHECK(state.m_nCursorShape == 3);

    state.m_nPickState[0] = state.m_nPickState[1] = 1;
    state.m_spCopyChara = boost::make_shared<cEdChara>();
    state.SetRightClickMode(1);
    CHECK(state.m_nRightClickMode == 1);
    CHECK(state.m_nPickState[1] == 0);
    CHECK(!state.m_spCopyChara);
}

TEST_CASE("the memory check counts the flows of the characters a snapshot copies")
{
    // An estimate at a fixed size per cell would admit three steps of this stage in the memory
    // of three steps of an empty one.
    cCheckedVector<cEdChara> saved;
    // The stage's own layer is set aside by a swap, which leaves g_Stage an empty vector to size
    // for this test and copies no records.
    saved.swap(g_Stage.m_vCharaLayer);
    ResizeLayer(g_Stage.m_vCharaLayer, kPitch * kHeight);
    const uint64_t empty = Snapshot();
    // One busy cell among twelve is enough: 40 flows of 10 commands each, 400 commands in all.
    g_Stage.m_vCharaLayer[5].m_vFlows.resize(40);
    for (cEdFlow& flow : g_Stage.m_vCharaLayer[5].m_vFlows)
        flow.m_vCommands.resize(10);
    const uint64_t busy = Snapshot();
    // A lower bound, so the estimate may also count more than the bare records.
    CHECK(busy >= empty + 40 * sizeof(cEdFlow) + 400 * sizeof(cEdCommand));

    {
        // Seven snapshots of the empty stage are the need of three steps, 2 × 3 + 1, but the stage
        // now holds the flows and cannot get all three. The braces end this scope, and its hold on
        // the undo count, before the next one starts.
        FakeMemoryScope memory(empty * 7);
        cStageEditState state;
        state.InitUndo(3, kPitch, kHeight);
        CHECK(state.m_vUndoBlocks.size() < 3);
    }
    {
        FakeMemoryScope memory(busy * 7);
        cStageEditState state;
        state.InitUndo(3, kPitch, kHeight);
        CHECK(state.m_vUndoBlocks.size() == 3);
    }
    // Reached even when a comparison above fails, since CHECK, unlike REQUIRE, lets the test go
    // on. The stage therefore gets its own layer back.
    saved.swap(g_Stage.m_vCharaLayer);
}

namespace {

// The contents of the three layers as the history must give them back: per layer, the name of
// every in-grid cell ("" for an empty one), in the stage's own row order.
using LayerNames = std::vector<std::string>;
struct StageNames {
    std::array<LayerNames, 3> layers;
    bool operator==(const StageNames& other) const { return layers == other.layers; }
};

template <typename T>
LayerNames NamesOf(cCheckedVector<T>& grid)
{
    LayerNames names;
    for (int y = 0; y < g_Stage.m_nHeight; ++y)
        for (int x = 0; x < g_Stage.m_nWidth; ++x) {
            const T& cell = grid.At(g_Stage.CellIndex(x, y));
            // The graphic decides whether a cell is empty. An erased cell keeps its old name in
            // the record, and that leftover must not count as a difference.
            names.push_back(cell.m_sGraphic != 0 ? cell.m_strName : "");
        }
    return names;
}

StageNames CurrentNames()
{
    return {{NamesOf(g_Stage.m_vBlockLayer), NamesOf(g_Stage.m_vCharaLayer), NamesOf(g_Stage.m_vItemLayer)}};
}

// The history written plainly: whole copies of the stage, newest first, at most `depth` of each.
struct ReferenceHistory {
    struct Entry {
        int layers;
        StageNames names;
    };
    int depth;
    std::deque<Entry> undo, redo;

    static void Keep(std::deque<Entry>& steps, Entry step, int depth)
    {
        // Pushing first and trimming afterwards drops the oldest step, and also gives an empty
        // list for a depth of 0.
        steps.push_front(std::move(step));
        if (int(steps.size()) > depth)
            steps.pop_back();
    }
    // Back from `from` onto `to`: the flagged layers of the newest step replace the stage's.
    static StageNames TakeBack(std::deque<Entry>& from, std::deque<Entry>& to, const StageNames& now, int depth)
    {
        if (from.empty())
            return now;
        // A copy, because pop_front destroys the entry a reference would point to.
        const auto step = from.front();
        from.pop_front();
        // The stage goes to the other side whole but under the same layer flags, so taking it back
        // later again touches only those layers.
        Keep(to, {step.layers, now}, depth);
        StageNames back = now;
        // Bit 0 stands for blocks, bit 1 for characters and bit 2 for items: flags of 5 replace
        // blocks and items and leave the characters as they are now.
        for (int layer = 0; layer < 3; ++layer)
            if (step.layers & (1 << layer))
                back.layers[layer] = step.names.layers[layer];
        return back;
    }
};

template <typename T>
void PutCell(cCheckedVector<T>& grid, int index, int value)
{
    T& cell = grid.At(index);
    if (value == 0) {
        cell.m_sGraphic = 0;  // as the eraser leaves a cell: the rest of the record stays
        return;
    }
    // Starts from a fresh record, so nothing an earlier value or an erasure left in the cell
    // survives. The name carries the value, which lets a comparison by name see every difference.
    cell = T();
    cell.m_sGraphic = int16_t(value);
    cell.m_strName = "名" + std::to_string(value);
}

// The layer an edit changes: one of those it snapshots, and one time in eight any layer.
int ChangedLayer(std::mt19937& random, int layers)
{
    if (random() % 8 == 0)
        return int(random() % 3);
    int layer = int(random() % 3);
    // Walks on from a random layer to the next flagged one: with flags 5 and a start at 1 it ends
    // at 2. At least one of the low three bits must be set, or the loop would not end.
    while (!(layers & (1 << layer)))
        layer = (layer + 1) % 3;
    return layer;
}

// A long run of random edits, undos and redos on g_Stage at its present size, each checked
// against the plain history; every edit changes cells of the layers it snapshots and sometimes
// one of another layer, which the history must leave alone.
void RunAgainstReference(std::mt19937& random, int depth, int steps)
{
    ReferenceHistory reference{depth, {}, {}};
    StageNames expected = CurrentNames();
    for (int step = 0; step < steps; ++step) {
        // Actions 2 and 3 are both edits, so about half the steps add history while undo and redo
        // get a quarter each. Runs against an empty history happen too, and must change nothing.
        const int action = int(random() % 4);
        if (action == 0) {
            expected = ReferenceHistory::TakeBack(reference.undo, reference.redo, expected, depth);
            SmallStage::Undo();
        } else if (action == 1) {
            expected = ReferenceHistory::TakeBack(reference.redo, reference.undo, expected, depth);
            SmallStage::Redo();
        } else {
            // From 1 to 7, every non-empty choice of the three layers; ChangedLayer relies on it
            // not being 0.
            const int layers = 1 + int(random() % 7);
            g_EditState.SaveUndo(layers);
            // `expected` still describes the stage before the changes, which is what the undo step
            // has to hold.
            ReferenceHistory::Keep(reference.undo, {layers, expected}, depth);
            reference.redo.clear();
            const int changes = 1 + int(random() % 4);
            for (int change = 0; change < changes; ++change) {
                const int layer = ChangedLayer(random, layers);
                const int x = int(random() % unsigned(g_Stage.m_nWidth));
                const int y = int(random() % unsigned(g_Stage.m_nHeight));
                const int value = int(random() % 3) == 0 ? 0 : 1 + int(random() % 50);
                const int index = g_Stage.CellIndex(x, y);
                if (layer == 0)
                    PutCell(g_Stage.m_vBlockLayer, index, value);
                else if (layer == 1)
                    PutCell(g_Stage.m_vCharaLayer, index, value);
                else
                    PutCell(g_Stage.m_vItemLayer, index, value);
            }
            // After an edit the stage is read back as the new truth. Only undo and redo are
            // predicted, so those are the steps the comparison below really tests.
            expected = CurrentNames();
        }
        INFO("step " << step << ", action " << action);
        REQUIRE(CurrentNames() == expected);
        REQUIRE(g_EditState.m_nUndoCount == int(reference.undo.size()));
        REQUIRE(g_EditState.m_nRedoCount == int(reference.redo.size()));
    }
}

} // namespace

TEST_CASE("undo and redo give back the stage a plain history of whole copies gives")
{
    // A fixed seed gives the same sequence on each run, so a failing step can be repeated.
    std::mt19937 random(20261215);
    SmallStage stage(3);
    RunAgainstReference(random, 3, 400);

    // A new size builds a new history over the new row pitch (5 wide: a pitch of 8).
    REQUIRE(g_Stage.SetSize(5, 2, 0, 0));
    g_Stage.m_nUndoCount = 4;
    g_EditState.InitUndo(4, g_Stage.m_nPitch, g_Stage.m_nHeight);
    RunAgainstReference(random, 4, 400);
    // 8 × 2 = 16 cells: after hundreds of swaps between history and stage, the layers still have
    // the size of the current stage and not the 12 cells of the old one.
    CHECK(g_Stage.m_vBlockLayer.size() == 16);
    CHECK(g_Stage.m_vCharaLayer.size() == 16);
    CHECK(g_Stage.m_vItemLayer.size() == 16);
}

TEST_CASE("a step of history keeps the stage's grids and the edited record where they belong")
{
    SUBCASE("the record an entry editor holds follows its cell into the restored grid")
    {
        SmallStage stage(3);
        SmallStage::EditBlock(5);
        // Stands in for an open entry editor, which holds the address of a record inside the grid.
        // Undo and redo have to move that address along with the grid, or the editor would write
        // into a record of the history.
        g_EditState.m_pEditBlock = &g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(0, 0));
        SmallStage::Undo();
        CHECK(g_EditState.m_pEditBlock == &g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(0, 0)));
        CHECK(g_EditState.m_pEditBlock->m_sGraphic == 0);
        SmallStage::Redo();
        CHECK(g_EditState.m_pEditBlock == &g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(0, 0)));
        CHECK(g_EditState.m_pEditBlock->m_sGraphic == 5);
        // g_EditState outlives this stage, so the pointer must not stay behind when the grid goes.
        g_EditState.m_pEditBlock = nullptr;
    }
    SUBCASE("a stage made smaller than the history's grids keeps its own size")
    {
        SmallStage stage(3);
        SmallStage::EditBlock(5);
        SmallStage::EditBlock(6);
        // The size changed without a new history (3 x 3 over a pitch of 4 down to 2 x 2).
        REQUIRE(g_Stage.SetSize(2, 2, 0, 0));
        SmallStage::Undo();
        // 2 × 2 = 4 cells, though the snapshots hold 12. Copying a whole snapshot back would give
        // the stage a grid that no longer fits its pitch.
        CHECK(g_Stage.m_vBlockLayer.size() == 4);
        CHECK(SmallStage::Block(0, 0) == 5);
        SmallStage::Redo();
        CHECK(g_Stage.m_vBlockLayer.size() == 4);
        CHECK(SmallStage::Block(0, 0) == 6);
    }
}
