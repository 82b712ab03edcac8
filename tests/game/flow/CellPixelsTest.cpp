// A block cell and effect frames drawn through the device draw sink into an offscreen surface
// under DirectDraw and Direct3D, the pixels read back.
#include "tests/game/platform/DisplayFixture.h"

#include "game/flow/EffectObj.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/records/GameGlobals.h"
#include "game/stage/DeviceDrawSink.h"
#include "game/stage/StageBlocks.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

namespace {

const std::vector<std::string> kMap = {"...", ".P.", "###"};
const uint32_t kMagenta = 0xFF00FF, kGrey = 0x202020, kRed = 0xFF0000, kBlue = 0x0000FF;

// Cell (column, row) of the 64 × 480 block sheet is coloured (column × 64 + 32, row × 16, 0x40)
// inside a transparent frame of two dots.
uint32_t BlockColour(int column, int row)
{
    return static_cast<uint32_t>((column * 64 + 32) << 16 | (row * 16) << 8 | 0x40);
}

// The block sheet, and Effect 1: 16 × 16 cells, two frames of 0.1 s, the strip red then blue
// with a transparent frame; everything loaded into the game's tables, put back after.
class cCellScene {
public:
    cCellScene()
    {
        WriteBmp24("block.bmp", 64, 480, [](int x, int y) {
            if (x % 32 < 2 || y % 32 < 2 || x % 32 > 29 || y % 32 > 29)
                return kMagenta;
            return BlockColour(x / 32, y / 32);
        });
        WriteBmp24("effect.bmp", 32, 16, [](int x, int y) {
            if (x % 16 < 2 || y < 2)
                return kMagenta;
            return x < 16 ? kRed : kBlue;
        });
        REQUIRE(DDCreateSurfaceFromFile(&g_Surfaces[IMG_BLOCK], "block.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
        m_Saved.Assign(g_EffectSurfaces);
        g_EffectSurfaces.assign(2, DDSURFACEDATA());
        REQUIRE(DDCreateSurfaceFromFile(&g_EffectSurfaces[0], "effect.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
        REQUIRE(DDCreateSurfaceFromFile(&g_EffectSurfaces[1], "effect.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
        g_Database.m_vEffects.resize(2);
        cEdEffect& effect = g_Database.m_vEffects[1];
        effect.m_nWidth = effect.m_nHeight = 16;
        effect.m_vFrames.resize(2);
        effect.m_vFrames[0].m_nFrame = 0;
        effect.m_vFrames[1].m_nFrame = 1;
        effect.m_vFrames[0].m_nTime = effect.m_vFrames[1].m_nTime = 1;
        m_Data.BuildTables();
        SetDrawSink(&m_Sink);
    }
    ~cCellScene()
    {
        SetDrawSink(nullptr);
        for (DDSURFACEDATA& surface : g_EffectSurfaces)
            DDReleaseSurface(&surface);
        g_EffectSurfaces.Assign(m_Saved);
        DDReleaseSurface(&g_Surfaces[IMG_BLOCK]);
    }

private:
    cDatabaseFixture m_Data;
    cCheckedVector<DDSURFACEDATA> m_Saved;
    cDeviceDrawSink m_Sink;
};

uint32_t Rgb(DDSURFACEDATA* surface, int x, int y)
{
    return ReadPixel(surface, x, y) & 0xFFFFFF;
}

// Draws block 16 (column 1, row 1) at (0, 0), effect 1 unscaled at (32, 0) for seven frames (the
// second cell by then) and stretched to 32 × 32 at (0, 32), then reads the pixels back.
void DrawAndCheck()
{
    cStageFixture stage(kMap);
    stage.Scene().m_ScrollX.m_dPos = 0;
    stage.Scene().m_ScrollY.m_dPos = 0;
    cCellScene scene;
    DDSURFACEDATA target;
    REQUIRE(DDCreateSurface(&target, 64, 64, 0, 0, 0, 0, 0));
    DDFillSurface(&target, 5);

    cEdBlock block;
    block.m_sGraphic = 16;
    DrawCell(block, &target, 0, 0);
    cEffectObj effect(1, 32, 0, 16, 16, 0);
    for (int i = 0; i < 7; ++i)
        CHECK(effect.Draw(&target, 0) == 0);
    cEffectObj stretched(1, 0, 32, 32, 32, 0);
    CHECK(stretched.Draw(&target, 0) == 0);

    CHECK(Rgb(&target, 0, 0) == kGrey);  // the cell's frame is transparent
    CHECK(Rgb(&target, 5, 5) == BlockColour(1, 1));
    CHECK(Rgb(&target, 29, 29) == BlockColour(1, 1));
    CHECK(Rgb(&target, 33, 1) == kGrey);
    CHECK(Rgb(&target, 40, 8) == kBlue);  // the effect's second cell
    CHECK(Rgb(&target, 1, 33) == kGrey);
    CHECK(Rgb(&target, 10, 50) == kRed);  // its first cell, twice the size
    CHECK(Rgb(&target, 24, 60) == kRed);
    DDReleaseSurface(&target);
}

} // namespace

TEST_CASE("Direct3D: a block cell and effect frames reach an offscreen surface")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    DDSetTransmit(255, 0, 255);
    g_DD.palSource[5] = {0x20, 0x20, 0x20, 0};
    DrawAndCheck();
}

TEST_CASE("DirectDraw: a block cell and effect frames reach an offscreen surface")
{
    DisplayTest t;
    if (!t.StartDirectDraw(32))
        return;
    DDSetTransmit(255, 0, 255);
    g_DD.palSource[5] = {0x20, 0x20, 0x20, 0};
    DrawAndCheck();
}
