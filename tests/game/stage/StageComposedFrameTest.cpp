// A drawn stage frame is the same, pixel for pixel, as the memory back end draws it when DirectDraw
// composes it in system memory, and the same as DirectDraw's own blits draw it but for the
// stretched blit, which DirectDraw samples by a rule of its own.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/DirectDrawFrame.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/stage/DeviceDrawSink.h"
#include "game/stage/StageScene.h"
#include "records/EdStage.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The frame of a 20 × 15 stage: an opaque background, an auto-scrolled keyed one and a keyed one
// in front (pictures from a file with a transparent diagonal), the block layers, a fill, a blit
// cut at the screen's edge, a stretched blit and a translucent one (which reads the back buffer's
// pixels in the middle of the frame), presented; empty when the back end cannot run here.
std::vector<uint8_t> StageFramePixels(TestBackEnd kind)
{
    DisplayTest t;
    if (!t.Start(kind))
        return {};
    g_DD.palSource[3] = {0x30, 0xC0, 0x60, 0};
    DDSetTransmit(255, 0, 255);
    WriteBmp24("back.bmp", 96, 64, [](int x, int y) {
        return (x + y) % 9 < 2 ? 0xFF00FFu : static_cast<uint32_t>((x * 2) << 16 | (y * 3) << 8 | 0x40);
    });
    cDeviceDrawSink sink;
    SetDrawSink(&sink);
    std::vector<std::string> rows(15, std::string(20, '.'));
    rows[13] = rows[14] = std::string(20, '#');
    rows[12][4] = 'P';
    cStageFixture stage(rows);
    StageScene& scene = stage.Scene();
    DDSURFACEDATA* blocks = &g_Surfaces[IMG_BLOCK];
    for (int slot : {0, 1, 2})
        REQUIRE(DDCreateSurfaceFromFile(&g_Surfaces[IMG_BACKGROUND1 + slot], "back.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(blocks, 256, 256, 1, 0, 0, 0, 0));
    DDFillRectRGB(blocks, 0, 0, 256, 256, 0xFFFF00FF);
    DDFillRectRGB(blocks, 0, 32, 32, 32, 0xFF805020);
    DDFillRectRGB(blocks, 4, 36, 24, 24, 0xFFC09040);
    cCheckedVector<cEdStageBack> saved = g_StageLoadBuffer.m_vBacks;
    g_StageLoadBuffer.m_vBacks.assign(8, cEdStageBack());
    for (int slot = 0; slot < 8; ++slot) {
        cEdStageBack& back = g_StageLoadBuffer.m_vBacks[slot];
        back.m_bShowFromStart = slot < 3;
        back.m_bFront = slot == 2;
    }
    g_StageLoadBuffer.m_vBacks[1].m_bAutoScrollX = 1;
    g_StageLoadBuffer.m_vBacks[1].m_dPosX = 37;
    scene.m_ScrollX.m_dPos = 347;
    scene.m_ScrollY.m_dPos = 330;

    DDSURFACEDATA* back = &g_Surfaces[IMG_BACKGROUND1];
    scene.DrawBackgrounds(&BackBuffer, 0);
    scene.DrawBlocks(0);
    DrawSink().FillRect(&BackBuffer, 10, 10, 50, 20, 3);
    DrawSink().Blt(&BackBuffer, 600, 300, 96, 64, back, 0, 0, 1);
    DrawSink().BltEx(&BackBuffer, 200, 50, 64, 48, blocks, 0, 32, 32, 32, 1);
    DrawSink().BltBlend(&BackBuffer, 100, 100, 96, 64, back, 0, 0, 1, 128);
    DrawSink().Blt(&BackBuffer, 120, 120, 32, 32, blocks, 0, 32, 1);
    scene.DrawBlocks(1);
    scene.DrawBackgrounds(&BackBuffer, 1);
    DDPresentBackBuffer(0, 1);
    std::vector<uint8_t> pixels = SurfaceRGB(&BackBuffer, 640, 480);

    g_StageLoadBuffer.m_vBacks = saved;
    for (int slot : {0, 1, 2})
        DDReleaseSurface(&g_Surfaces[IMG_BACKGROUND1 + slot]);
    DDReleaseSurface(blocks);
    SetDrawSink(nullptr);
    return pixels;
}

// The stretched blit's rectangle: DirectDraw's own stretch samples its source by a rule of its own;
// the composed frame stretches as the memory back end does.
const RECT kStretched = {200, 50, 264, 98};

// Where two frames first differ, "x,y: rrggbb rrggbb", or "" when they are the same; pixels in
// `skip` are not compared.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, const RECT& skip = {})
{
    if (a.size() != b.size())
        return "frames of different sizes";
    for (size_t i = 0; i < a.size(); i += 3) {
        const int x = static_cast<int>(i / 3 % 640), y = static_cast<int>(i / 3 / 640);
        const bool skipped = x >= skip.left && x < skip.right && y >= skip.top && y < skip.bottom;
        if (skipped || (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2]))
            continue;
        char text[64];
        std::snprintf(text, sizeof text, "%d,%d: %02x%02x%02x %02x%02x%02x", x, y, a[i], a[i + 1], a[i + 2], b[i],
                      b[i + 1], b[i + 2]);
        return text;
    }
    return "";
}

} // namespace

TEST_CASE("a stage frame composed in system memory under DirectDraw has the pixels of the memory back end, and of "
          "DirectDraw's blits but for its own stretch")
{
    const std::vector<uint8_t> memory = StageFramePixels(TestBackEnd::Memory);
    REQUIRE(!memory.empty());
    const std::vector<uint8_t> composed = StageFramePixels(TestBackEnd::DD7);
    SetComposedFrames(false);
    const std::vector<uint8_t> blitted = StageFramePixels(TestBackEnd::DD7);
    SetComposedFrames(true);
    if (composed.empty() || blitted.empty())
        return;  // reported by the display's start
    CHECK(FirstDifference(composed, blitted, kStretched) == "");
    CHECK(FirstDifference(composed, memory) == "");
}
