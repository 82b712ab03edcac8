// Benchmark of a stage full of character effects: every kind of the character effect database
// (1 破裂 … 16 ぼかし, each with its kind's default parameters, looping), each on a plain, a tinted
// (invincible, with the Direct3D tint) and a giant character (twice the size), two overlapping
// copies of each (96 flying characters), over the busy stage's 8 backgrounds, stepped and drawn by
// the stage scene on the real display (DirectDraw in a window, then Direct3D) and presented
// without waiting for the frame's time. It prints update + draw + present as a ratio of the
// 16.7 ms frame beside the floor of 8 blits + present taken in turns with it (medians of runs),
// and each kind's cost per character as a ratio to a plain copy of the same character (the kind
// 0 draw mode: a blit, tinted for a tinted character and stretched for a giant one), each the
// median of its runs, with the load average; under Direct3D also what the timed frames asked of
// the device (draws, what ended the renderer's batch, scaled copies made) and what each kind's
// draw asked of it beyond a plain copy (draws, texture writes). The frames are
// checked as drawn: in one checked frame after the timed ones every blit onto the screen is read
// back against its source's dots, every effect draw by the change it made to the screen, and
// every character that its mode draws must have a draw onto the screen holding its centre. It exits with 1, naming the check
// ("NOT DRAWN (<check>): …"), when one failed. Run in a copy of the project with its data folder
// made (tools/bench makes one): the layers' picture is written into it, and at the end the scene
// as a stage of it (data\stg4\EffectScene.stg4_<version>, with its CharaEffect database and the
// System data's invincibility tint on), which tools/bench plays in game.exe. Between the two come
// the screen effects (ScreenEffectScene.h), each case in a process of this program, and after the
// scene's stage the stages that play them in game.exe (ScreenEffectCases.h).
#include "bench/BenchStats.h"
#include "bench/FrameReadBack.h"
#include "bench/GroundStage.h"
#include "bench/ScreenEffectCases.h"
#include "bench/ScreenEffectScene.h"
#include "bench/StageBenchSetup.h"
#include "common/WndClass.h"
#include "game/app/GameStartup.h"
#include "game/flow/CharaEffectModes.h"
#include "game/flow/CharaList.h"
#include "game/flow/EffectInst.h"
#include "game/flow/GraphicCells.h"
#include "game/platform/D3D9BackEnd.h"
#include "game/platform/Display.h"
#include "game/platform/SurfaceLock.h"
#include "game/records/GameGlobals.h"
#include "game/records/RunTimeTables.h"
#include "game/stage/DeviceDrawSink.h"
#include "game/stage/Hero.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageScene.h"
#include "records/DataFile.h"
#include "records/Database.h"
#include "records/EffectKindTables.h"
#include "records/ProjectPaths.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kKinds = kCharaEffectKinds - 1;  // the kinds with an effect, 1 … 16
enum Variant { VARIANT_PLAIN, VARIANT_TINTED, VARIANT_GIANT, kVariants };
const char* const kVariantNames[kVariants] = {"plain", "tinted", "giant"};
constexpr int kCopies = 2;
// The second copy of each character stands this many dots right of and below the first.
constexpr int kCopyShift = 12;
constexpr int kGiant = 2;
constexpr int kTint = 1;  // the first invincibility tint
// The stage is as wide as the view; each kind has a block of 5 × 3 cells of it.
constexpr int kWidth = 20, kHeight = 15;
constexpr int kBlockColumns = 5, kBlockRows = 3, kBlocksAcross = 4;
constexpr int kWarmFrames = 30;
// The frame and the floor take turns: kRounds rounds of kRoundFrames frames each.
constexpr int kRounds = 5, kRoundFrames = 60, kTurnWarmFrames = 2;
// Each kind's cost: every character of it drawn kDrawsPerCharacter times in one batch (each draw
// after a plain blit) until the display has drawn them, kCostRuns times, less the runs with the
// plain blits alone.
constexpr int kDrawsPerCharacter = 50, kCostRuns = 9;
// 円 ends at a radius that still draws, so that every checked frame shows each of its characters.
constexpr int kCircleEndRadius = 8;
// Where the scene is written as a stage of the working copy: numbered with the data version, as the
// game looks a stage up (the newest "data\\stg4\\EffectScene.stg4_<n>").
const std::string kEffectStageFile = "data\\stg4\\EffectScene.stg4_" + std::to_string(kDataVersion);

// The database: entry k holds kind k with its kind's default parameters (entry 0 none).
void BuildCharaEffects()
{
    g_Database.m_vCharaEffects.clear();
    for (int kind = 0; kind <= kKinds; ++kind) {
        cEdCharaEffect effect;
        effect.SetDefaults();
        effect.m_nKind = kind;
        for (int p = 0; p < kEffectParamCount; ++p)
            effect.m_nParams[p] = CharaEffectKindTable.Spec(kind, p).defaultValue;
        if (kind == 10)
            effect.m_nParams[2] = kCircleEndRadius;
        g_Database.m_vCharaEffects.push_back(effect);
    }
    FillReverseEffectLists(g_Database);
    BuildCharaEffectInsts(g_CharaEffectInsts, g_CharaEffectInstsRev);
}

// The stage: ground on the last two rows, the hero on the left, and per kind a block of cells
// with its plain character at the block's top-left, the tinted one below it and the giant one
// (standing on its cell, two cells high) two cells to the right of the tinted one, each placed
// twice, the second copy copyColumns cells to the right of the first (0: on the same cell, the
// copies moved apart once the stage plays).
void BuildStage(int copyColumns)
{
    cEdStage& stage = g_StageLoadBuffer;
    ResetGroundStage(stage, kWidth, kHeight);
    auto chara = [&](int control, int column, int row, int effect, int variant) {
        PlaceGroundChara(stage, {control, column, row, 1 + effect % 2, effect, variant == VARIANT_GIANT ? kGiant : 1,
                                 variant == VARIANT_TINTED ? kTint : 0});
    };
    chara(0, 0, kHeight - 3, 0, VARIANT_PLAIN);
    for (int kind = 1; kind <= kKinds; ++kind) {
        const int left = (kind - 1) % kBlocksAcross * kBlockColumns, top = (kind - 1) / kBlocksAcross * kBlockRows;
        for (int copy = 0; copy < kCopies; ++copy) {
            const int column = left + copy * copyColumns;
            chara(1, column, top, kind, VARIANT_PLAIN);
            chara(1, column, top + 1, kind, VARIANT_TINTED);
            chara(1, column + 2, top + 1, kind, VARIANT_GIANT);
        }
    }
    AddLayerBacks(stage, 2);
    g_Stage.CopySettings(stage, 1);
}

int VariantOf(const cCharaBase& chara)
{
    if (chara.m_Rec.m_cGiant == kGiant)
        return VARIANT_GIANT;
    return chara.m_Rec.m_cInvincible ? VARIANT_TINTED : VARIANT_PLAIN;
}

// The second copy of each character moved kCopyShift dots right and down of the first.
void SpreadCopies()
{
    std::vector<bool> seen(static_cast<size_t>(kCharaEffectKinds * kVariants), false);
    for (cCharaObject& chara : g_Charas) {
        const size_t key = static_cast<size_t>(chara.m_Rec.m_sInitEffect * kVariants + VariantOf(chara));
        if (!seen[key]) {
            seen[key] = true;
            continue;
        }
        chara.m_dX += kCopyShift;
        chara.m_dY += kCopyShift;
    }
}

// The draw sink of the scene: passes every call to the display and, in a checked frame, reads
// back what the display drew: each blit onto the screen against its source's dots, each effect
// draw by the change it made within the rectangle its call can reach; and keeps the rectangles
// of the draws onto the screen.
class cEffectDraws final : public cDeviceDrawSink {
public:
    void Blt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags) override
    {
        // A tinted copy shows other dots than its source's: it is checked as an effect draw.
        if (m_bTinted) {
            Effect([&] { cDeviceDrawSink::Blt(dst, x, y, w, h, src, sx, sy, flags); }, dst, x, y, w, h);
            return;
        }
        cDeviceDrawSink::Blt(dst, x, y, w, h, src, sx, sy, flags);
        if (Keep(dst, x, y, w, h) >= 0 && m_bChecked)
            m_ReadBack.Blit(m_nDraws - 1, x, y, w, h, src, sx, sy, flags);
    }
    void BltEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
               int flags) override
    {
        Other([&] { cDeviceDrawSink::BltEx(dst, x, y, w, h, src, sx, sy, sw, sh, flags); }, dst, x, y, w, h);
    }
    void FillRect(DDSURFACEDATA* dst, int x, int y, int w, int h, unsigned pal) override
    {
        Other([&] { cDeviceDrawSink::FillRect(dst, x, y, w, h, pal); }, nullptr, 0, 0, 0, 0);
    }
    void FrameRect(DDSURFACEDATA* dst, int x, int y, int w, int h, int thickness, unsigned pal) override
    {
        Other([&] { cDeviceDrawSink::FrameRect(dst, x, y, w, h, thickness, pal); }, nullptr, 0, 0, 0, 0);
    }
    void Text(DDSURFACEDATA* dst, cFont& font, int x, int y, const char* text) override
    {
        Other([&] { cDeviceDrawSink::Text(dst, font, x, y, text); }, nullptr, 0, 0, 0, 0);
    }
    void Box(DDSURFACEDATA* dst, cFont& font, int x, int y, int w, int h) override
    {
        Other([&] { cDeviceDrawSink::Box(dst, font, x, y, w, h); }, nullptr, 0, 0, 0, 0);
    }
    void BeginBatch() override
    {
        cDeviceDrawSink::BeginBatch();
        if (m_bChecked)
            m_ReadBack.BeginBatch();
    }
    void EndBatch() override
    {
        cDeviceDrawSink::EndBatch();
        if (m_bChecked)
            m_ReadBack.EndBatch();
    }
    void SetTint(uint32_t argb, int colourOp) override
    {
        cDeviceDrawSink::SetTint(argb, colourOp);
        m_bTinted = true;
    }
    void ResetTint() override
    {
        cDeviceDrawSink::ResetTint();
        m_bTinted = false;
    }
    void BltBurst(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int distance,
                  int flags) override
    {
        Effect([&] { cDeviceDrawSink::BltBurst(dst, x, y, w, h, src, sx, sy, distance, flags); }, dst, x - distance,
               y - distance, w + 2 * distance, h + 2 * distance);
    }
    void BltSplit(DDSURFACEDATA* dst, int x, int y, int w, int h, int strip, int shift, DDSURFACEDATA* src, int sx,
                  int sy, int flags, int vertical) override
    {
        Effect([&] { cDeviceDrawSink::BltSplit(dst, x, y, w, h, strip, shift, src, sx, sy, flags, vertical); }, dst,
               x - shift, y - shift, w + 2 * shift, h + 2 * shift);
    }
    void BltWave(DDSURFACEDATA* dst, int x, int y, int w, int h, int waves, double amplitude, int phase, int band,
                 DDSURFACEDATA* src, int sx, int sy, int flags, int vertical) override
    {
        const int reach = static_cast<int>(amplitude) + 1;
        Effect([&] {
            cDeviceDrawSink::BltWave(dst, x, y, w, h, waves, amplitude, phase, band, src, sx, sy, flags, vertical);
        }, dst, x - reach, y - reach, w + 2 * reach, h + 2 * reach);
    }
    void BltRotate(DDSURFACEDATA* dst, int x, int y, int w, int h, int ox, int oy, int angle, DDSURFACEDATA* src,
                   int sx, int sy, int flags) override
    {
        const int reach = w + h;
        Effect([&] { cDeviceDrawSink::BltRotate(dst, x, y, w, h, ox, oy, angle, src, sx, sy, flags); }, dst,
               x - reach, y - reach, 2 * reach, 2 * reach);
    }
    void BltCardFlip(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* front, int fx, int fy,
                     DDSURFACEDATA* back, int bx, int by, int sw, int sh, int flags, int step, int axis) override
    {
        Effect([&] {
            cDeviceDrawSink::BltCardFlip(dst, x, y, w, h, front, fx, fy, back, bx, by, sw, sh, flags, step, axis);
        }, dst, x, y, w, h);
    }
    void BltCircle(DDSURFACEDATA* dst, int x, int y, int halfW, int halfH, int radius, int band, DDSURFACEDATA* src,
                   int sx, int sy, int flags) override
    {
        Effect([&] { cDeviceDrawSink::BltCircle(dst, x, y, halfW, halfH, radius, band, src, sx, sy, flags); }, dst,
               x - halfW, y - halfH, 2 * halfW, 2 * halfH);
    }
    void BltLens(DDSURFACEDATA* dst, int x, int y, int radius, int depth, DDSURFACEDATA* src, int sx, int sy,
                 int flags) override
    {
        Effect([&] { cDeviceDrawSink::BltLens(dst, x, y, radius, depth, src, sx, sy, flags); }, dst, x - radius,
               y - radius, 2 * radius + 1, 2 * radius + 1);
    }
    void BltTint(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                 int colour, int degree) override
    {
        Effect([&] { cDeviceDrawSink::BltTint(dst, x, y, w, h, src, sx, sy, flags, colour, degree); }, dst, x, y, w,
               h);
    }
    void BltBlend(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                  int alpha) override
    {
        Effect([&] { cDeviceDrawSink::BltBlend(dst, x, y, w, h, src, sx, sy, flags, alpha); }, dst, x, y, w, h);
    }
    void Mosaic(DDSURFACEDATA* dst, int x, int y, int w, int h, int cell, DDSURFACEDATA* src, int sx, int sy,
                int flags) override
    {
        Effect([&] { cDeviceDrawSink::Mosaic(dst, x, y, w, h, cell, src, sx, sy, flags); }, dst, x, y, w, h);
    }
    void Blur(DDSURFACEDATA* dst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* src, int sx, int sy,
              int flags) override
    {
        Effect([&] { cDeviceDrawSink::Blur(dst, x, y, w, h, rx, ry, src, sx, sy, flags); }, dst, x, y, w, h);
    }

    // The calls from Frame to EndFrame are kept; in a checked one they are read back.
    void Frame(bool bChecked)
    {
        m_bOn = true;
        m_bChecked = bChecked;
        m_nDraws = 0;
        m_Places.clear();
        if (bChecked)
            m_ReadBack.Frame();
    }
    void EndFrame() { m_bOn = m_bChecked = false; }
    // Whether a draw of the frame onto the screen holds (x, y).
    bool DrewAt(int x, int y) const
    {
        for (const RECT& r : m_Places)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                return true;
        return false;
    }
    const cFrameReadBack& ReadBack() const { return m_ReadBack; }

private:
    // Keeps a draw onto the screen; its number in the frame, or -1 when it is not kept.
    int Keep(DDSURFACEDATA* dst, int x, int y, int w, int h)
    {
        if (!m_bOn || dst != &BackBuffer)
            return -1;
        m_Places.push_back({x, y, x + w, y + h});
        return m_nDraws++;
    }
    template <typename DrawFn>
    void Other(DrawFn drawFn, DDSURFACEDATA* dst, int x, int y, int w, int h)
    {
        if (m_bChecked) {
            DrawQueued();
            m_ReadBack.BeforeOtherDraw();
        }
        drawFn();
        Keep(dst, x, y, w, h);
    }
    template <typename DrawFn>
    void Effect(DrawFn drawFn, DDSURFACEDATA* dst, int x, int y, int w, int h)
    {
        const int number = Keep(dst, x, y, w, h);
        if (!m_bChecked || number < 0) {
            drawFn();
            return;
        }
        DrawQueued();
        m_ReadBack.BeforeOtherDraw();
        m_ReadBack.BeforeEffect(dst, x, y, w, h);
        drawFn();
        m_ReadBack.AfterEffect(number, dst, x, y, w, h);
    }

    bool m_bOn = false, m_bChecked = false, m_bTinted = false;
    int m_nDraws = 0;
    std::vector<RECT> m_Places;
    cFrameReadBack m_ReadBack;
};

void PrintFigure(const char* what, double ms, const char* more = "")
{
    std::printf("    %-34s %8.3f ms  %6.3f frames%s  %s\n", what, ms, ms / kFrameMs, more, BenchLoadText().c_str());
}

// The characters whose mode draws them this frame: all but a 点滅 one in its hidden phase.
std::vector<const cCharaObject*> CharactersToShow()
{
    std::vector<const cCharaObject*> shown;
    for (const cCharaObject& chara : g_Charas)
        if (!chara.m_bDead && !(CharaEffectKind(chara) == 6 && chara.m_CharaEffect.m_nWork2 != 1))
            shown.push_back(&chara);
    return shown;
}

// The checked frame: read back, and every character shown has a draw holding its centre. The
// number of failed checks, each printed.
int CheckFrame(StageScene& scene, int direct3D, cEffectDraws& sink)
{
    const std::vector<const cCharaObject*> shown = CharactersToShow();
    sink.Frame(true);
    RunBenchFrame(scene, direct3D);
    sink.EndFrame();
    int missing = 0;
    for (const cCharaObject* chara : shown)
        missing += !sink.DrewAt(chara->m_nScrLeft + chara->m_nGraphW / 2, chara->m_nScrTop + chara->m_nGraphH / 2);
    const cFrameReadBack& read = sink.ReadBack();
    const long right = read.m_nBlits[cFrameReadBack::DOTS_MATCHED], wrong = read.m_nBlits[cFrameReadBack::DOTS_WRONG];
    std::printf("    checked frame: %d characters shown, %d with a draw at their centre; blits onto the screen showing "
                "their source's dots %ld of %ld (%ld covered); effect draws that changed the screen %ld of %ld\n",
                static_cast<int>(shown.size()), static_cast<int>(shown.size()) - missing, right, right + wrong,
                read.m_nBlits[cFrameReadBack::DOTS_UNSEEN], read.m_nEffectsReached, read.m_nEffectsRead);
    int failures = 0;
    const int stageCharas = static_cast<int>(g_Charas.size());
    if (missing || stageCharas != kKinds * kVariants * kCopies) {
        ++failures;
        std::printf("    NOT DRAWN (characters at their place): %d of %d shown missing, %d of %d on the stage\n",
                    missing, static_cast<int>(shown.size()), stageCharas, kKinds * kVariants * kCopies);
    }
    if (wrong || right == 0) {
        ++failures;
        std::printf("    NOT DRAWN (blits read back): %ld of %ld show their source's dots\n", right, right + wrong);
    }
    if (read.m_nEffectsRead == 0 || read.m_nEffectsReached != read.m_nEffectsRead) {
        ++failures;
        std::printf("    NOT DRAWN (effect draws read back): %ld of %ld changed the screen\n", read.m_nEffectsReached,
                    read.m_nEffectsRead);
    }
    return failures;
}

// What the device was asked for, under Direct3D: its draws, what ended the batch of work Wine's
// software renderer gathers (which then rasterises all it holds and starts again from the
// target's dots): render-target changes, texture writes, surface reads; and the scaled copies made.
struct DeviceCounts {
    long draws = 0, ends[BATCHEND_KINDS] = {}, copiesMade = 0;

    static DeviceCounts Now()
    {
        DeviceCounts now;
        now.draws = D3DDeviceDraws();
        for (int kind = 0; kind < BATCHEND_KINDS; ++kind)
            now.ends[kind] = D3DBatchEnds(kind);
        now.copiesMade = D3DScaledCopiesMade();
        return now;
    }
    void Add(const DeviceCounts& later, const DeviceCounts& earlier)
    {
        draws += later.draws - earlier.draws;
        for (int kind = 0; kind < BATCHEND_KINDS; ++kind)
            ends[kind] += later.ends[kind] - earlier.ends[kind];
        copiesMade += later.copiesMade - earlier.copiesMade;
    }
};

// The frame and the floor in turns; their medians (each round's median, then the median of the
// rounds), and what the device was asked for in the timed frames.
struct SceneTimes {
    double frameMs = 0, floorMs = 0;
    DeviceCounts counts;
    int frames = 0;
};

void PrintDeviceCounts(const SceneTimes& times)
{
    const double n = times.frames > 0 ? times.frames : 1;
    const DeviceCounts& c = times.counts;
    std::printf("    per timed frame: %.1f device draws and clears; the renderer's batch ended by %.1f render-target "
                "changes, %.1f texture writes, %.1f surface reads; %.1f scaled copies made\n",
                c.draws / n, c.ends[BATCHEND_TARGET] / n, c.ends[BATCHEND_TEXTURE_WRITE] / n,
                c.ends[BATCHEND_SURFACE_READ] / n, c.copiesMade / n);
}

SceneTimes MeasureScene(StageScene& scene, int direct3D)
{
    std::vector<double> frames, floors;
    SceneTimes times;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<double> frame, floor;
        for (int n = 0; n < kTurnWarmFrames; ++n)
            RunBenchFrame(scene, direct3D);
        const DeviceCounts before = direct3D ? DeviceCounts::Now() : DeviceCounts();
        for (int n = 0; n < kRoundFrames; ++n)
            frame.push_back(RunBenchFrame(scene, direct3D));
        if (direct3D)
            times.counts.Add(DeviceCounts::Now(), before);
        times.frames += kRoundFrames;
        for (int n = 0; n < kTurnWarmFrames; ++n)
            BlitLayersAndPresent(direct3D);
        for (int n = 0; n < kRoundFrames; ++n)
            floor.push_back(BlitLayersAndPresent(direct3D));
        frames.push_back(BenchMedian(frame));
        floors.push_back(BenchMedian(floor));
    }
    times.frameMs = BenchMedian(frames);
    times.floorMs = BenchMedian(floors);
    return times;
}

// The characters of a kind and variant.
std::vector<cCharaObject*> CharactersOf(int kind, int variant)
{
    std::vector<cCharaObject*> found;
    for (cCharaObject& chara : g_Charas)
        if (chara.m_Rec.m_sInitEffect == kind && VariantOf(chara) == variant)
            found.push_back(&chara);
    return found;
}

// Waits until the display has drawn what it was given: under Direct3D a lock of the screen, which
// carries out the device's queue; under DirectDraw every draw is done when its call returns.
void FinishDraws(int direct3D)
{
    if (!direct3D)
        return;
    cSurfaceLock lock;
    lock.Lock(&BackBuffer, g_DD.nBpp, true);
}

// Milliseconds of the characters drawn kDrawsPerCharacter times each through the draw mode of
// `mode` (held still; -1 draws nothing) in one batch until the display has drawn them, each draw
// after a plain blit of the first character sheet's cell at the character's place, as a frame draws
// other things between its characters: a draw that locks the screen then finds it drawn on.
double DrawAndFinish(const std::vector<cCharaObject*>& charas, int mode, int direct3D)
{
    std::vector<cDrawFrame> cells(charas.size());
    for (size_t i = 0; i < charas.size(); ++i) {
        cCharaObject& chara = *charas[i];
        const int n = chara.CharaGraphicNumber(cells[i]);
        cells[i].SelectGraphicFrame(GRAPHIC_USE_CHARA, chara.m_Rec.m_cGraphicKind, chara.m_nGraphic, n, &chara, 0);
    }
    FinishDraws(direct3D);
    return BenchOnceMs([&] {
        DrawSink().BeginBatch();
        for (int draw = 0; draw < kDrawsPerCharacter; ++draw)
            for (size_t i = 0; i < charas.size(); ++i) {
                DrawSink().Blt(&BackBuffer, charas[i]->m_nScrLeft, charas[i]->m_nScrTop, 32, 32,
                               &g_Surfaces[IMG_CHARACTER1], 0, 0, 1);
                if (mode >= 0)
                    CharaEffectDrawTable[mode](*charas[i], &BackBuffer, cells[i], 1, 1);
            }
        DrawSink().EndBatch();
        FinishDraws(direct3D);
    });
}

// Per kind and variant, what one effect draw asked of the device beyond a plain copy of the same
// character (each after a plain blit, in one batch): device draws and clears, and the renderer's
// batches ended by a texture write.
void PrintKindCounts(const DeviceCounts (&counts)[kKinds][kVariants], const double (&draws)[kKinds][kVariants])
{
    std::printf("    per character beyond a plain copy: device draws and clears / batches ended by a texture write\n");
    std::printf("    %-6s", "kind");
    for (const char* name : kVariantNames)
        std::printf(" %18s", name);
    std::printf("\n");
    for (int kind = 1; kind <= kKinds; ++kind) {
        std::printf("    %-6d", kind);
        for (int variant = 0; variant < kVariants; ++variant) {
            const DeviceCounts& c = counts[kind - 1][variant];
            const double n = draws[kind - 1][variant] > 0 ? draws[kind - 1][variant] : 1;
            std::printf("       %5.2f / %5.3f", c.draws / n, c.ends[BATCHEND_TEXTURE_WRITE] / n);
        }
        std::printf("\n");
    }
}

// Each kind's cost per character as a ratio to the plain copy of the same characters: the
// median of kCostRuns runs of their draws, less the median of the runs with the blits between them
// alone, taken in turns with the plain copy's runs. A plain copy costs little beside the spread of its runs on a
// busy machine: the ratio is taken to the median of the plain copies of every kind's characters
// of that variant.
void MeasureKinds(int direct3D)
{
    double effectUs[kKinds][kVariants] = {};
    std::vector<double> plainUs[kVariants];
    // Under Direct3D, what the effect runs asked of the device beyond the runs of plain copies.
    DeviceCounts effectCounts[kKinds][kVariants];
    double drawsOf[kKinds][kVariants] = {};
    for (int kind = 1; kind <= kKinds; ++kind) {
        for (int variant = 0; variant < kVariants; ++variant) {
            const std::vector<cCharaObject*> charas = CharactersOf(kind, variant);
            std::vector<double> none, plain, effect;
            DeviceCounts& counts = effectCounts[kind - 1][variant];
            for (int run = 0; run < kCostRuns; ++run) {
                none.push_back(DrawAndFinish(charas, -1, direct3D));
                const DeviceCounts plainStart = direct3D ? DeviceCounts::Now() : DeviceCounts();
                plain.push_back(DrawAndFinish(charas, 0, direct3D));
                const DeviceCounts effectStart = direct3D ? DeviceCounts::Now() : DeviceCounts();
                effect.push_back(DrawAndFinish(charas, kind, direct3D));
                if (direct3D) {
                    counts.Add(DeviceCounts::Now(), effectStart);
                    counts.Add(plainStart, effectStart);
                }
            }
            const double draws = static_cast<double>(kDrawsPerCharacter) * static_cast<double>(charas.size());
            drawsOf[kind - 1][variant] = draws * kCostRuns;
            const double base = BenchMedian(none);
            plainUs[variant].push_back(1000 * std::max(BenchMedian(plain) - base, 0.0) / draws);
            effectUs[kind - 1][variant] = 1000 * std::max(BenchMedian(effect) - base, 0.0) / draws;
        }
    }
    std::printf("    cost per character as a ratio to a plain copy of the same character (%d draws each, median of %d "
                "runs less the runs without them, each draw after a plain blit)  %s\n",
                kDrawsPerCharacter, kCostRuns, BenchLoadText().c_str());
    std::printf("    %-6s", "kind");
    for (const char* name : kVariantNames)
        std::printf(" %18s", name);
    std::printf("\n");
    double plainEach[kVariants];
    for (int variant = 0; variant < kVariants; ++variant)
        plainEach[variant] = BenchMedian(plainUs[variant]);
    for (int kind = 1; kind <= kKinds; ++kind) {
        std::printf("    %-6d", kind);
        for (int variant = 0; variant < kVariants; ++variant) {
            const double us = effectUs[kind - 1][variant];
            std::printf(" %7.1f (%6.1f us)", plainEach[variant] > 0 ? us / plainEach[variant] : 0.0, us);
        }
        std::printf("\n");
    }
    std::printf("    %-6s", "plain");
    for (double us : plainEach)
        std::printf(" %9s%6.2f us", "", us);
    std::printf("   (the median of the plain copies of the 16 kinds' characters)\n");
    if (direct3D)
        PrintKindCounts(effectCounts, drawsOf);
}

// The timed frames, the checked frame and the kinds' costs on one display; the number of failed
// checks, or -1 when the display or the stage did not start.
int Measure(int direct3D, HWND window)
{
    if (!OpenBenchDisplay(direct3D, window))
        return -1;
    cEffectDraws sink;
    SetDrawSink(&sink);
    BuildStage(0);
    PlayAsStageFile();
    int failures = -1;
    {
        StageScene scene;
        g_pStageScene = &scene;
        for (int frame = 0; frame < 200 && scene.m_nState != 2; ++frame) {
            scene.Run();
            PresentBenchFrame(direct3D);
        }
        if (scene.m_nState == 2) {
            SpreadCopies();
            for (int frame = 0; frame < kWarmFrames; ++frame)
                RunBenchFrame(scene, direct3D);
            const SceneTimes times = MeasureScene(scene, direct3D);
            std::printf("  %s: %d characters with effects, %d rounds of %d frames\n",
                        direct3D ? "Direct3D" : "DirectDraw", static_cast<int>(g_Charas.size()), kRounds, kRoundFrames);
            char more[64];
            std::snprintf(more, sizeof more, "   %.2f times the floor", times.frameMs / times.floorMs);
            PrintFigure("update + draw + present", times.frameMs, more);
            PrintFigure("floor: 8 blits + present", times.floorMs);
            if (direct3D)
                PrintDeviceCounts(times);
            failures = CheckFrame(scene, direct3D, sink);
            MeasureKinds(direct3D);
        }
        g_Charas.clear();
        Player.clear();
        g_pStageScene = nullptr;
    }
    SetDrawSink(nullptr);
    CloseBenchDisplay();
    return failures;
}

// The effect scene as a stage of the working copy for the game itself (tools/bench runs game.exe on
// it): the stage file, the CharaEffect database it plays and the System data with the
// invincibility tint on. False when one could not be written (or the stage read back). A stage
// file holds one character a cell: each second copy stands a cell to the right of the first (the
// giant ones overlap).
bool WriteEffectStage()
{
    BuildStage(1);
    g_System.m_bInvincibleEffect = 1;
    cEdStage readBack;
    return g_StageLoadBuffer.Save(kEffectStageFile.c_str()) && readBack.Load(kEffectStageFile.c_str()) &&
           SaveDatabaseFile(g_Database.m_vCharaEffects, ProjectPaths[kPathCharaEffectDatabase]) &&
           g_System.Save(ProjectPaths[kPathSystem]);
}

} // namespace

int main(int argc, char** argv)
{
    const bool oneCase = argc == 4 && std::strcmp(argv[1], kScreenEffectCaseFlag) == 0;
    if (!WriteLayerPicture() || !ReadProjectSettings()) {
        std::printf("the project could not be read or the layers' picture made: run in a copy of the project with "
                    "its data folder\n");
        return 1;
    }
    // The tinted characters show the Direct3D invincibility tint whatever the project chose.
    g_System.m_bInvincibleEffect = 1;
    BuildCharaEffects();
    if (oneCase)
        return RunScreenEffectCase(std::atoi(argv[2]), std::atoi(argv[3]));
    HWND window = MakeBenchWindow("EffectSceneSpeed");
    g_hMainWnd = window;
    std::printf("effect scene as a ratio of the %.1f ms frame: %d kinds, each plain, tinted and giant, %d copies "
                "each\n",
                kFrameMs, kKinds, kCopies);
    bool drawn = true;
    for (int direct3D : {0, 1}) {
        const int failures = Measure(direct3D, window);
        if (failures < 0)
            std::printf("  %s: the display, its fonts or the stage could not be started\n",
                        direct3D ? "Direct3D" : "DirectDraw");
        drawn = drawn && failures == 0;
    }
    DestroyWindow(window);
    const bool screenEffectsRan = MeasureScreenEffects();
    if (!WriteEffectStage() || !WriteScreenEffectStages()) {
        std::printf("the effect scene's stages could not be written into the project\n");
        return 1;
    }
    return drawn && screenEffectsRan ? 0 : 1;
}
