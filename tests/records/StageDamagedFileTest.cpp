// Damaged stage files: sizes, pitch and layer counts are checked before anything is sized, a
// cell outside the grid is dropped without touching the grid, and no mutation of a stage file
// makes a load read or write outside its buffers.
#include "tests/records/StageFixture.h"

namespace {

// Finds where a member's value lies in a saved file by adding up count * size of the slots before
// it, starting at byte 8. Slots are matched by address, so `member` must point into this same
// `stage`. A result of 0 means that no slot matched.
size_t OffsetOf(cEdStage& stage, const void* member)
{
    size_t offset = 8;
    for (const ValueSlot& slot : stage.ValueSlots()) {
        if (slot.member == member)
            return offset;
        offset += static_cast<size_t>(slot.count * slot.size);
    }
    return 0;
}

// Overwrites four bytes in place; memcpy allows an offset that is not a multiple of 4. The caller
// must keep offset + 4 within the file.
void PutAt(Bytes& file, size_t offset, uint32_t value) { std::memcpy(file.data() + offset, &value, 4); }

int LoadBytes(cEdStage& stage, const Bytes& file)
{
    WriteFileBytes("damaged.stg4_668", file);
    return stage.Load("damaged.stg4_668");
}

// A 20 × 15 stage with one block at (2, 1).
Bytes SmallStageFile(cEdStage& stage)
{
    stage.m_vBlockLayer[static_cast<size_t>(stage.CellIndex(2, 1))].m_sGraphic = 4;
    return SavedFile(stage, "small.stg4_668");
}

} // namespace

TEST_CASE_FIXTURE(StageFixture, "impossible sizes are refused before the layers are sized")
{
    cEdStage writer;
    const Bytes good = SmallStageFile(writer);
    struct Case {
        const char* what;
        const void* member;
        uint32_t value;
    };
    // Each value breaks the good file, which has width 20, pitch 32 and shift 5, in one place.
    // 0xFFFFFFF0 reads as -16 when signed, 0x40000000 rows of 32 cells overflow 32 bits, pitch 16
    // is below the width, and shift 7 would mean a pitch of 128.
    const Case cases[] = {
        {"width 0", &writer.m_nWidth, 0},
        {"height 0", &writer.m_nHeight, 0},
        {"negative width", &writer.m_nWidth, 0xFFFFFFF0u},
        {"huge height", &writer.m_nHeight, 0x40000000u},
        {"width above 512", &writer.m_nWidth, 513},
        {"pitch that does not fit the width", &writer.m_nPitch, 16},
        {"shift that does not fit the pitch", &writer.m_nPitchShift, 7},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Bytes bad = good;
        PutAt(bad, OffsetOf(writer, c.member), c.value);
        cEdStage loaded;
        CHECK(LoadBytes(loaded, bad) == 0);
        // A refused load must leave the new-stage size and layers as they were, with no half-read
        // values kept.
        CHECK(loaded.m_nWidth == 20);
        CHECK(loaded.m_nPitch == 32);
        CHECK(loaded.m_vBlockLayer.size() == static_cast<size_t>(32 * 15));
        CHECK(loaded.HasPlayer() == 0);
        CHECK(NothingReported());
    }
}

TEST_CASE_FIXTURE(StageFixture, "layer counts and cell indices outside the grid")
{
    cEdStage writer;
    const Bytes good = SmallStageFile(writer);
    // The block layer count follows the three palette lists; find it as the word before the
    // cell index (1 << 5) + 2 = 34 of the only block.
    size_t count = 0;
    // The search moves one byte at a time because the data before the count need not end on a
    // multiple of 4. The bound of at + 8 keeps both reads inside the file.
    for (size_t at = 0; at + 8 <= good.size(); ++at)
        if (U32At(good, at) == 1 && U32At(good, at + 4) == 34) {
            count = at;
            break;
        }
    REQUIRE(count != 0);

    SUBCASE("a layer count above the number of cells")
    {
        Bytes bad = good;
        // The limit is 20 * 15 = 300 real cells, not the 32 * 15 = 480 that the layer holds with
        // its padding, so 301 is already too many.
        PutAt(bad, count, 20 * 15 + 1);
        cEdStage loaded;
        CHECK(LoadBytes(loaded, bad) == 0);
    }
    SUBCASE("a cell index outside the grid is dropped and overwrites nothing")
    {
        Bytes bad = good;
        // The word after the count is the cell index. Valid indices end at 479, and this one is
        // 487, so only the block is lost while the load itself succeeds.
        PutAt(bad, count + 4, 32 * 15 + 7);
        cEdStage loaded;
        REQUIRE(LoadBytes(loaded, bad));
        for (const cEdBlock& block : loaded.m_vBlockLayer)
            CHECK(block.m_sGraphic == 0);
        CHECK(CloseRequests() == 0);
    }
    SUBCASE("a file cut anywhere fails to load")
    {
        // The step is odd, so the cuts at 4, 65, 126, 187 and so on fall on every alignment and
        // not only between whole words.
        for (size_t cut = 4; cut < good.size(); cut += 61) {
            CAPTURE(cut);
            Bytes bad(good.begin(), good.begin() + static_cast<long>(cut));
            cEdStage loaded;
            CHECK(LoadBytes(loaded, bad) == 0);
        }
    }
}

TEST_CASE_FIXTURE(StageFixture, "mutated stage files load or fail without touching memory they do not own")
{
    cEdStage writer;
    // A character with a flow and a command, plus an item, puts nested lists into the file for the
    // mutations to hit.
    writer.m_vCharaLayer[3] = CharaWith(2, 1);
    writer.m_vCharaLayer[3].m_vFlows.resize(1);
    writer.m_vCharaLayer[3].m_vFlows[0].m_vCommands.resize(1);
    writer.m_vItemLayer[3].m_sGraphic = 1;
    const Bytes good = SmallStageFile(writer);
    uint32_t seed = 12345;
    // The fixed seed makes each run produce the same mutations, so a failing round can be
    // repeated. The shift drops the low bits, which repeat after short cycles in this kind of
    // generator.
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int round = 0; round < 150; ++round) {
        Bytes bad = good;
        for (int flips = 0; flips < 3; ++flips)
            bad[next() % bad.size()] = static_cast<uint8_t>(next());
        cEdStage loaded;
        // The result is ignored because a mutated file may either load or fail; the checks below
        // must hold in both cases.
        LoadBytes(loaded, bad);
        // Whatever was read, the size members still describe the layers.
        CHECK(loaded.m_vBlockLayer.size() == static_cast<size_t>(loaded.m_nPitch * loaded.m_nHeight));
        // With a pitch below the width, the last cells of one row would share indices with the
        // first cells of the next.
        CHECK(loaded.m_nPitch >= loaded.m_nWidth);
    }
}
