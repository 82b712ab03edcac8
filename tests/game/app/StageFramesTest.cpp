// A busy stage played frame by frame draws the same dots under Direct3D as under the memory
// display, both at 32 bits: characters of every effect kind (plain, tinted, giant, each kind twice
// over one cell with a character without effect between), screen effects, messages with and
// without a window and a self-updating one without, items, shots, explosions and pictures. Each
// of its 200 frames is read before it is shown and compared dot by dot with the memory display's.
#include "bench/GroundStage.h"
#include "bench/StageBenchSetup.h"
#include "game/app/GameStartup.h"
#include "game/flow/CharaEffectModes.h"
#include "game/flow/CharaList.h"
#include "game/flow/DisplayObj.h"
#include "game/flow/EffectInst.h"
#include "game/flow/GraphicCells.h"
#include "game/flow/PresentCommands.h"
#include "game/flow/ShotObject.h"
#include "game/flow/SpawnInfo.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/Display.h"
#include "game/platform/Font.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/records/RunTimeTables.h"
#include "game/stage/DeviceDrawSink.h"
#include "game/stage/Hero.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageScene.h"
#include "records/CommandNames.h"
#include "records/Database.h"
#include "records/EdCommand.h"
#include "records/EdShot.h"
#include "records/EdStage.h"
#include "records/EffectKindTables.h"
#include "records/SystemIni.h"
#include "tests/game/app/FrameCompare.h"
#include "tests/game/platform/DisplayFixture.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/ShippedProject.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <d3d9.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace frame_compare;

constexpr int kFrames = 200;
constexpr int kStageW = 20, kStageH = 15;
constexpr int kCell = 32;
// The sample's character graphics 1 and 2: each pair on one cell is one of each.
constexpr int kSampleGraphics = 2;
constexpr int kShots = 60, kShotSpeeds = 5, kExplosions = 8;
// How far a screen effect of the stage moves a dot at most (the wave's and the split's 40 dots,
// the mosaic's cells of 12).
constexpr int kEffectReach = 48;

// Parameters of each character effect kind (entry k of the database is kind k): each runs for a
// second or two, over again (the characters' effects loop).
const std::vector<std::vector<int>> kEffectParams = {
    {},                 // plain
    {10, 0, 24},        // 破裂
    {10, 0, 24, 4},     // 分割（横）
    {10, 0, 24, 4},     // 分割（縦）
    {10, 0, 24, 2, 2},  // 波（横）
    {10, 0, 24, 2, 2},  // 波（縦）
    {10, 3},            // 点滅
    {10, 0, 720},       // 回転A
    {10, 0, 720},       // 回転B
    {10, 4, 256},       // 回転（奥）
    {10, 16, 0, 2},     // 円
    {10, 32, 56},       // 拡大
    {10, 10, 30, 0, 0}, // レンズ
    {10, 1, 4, 40},     // 色変化
    {10, 9999},         // 半透明
    {15, 1, 9},         // モザイク
    {15, 1, 4},         // ぼかし
};

// The screen effects, each started at its frame: a mosaic, a wave and a split (entries 1 to 3).
struct ScreenEffectSpec {
    int nKind;
    std::vector<int> params;
    int nStart;
};
const ScreenEffectSpec kScreenEffects[] = {
    {13, {10, 1, 12}, 20},
    {6, {10, 0, 40, 4, 8}, 85},
    {4, {10, 0, 40, 15}, 145},
};

// The project's settings, its effect database and pictures, the character and screen effects
// built here, and the tables the start-up builds from them.
bool LoadDatabases()
{
    if (!ReadProjectSettings() || !LoadEffectsAndPictures())
        return false;
    g_Database.m_vCharaEffects.clear();
    for (int kind = 0; kind < kCharaEffectKinds; ++kind) {
        cEdCharaEffect effect;
        effect.SetDefaults();
        effect.m_nKind = kind;
        for (int i = 0; i < kEffectParamCount; ++i)
            effect.m_nParams[i] = i < static_cast<int>(kEffectParams[kind].size()) ? kEffectParams[kind][i] : 0;
        g_Database.m_vCharaEffects.push_back(effect);
    }
    g_Database.m_vScrEffects.assign(1, cEdScrEffect());
    for (const ScreenEffectSpec& spec : kScreenEffects) {
        cEdScrEffect effect;
        effect.m_nKind = spec.nKind;
        for (int i = 0; i < 5; ++i)
            effect.m_nParams[i] = i < static_cast<int>(spec.params.size()) ? spec.params[i] : 0;
        g_Database.m_vScrEffects.push_back(effect);
    }
    BuildDatabaseEffects();
    return true;
}

// The stage: ground on the last two rows, the hero at the left, and for each effect kind a band
// of cells: a plain pair, a tinted pair and a giant pair, each pair one of each sample graphic on
// one cell with a character without effect between them. Four kinds a band of three rows, five
// columns a kind; items on the free cells of the bottom row.
void BuildStage()
{
    cEdStage& stage = g_StageLoadBuffer;
    ResetGroundStage(stage, kStageW, kStageH);
    stage.m_vBacks.clear();
    PlaceGroundChara(stage, {0, 0, kStageH - 3, 1});
    // Plain pairs of every kind first, then the tinted ones, then the giants: each tinted or giant
    // character is drawn after other characters.
    for (int variant = 0; variant < 3; ++variant) {
        for (int kind = 1; kind < kCharaEffectKinds; ++kind) {
            const int band = (kind - 1) / 4, column = 5 * ((kind - 1) % 4);
            const int giant = variant == 2 ? 2 : 1, tint = variant == 1 ? kTint : 0;
            PlaceGroundChara(stage, {1, column + variant, 3 * band, 1, kind, giant, tint});
            PlaceGroundChara(stage, {1, column + variant, 3 * band, 2});
            PlaceGroundChara(stage, {1, column + variant, 3 * band, 2, kind, giant, tint});
        }
    }
    for (int column = 2; column < kStageW; column += 3) {
        cEdItem item;
        item.m_sGraphic = int16_t(1 + column % 2);
        item.m_bShowOverHead = 1;
        item.m_sPosX = int16_t(column);
        item.m_sPosY = int16_t(kStageH - 3);
        stage.m_vItemLayer.push_back(item);
    }
    g_Stage.CopySettings(stage, 1);
}

void StartScreenEffect(int entry)
{
    cEdCommand command = BenchCommand(CMD_SCR_EFFECT);
    command.m_vParams.At(0) = entry;
    ExecScreenEffect(Player[0], command);
}

// Keeps kShots shots flying across the view from the hero's side, and kExplosions explosions on
// the characters in turn.
void TopUp(int& serial)
{
    StageScene& scene = *g_pStageScene;
    std::vector<cShotObject*> leaving;
    for (cShotObject& shot : scene.m_Shots)
        if (shot.m_dX > kViewW - 24)
            leaving.push_back(&shot);
    for (cShotObject* shot : leaving)
        EraseShotFromStage(*shot);
    cEdShot record;
    record.m_cFaction = 0;
    while (static_cast<int>(scene.m_Shots.size()) < kShots) {
        record.m_sGraphic = int16_t(1 + serial % kSampleGraphics);
        cSpawnInfo spawn;
        spawn.m_dVX = 1 + serial % kShotSpeeds;
        spawn.m_nX = (serial * 53) % 560;
        spawn.m_nY = 8 + (serial * 37) % 380;
        cShotObject shot;
        shot.SetupFromShooter(scene.m_nShotSerial++, Player[0], 0, record, spawn);
        AddShotToStage(shot);
        ++serial;
    }
    cEdCommand effect = BenchCommand(CMD_EFFECT);
    effect.m_vParams.At(0) = kStageBenchExplosion;
    effect.m_vParams.At(1) = EFFECT_AT_CHARA;
    effect.m_vParams.At(6) = 100;
    while (static_cast<int>(scene.m_EffectObjs.size()) < kExplosions && !g_Charas.empty()) {
        auto it = g_Charas.begin();
        std::advance(it, (serial * 11) % static_cast<int>(g_Charas.size()));
        ExecEffect(*it, effect);
        ++serial;
    }
}

Area Around(const Area& a, const Area& b)
{
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.x + a.w, b.x + b.w) - left, std::max(a.y + a.h, b.y + b.h) - top};
}

// The device sink of the frames, which notes where texts show: a text drawn onto the screen, or
// onto a surface (a message's) where that surface is drawn onto the screen.
class cTextAreas final : public cDeviceDrawSink {
public:
    void Text(DDSURFACEDATA* dst, cFont& font, int x, int y, const char* text) override
    {
        cDeviceDrawSink::Text(dst, font, x, y, text);
        const TextExtent extent = font.Measure(text);
        const Area area = {x - kTextMargin, y - kTextMargin, extent.nWidth + 2 * kTextMargin,
                           extent.nHeight + 2 * kTextMargin};
        if (dst == &BackBuffer) {
            m_Frame.push_back(area);
            return;
        }
        // A message's surface is written anew as its text changes: the area around all its texts.
        const auto known = m_OnSurfaces.find(dst);
        m_OnSurfaces[dst] = known == m_OnSurfaces.end() ? area : Around(known->second, area);
    }
    void Blt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags) override
    {
        cDeviceDrawSink::Blt(dst, x, y, w, h, src, sx, sy, flags);
        Shown(dst, x, y, w, h, src, sx, sy);
    }
    // The text areas of the frame drawn since the last call.
    std::vector<Area> TakeFrame()
    {
        std::vector<Area> areas;
        areas.swap(m_Frame);
        return areas;
    }

private:
    // Glyphs may reach beyond the text's measure by their outline.
    static constexpr int kTextMargin = 2;

    void Shown(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy)
    {
        if (dst != &BackBuffer)
            return;
        for (const auto& [surface, area] : m_OnSurfaces) {
            if (surface != src)
                continue;
            const int left = std::max(area.x, sx), top = std::max(area.y, sy);
            const int right = std::min(area.x + area.w, sx + w), bottom = std::min(area.y + area.h, sy + h);
            if (left < right && top < bottom)
                m_Frame.push_back({x + left - sx, y + top - sy, right - left, bottom - top});
        }
    }

    std::vector<Area> m_Frame;
    std::map<const DDSURFACEDATA*, Area> m_OnSurfaces;
};

// A frame of the stage: its dots (24 bits a dot) and the areas where the two displays draw
// differently by design.
struct StageFrame {
    const uint8_t* rgb;
    std::vector<Area> leftOut;
};

// Plays the stage on the display opened (32 bits), kFrames frames after its start; frame(n, f)
// gets each frame before it is shown. False when the fonts or the stage did not start.
bool PlayStage(const std::function<void(int, const StageFrame&)>& frame)
{
    if (!PrepareBenchDisplay())
        return false;
    cTextAreas sink;
    SetDrawSink(&sink);
    BuildStage();
    StageScene* scene = StartStageScene();
    const bool started = scene->m_nState == 2;
    if (started) {
        ShowBenchPicture(1, EFFECT_AT_SCREEN_CELL, 1, 1, 0);
        ShowBenchPicture(2, EFFECT_AT_SCREEN_CELL, 9, 10, 1);
        ShowBenchMessage(Player[0], false, 11, 9, "ゴールはすぐそこ", 1, 0);
        ShowBenchMessage(Player[0], false, 2, 10, "窓なしの言葉", 0, 0);
        ShowBenchMessage(Player[0], false, 8, 11, "#S1.", 0, 1);
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(kViewW) * kViewH * 3);
    int serial = 0;
    for (int n = 0; n < kFrames && started; ++n) {
        for (size_t k = 0; k < std::size(kScreenEffects); ++k)
            if (kScreenEffects[k].nStart == n)
                StartScreenEffect(static_cast<int>(k) + 1);
        scene->m_StageVars.At(1) = n * 7;
        TopUp(serial);
        sink.TakeFrame();
        const bool effect = scene->m_ScrEffect.m_nEffect != 0;
        scene->Run();
        ReadFrame(rgb.data());
        StageFrame f = {rgb.data(), sink.TakeFrame()};
        AddOwnWayCharas(f.leftOut);
        // A screen effect moves and mixes the dots of the frame drawn so far.
        if (effect)
            for (Area& area : f.leftOut)
                area = {area.x - kEffectReach, area.y - kEffectReach, area.w + 2 * kEffectReach,
                        area.h + 2 * kEffectReach};
        frame(n, f);
        DDPresent(60, 0, 0);
    }
    EndStageScene(scene);
    SetDrawSink(nullptr);
    ReleaseGameFonts();
    return started;
}

FrameDiff Compare(const uint8_t* expected, const StageFrame& drawn)
{
    const std::vector<uint8_t> leftOut = AreaMask(drawn.leftOut);
    FrameDiff diff;
    for (int i = 0; i < kViewW * kViewH; ++i) {
        if (leftOut[static_cast<size_t>(i)] || Matches(expected, drawn.rgb, i, 0))
            continue;
        if (diff.nDots++ == 0) {
            diff.x = i % kViewW;
            diff.y = i / kViewW;
        }
    }
    return diff;
}

} // namespace

// What the two displays may draw differently, by design, and so is not compared:
// - texts: the memory display has no glyph rasteriser and draws none (the areas the sink saw texts
//   drawn into, on the screen or on a message's surface wherever it is shown);
// - the rotating characters (回転A, 回転B): the device turns the quad and samples it, the memory
//   display turns dot by dot (their cell and the reach of its turned corners);
// - the characters washed toward a colour (色変化): the device blends by its own alpha per degree,
//   the memory display by the palette's blend table (their cell);
// - a dot of a translucent character may be one step off in each channel: the device's blending
//   rounds where the memory display's table rounds the other way;
// - while a screen effect runs, the areas above grow by its reach (its widest shift or cell).
TEST_CASE("a busy stage shows every frame under Direct3D with the dots of the memory display")
{
    DisplayTest t;
    GlobalsKept kept;
    CopyShippedProject(true);
    REQUIRE(LoadDatabases());
    const size_t frameBytes = static_cast<size_t>(kViewW) * kViewH * 3;
    std::vector<uint8_t> memory(frameBytes * kFrames);
    REQUIRE(DDInitMemory(kViewW, kViewH, 32, g_Surfaces, ImageTable, kImageCount));
    REQUIRE(PlayStage([&](int n, const StageFrame& f) { std::memcpy(&memory[frameBytes * n], f.rgb, frameBytes); }));
    DDRelease();
    const bool opened =
        DDInit(1, t.window.m_hWnd, kViewW, kViewH, 32, 0, 1, 1, 60, 0, g_Surfaces, ImageTable, kImageCount);
    if (!t.Opened(opened, "Direct3D 9"))
        return;
    int framesDiffering = 0;
    std::string firstFrames;
    REQUIRE(PlayStage([&](int n, const StageFrame& f) {
        const FrameDiff diff = Compare(&memory[frameBytes * n], f);
        if (diff.nDots == 0)
            return;
        if (framesDiffering++ < 8)
            firstFrames += " frame " + std::to_string(n) + ": " + std::to_string(diff.nDots) + " dots from (" +
                           std::to_string(diff.x) + ", " + std::to_string(diff.y) + ");";
    }));
    CHECK_MESSAGE(framesDiffering == 0, framesDiffering << " of " << kFrames << " frames differ:" << firstFrames);
}
