// What the tests that play a stage under the memory display and under Direct3D share to compare
// their frames: the game's globals they change kept, the database's effects made the game's with
// an invisible invincibility tint, the stage started, the back buffer read back, the areas the two displays draw each
// their own way, and the comparison of dots within the blend rounding.
#pragma once

#include "game/app/GameStartup.h"
#include "bench/StageBenchSetup.h"
#include "game/flow/CharaEffectModes.h"
#include "game/flow/CharaList.h"
#include "game/flow/EffectInst.h"
#include "game/flow/GraphicCells.h"
#include "game/platform/Display.h"
#include "game/platform/SurfaceLock.h"
#include "game/records/GameGlobals.h"
#include "game/records/RunTimeTables.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageScene.h"
#include "records/EdStage.h"
#include "records/PlayState.h"
#include "records/SystemIni.h"
#include "tests/support/DatabaseFixture.h"

#include <doctest/doctest.h>

#include <d3d9.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace frame_compare {

constexpr int kViewW = 640, kViewH = 480;
// How far a blended dot's channel may round the other way on the device.
constexpr int kBlendRounding = 1;
// The kinds of character effect whose dots the displays make each their own way: the rotations
// and the wash toward a colour.
constexpr int kRotateA = 7, kRotateB = 8, kColourWash = 13;
// The invincibility tint of the tinted characters: white under modulation, which leaves every dot
// as it is. The characters still take every route a tinted character takes on the device (its
// cell tinted into work, the filters drawn with the tint), and their dots stay those the memory
// display draws, which shows no tint.
constexpr int kTint = 1;

// What a test changes of the game's globals, put back after it.
struct GlobalsKept {
    cDatabaseFixture database;
    DDCOLORBLOCK tint = g_InvincibleTints[kTint];
    cSystemIni ini = g_SystemIni;
    cEdStage stage = g_Stage;
    int32_t gameMode = g_nGameMode, prevScene = g_nPrevScene, fadeFrames = g_nFadeFrames;
    ~GlobalsKept()
    {
        g_InvincibleTints[kTint] = tint;
        g_System.SetDefaults();
        g_SystemIni = ini;
        g_Stage = stage;
        g_StageLoadBuffer = cEdStage();
        g_nGameMode = gameMode;
        g_nPrevScene = prevScene;
        g_nFadeFrames = fadeFrames;
        g_PlayState.Reset();
    }
};

// The effects of g_Database made the game's (their reverse lists and instances), invincibility
// shown by its effect, with tint kTint.
inline void BuildDatabaseEffects()
{
    FillReverseEffectLists(g_Database);
    BuildCharaEffectInsts(g_CharaEffectInsts, g_CharaEffectInstsRev);
    BuildScrEffectInsts(g_ScrEffectInsts, g_ScrEffectInstsRev);
    g_System.m_bInvincibleEffect = 1;
    g_InvincibleTints[kTint] = {0xFFFFFFFF, D3DTOP_MODULATE};
}

// The stage built into g_StageLoadBuffer, started as the game starts a stage file and run until it
// plays (its state 2; at most 200 frames), its fade in stepping `fadeStep` degrees a frame (90
// frames at 1). The scene is the caller's to end.
inline StageScene* StartStageScene(int fadeStep = 1)
{
    PlayAsStageFile();
    g_nFadeFrames = fadeStep;
    auto* scene = new StageScene;
    g_pStageScene = scene;
    for (int n = 0; n < 200 && scene->m_nState != 2; ++n) {
        scene->Run();
        DDPresent(60, 0, 0);
    }
    return scene;
}

// The back buffer as the frame shows it, 24 bits a dot.
inline void ReadFrame(uint8_t* rgb)
{
    cSurfaceLock lock;
    REQUIRE(lock.Lock(&BackBuffer, 32, true));
    for (int y = 0; y < kViewH; ++y) {
        const BYTE* p = lock.PixelAt(0, y);
        uint8_t* out = rgb + static_cast<size_t>(y) * kViewW * 3;
        for (int x = 0; x < kViewW; ++x, p += 4, out += 3) {
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
        }
    }
}

// A rectangle of the screen, in dots.
struct Area {
    int x, y, w, h;
};

// The areas of the characters drawn each display's own way: a turned cell reaches out by up to
// its half diagonal.
inline void AddOwnWayCharas(std::vector<Area>& areas)
{
    for (const cCharaObject& chara : g_Charas) {
        const int kind = CharaEffectKind(chara);
        if (kind != kRotateA && kind != kRotateB && kind != kColourWash)
            continue;
        const int reach = kind == kColourWash ? 0 : chara.m_nGraphW / 4 + 2;
        areas.push_back({chara.m_nScrLeft - reach, chara.m_nScrTop - reach, chara.m_nGraphW + 2 * reach,
                         chara.m_nGraphH + 2 * reach});
    }
}

// The dots of a frame that differ beyond what the displays may, and where the first of them is.
struct FrameDiff {
    long nDots = 0;
    int x = -1, y = -1;
};

// Whether dot i of the drawn frame is one the memory display drew within `reach` dots of it, each
// channel within the blend rounding.
inline bool Matches(const uint8_t* expected, const uint8_t* drawn, int i, int reach)
{
    const uint8_t* d = drawn + 3 * i;
    const int x = i % kViewW, y = i / kViewW;
    for (int v = std::max(y - reach, 0); v <= std::min(y + reach, kViewH - 1); ++v)
        for (int u = std::max(x - reach, 0); u <= std::min(x + reach, kViewW - 1); ++u) {
            const uint8_t* e = expected + 3 * (static_cast<size_t>(v) * kViewW + u);
            if (std::abs(e[0] - d[0]) <= kBlendRounding && std::abs(e[1] - d[1]) <= kBlendRounding &&
                std::abs(e[2] - d[2]) <= kBlendRounding)
                return true;
        }
    return false;
}

// Which dots of the screen lie in one of the areas.
inline std::vector<uint8_t> AreaMask(const std::vector<Area>& areas)
{
    std::vector<uint8_t> mask(static_cast<size_t>(kViewW) * kViewH, 0);
    for (const Area& a : areas)
        for (int y = std::max(a.y, 0); y < std::min(a.y + a.h, kViewH); ++y)
            for (int x = std::max(a.x, 0); x < std::min(a.x + a.w, kViewW); ++x)
                mask[static_cast<size_t>(y) * kViewW + x] = 1;
    return mask;
}

} // namespace frame_compare
