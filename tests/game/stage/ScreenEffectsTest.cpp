// Screen effects: the frame in which each of the 14 handlers ends (kind 0 never), draw-only
// frames that do not advance, the shake and split arithmetic without a run time or parts, every
// handler drawing on each back end, and a drawn stage against its reference pixels.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Blit.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/stage/DeviceDrawSink.h"
#include "game/stage/ScreenEffects.h"
#include "game/stage/StageBlocks.h"
#include "game/stage/StageScene.h"
#include "records/EdStage.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct EffectSpec {
    const char* name;
    int kind;
    std::vector<int> params;
    int expected;  // the frame that ends it; 0 never
};

// Run time 1 s each; the ramps move by whole dots a frame, so every sum is exact.
const std::vector<EffectSpec> kEffects = {
    {"none", 0, {}, 0},
    {"移動", 1, {10, 0, 0, 600, 0}, 67},
    {"振動（横）", 2, {10, 4, 4}, 67},
    {"振動（縦）", 3, {10, 4, 4}, 67},
    {"分割（横）", 4, {10, 0, 60, 15}, 61},
    {"分割（縦）", 5, {10, 0, 60, 20}, 61},
    {"波（横）", 6, {10, 0, 60, 4, 8}, 61},
    {"波（縦）", 7, {10, 0, 60, 4, 10}, 61},
    {"点滅", 8, {10, 10}, 67},
    {"回転", 9, {10, 0, 1440}, 61},
    {"円", 10, {10, 640, 40, 8}, 61},
    {"拡大", 11, {10, 640, 1240}, 61},
    {"レンズ", 12, {10, 1500, 900, 0, 0}, 61},
    {"モザイク", 13, {10, 1, 61}, 61},
};

// The ScrEffect list of the specs (entry k + 1 for spec k) with its prototypes.
void BuildEffects(cDatabaseFixture& data, const std::vector<EffectSpec>& specs)
{
    g_Database.m_vScrEffects.resize(specs.size() + 1);
    g_Database.m_vScrEffects[0].m_nKind = 0;
    for (std::size_t k = 0; k < specs.size(); ++k) {
        cEdScrEffect& entry = g_Database.m_vScrEffects[k + 1];
        entry.m_nKind = specs[k].kind;
        for (int p = 0; p < 5; ++p)
            entry.m_nParams[p] = p < static_cast<int>(specs[k].params.size()) ? specs[k].params[p] : 0;
    }
    data.BuildTables();
}

// Frames until the effect has ended, every third one draw-only (not counted); 0 after `limit`.
int ScreenEffectsFramesToEnd(StageScene& scene, int limit)
{
    for (int n = 1; n <= limit; ++n) {
        scene.RunScreenEffect(1);
        scene.RunScreenEffect(0);
        if (scene.m_ScrEffect.m_nEffect == 0)
            return n;
    }
    return 0;
}

std::string ScreenshotFolder()
{
    const char* folder = std::getenv("KIT_SCREENSHOT_DIR");
    if (folder && *folder)
        return std::string(folder) + "\\";
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string path = exe;
    path = path.substr(0, path.find_last_of("\\/") + 1) + "screenshots";
    CreateDirectoryA(path.c_str(), nullptr);
    return path + "\\";
}

// The back buffer as a PNG for a person to look at: <name>_<back end>.png in the screenshot folder.
void SaveStageScreenshot(const std::string& name, TestBackEnd kind)
{
    const char* suffix = kind == TestBackEnd::D3D9 ? "d3d9" : kind == TestBackEnd::DD7 ? "ddraw" : "memory";
    const std::string path = ScreenshotFolder() + name + "_" + suffix + ".png";
    std::vector<uint8_t> rgb = SurfaceRGB(&BackBuffer, 640, 480);
    CHECK(stbi_write_png(path.c_str(), 640, 480, 3, rgb.data(), 640 * 3) != 0);
}

uint32_t Rgb(int x, int y)
{
    return ReadPixel(&BackBuffer, x, y) & 0xFFFFFF;
}

} // namespace

TEST_CASE("each handler ends at its step, kind 0 never, and draw-only frames do not advance them")
{
    cDatabaseFixture data;
    BuildEffects(data, kEffects);
    cStageFixture stage({"P."});
    for (std::size_t k = 0; k < kEffects.size(); ++k) {
        CAPTURE(kEffects[k].name);
        StageScene& scene = stage.Scene();
        scene.m_ScrEffect.Set(static_cast<int16_t>(k + 1), EFFECT_PLAY_NORMAL, 0);
        CHECK(ScreenEffectsFramesToEnd(scene, 500) == kEffects[k].expected);
        scene.m_ScrEffect.Reset();
    }
    // Reversed and back and forth runs end as the instance says.
    StageScene& scene = stage.Scene();
    scene.m_ScrEffect.Set(10, EFFECT_PLAY_REVERSE, 0);
    CHECK(ScreenEffectsFramesToEnd(scene, 500) == 61);
    scene.m_ScrEffect.Set(10, EFFECT_PLAY_RETURN, 0);
    CHECK(ScreenEffectsFramesToEnd(scene, 500) == 122);
}

TEST_CASE("the shake turns at its width; without a run time or parts the motion stays still")
{
    CHECK(ShakeSpeed(10, 4, 4) == doctest::Approx(64.0 / 60));
    CHECK(ShakeSpeed(0, 4, 4) == 0);
    CHECK(ShakeSpeed(-3, 4, 4) == 0);
    double offset = 0;
    int direction = 0;
    std::vector<double> offsets;
    for (int n = 0; n < 6; ++n) {
        StepShake(offset, direction, 1.5, 2);
        offsets.push_back(offset);
    }
    CHECK(offsets == std::vector<double>{1.5, 2, 0.5, -1, -2, -0.5});

    struct Case {
        int extent, splits, expected;
    } cases[] = {{480, 15, 32}, {480, 7, 69}, {640, 20, 32}, {480, 0, 480}, {640, -2, 640}};
    for (const Case& c : cases) {
        CAPTURE(c.splits);
        CHECK(SplitStripSize(c.extent, c.splits) == c.expected);
    }

    // Damaged entries: a shake without a run time and a split without parts still end.
    cDatabaseFixture data;
    BuildEffects(data, {{"shake", 2, {0, 4, 4}, 0}, {"split", 4, {10, 0, 600, 0}, 0}});
    cStageFixture stage({"P."});
    StageScene& scene = stage.Scene();
    scene.m_ScrEffect.Set(1, EFFECT_PLAY_NORMAL, 0);
    CHECK(ScreenEffectsFramesToEnd(scene, 20) > 0);
    CHECK(scene.m_ScrEffect.m_dWork == 0);
    scene.m_ScrEffect.Set(2, EFFECT_PLAY_NORMAL, 0);
    CHECK(ScreenEffectsFramesToEnd(scene, 100) == 61);
}

TEST_CASE("every screen effect draws the frame on each back end")
{
    cDatabaseFixture data;
    BuildEffects(data, kEffects);
    OnEachStartedBackEnd(DrawingBackEnds(), [](TestBackEnd kind, DisplayTest& t) {
        DDSURFACEDATA* copy = &g_Surfaces[IMG_SCREEN_COPY];
        REQUIRE(DDCreateSurface(copy, 640, 480, 0, 1, 0, 0, 0));
        cStageFixture stage({"P."});
        StageScene& scene = stage.Scene();
        Player[0].m_nScrLeft = 304;
        Player[0].m_nScrTop = 224;
        Player[0].m_nGraphW = Player[0].m_nGraphH = 32;
        for (std::size_t k = 0; k < kEffects.size(); ++k) {
            CAPTURE(kEffects[k].name);
            DDUseVirtualBackBuffer(1);  // as the stage's drawing does while an effect runs
            scene.m_ScrEffect.Set(static_cast<int16_t>(k + 1), EFFECT_PLAY_NORMAL, 0);
            for (int frame = 0; frame < 3; ++frame) {
                DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF3366CC);
                DDFillRectRGB(&BackBuffer, 300, 220, 40, 40, 0xFFCC6633);
                scene.RunScreenEffect(frame == 1);
            }
            DDUseVirtualBackBuffer(0);
            // The hero's middle shows the frame under every effect after three frames.
            CHECK(Rgb(320, 240) == 0xCC6633);
            if (kEffects[k].kind == 1)
                CHECK(Rgb(5, 5) != 0x3366CC);  // moved 20 dots right: colour 16 shows at the left
            if (kEffects[k].kind == 13)
                CHECK(Rgb(300, 220) == Rgb(301, 221));
            SaveStageScreenshot(std::string("screen_effect_") + std::to_string(kEffects[k].kind), kind);
        }
        INFO("report log: " << t.Log());
        DDReleaseSurface(copy);
    });
}

TEST_CASE("a drawn stage: backgrounds and blocks in plain copies match their reference pixels")
{
    OnEachStartedBackEnd(DrawingBackEnds(), [](TestBackEnd kind, DisplayTest&) {
        cDeviceDrawSink sink;
        SetDrawSink(&sink);
        std::vector<std::string> rows(15, std::string(20, '.'));
        rows[13] = rows[14] = std::string(20, '#');
        rows[12][4] = 'P';
        cStageFixture stage(rows);
        StageScene& scene = stage.Scene();
        // A 64 × 64 background of two colours and a block sheet whose block 1 is a framed cell.
        DDSURFACEDATA* back = &g_Surfaces[IMG_BACKGROUND1];
        DDSURFACEDATA* blocks = &g_Surfaces[IMG_BLOCK];
        REQUIRE(DDCreateSurface(back, 64, 64, 1, 0, 0, 0, 0));
        REQUIRE(DDCreateSurface(blocks, 256, 256, 1, 0, 0, 0, 0));
        DDFillRectRGB(back, 0, 0, 64, 64, 0xFF2040A0);
        DDFillRectRGB(back, 0, 0, 32, 32, 0xFF4080E0);
        DDFillRectRGB(blocks, 0, 0, 256, 256, 0xFF000000);
        DDFillRectRGB(blocks, 0, 32, 32, 32, 0xFF805020);
        DDFillRectRGB(blocks, 4, 36, 24, 24, 0xFFC09040);
        cCheckedVector<cEdStageBack> saved = g_StageLoadBuffer.m_vBacks;
        g_StageLoadBuffer.m_vBacks.assign(8, cEdStageBack());
        for (cEdStageBack& b : g_StageLoadBuffer.m_vBacks)
            b.m_bShowFromStart = 0;
        g_StageLoadBuffer.m_vBacks[0].m_bShowFromStart = 1;
        g_StageLoadBuffer.m_vBacks[0].m_dSpeedX = g_StageLoadBuffer.m_vBacks[0].m_dSpeedY = 0.5;
        scene.m_ScrollX.m_dPos = 336;  // 16 dots into the stage: the background moves 8
        scene.m_ScrollY.m_dPos = 320;

        scene.DrawBackgrounds(&BackBuffer, 0);
        scene.DrawBlocks(0);
        scene.DrawBlocks(1);
        SaveStageScreenshot("stage_blocks_backgrounds", kind);

        CHECK(Rgb(0, 0) == 0x4080E0);      // background cell (8, 0) of the light quarter
        CHECK(Rgb(23, 0) == 0x4080E0);
        CHECK(Rgb(24, 0) == 0x2040A0);     // its dark quarter from x 24
        CHECK(Rgb(56, 0) == 0x4080E0);     // the next tile
        CHECK(Rgb(100, 300) == 0x2040A0);
        CHECK(Rgb(0, 416) == 0x805020);    // the ground: stage row 13 at y 416, from x −16
        CHECK(Rgb(15, 416) == 0x805020);
        CHECK(Rgb(16, 416) == 0x805020);   // the next block's frame
        CHECK(Rgb(20, 420) == 0xC09040);   // and its middle
        CHECK(Rgb(310, 470) == 0xC09040);
        CHECK(Rgb(300, 415) != 0xC09040);

        g_StageLoadBuffer.m_vBacks = saved;
        DDReleaseSurface(back);
        DDReleaseSurface(blocks);
        SetDrawSink(nullptr);
    });
}
