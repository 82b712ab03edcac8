// What the effect-run tests share: a small stage played under the memory display and then under
// Direct3D, both at 32 bits, through effects' whole runs, a batch of runs one after another on one
// stage; each frame drawn (every frame of a default run, a sample of the others: kRunEnds) read
// before it is shown and compared dot by dot, its device draws and the bytes the frame asks of
// operator new bounded (a request that would take what the frame holds over the bound is refused,
// so a build that asks for gigabytes fails a check instead of ending the program), and the device
// resources it makes and holds bounded as well.
#pragma once

#include "bench/GroundStage.h"
#include "bench/StageBenchSetup.h"
#include "game/app/GameStartup.h"
#include "game/flow/CharaEffectModes.h"
#include "game/flow/CharaList.h"
#include "game/flow/EffectInst.h"
#include "game/flow/PresentCommands.h"
#include "game/platform/D3D9BackEnd.h"
#include "game/platform/Display.h"
#include "game/platform/Font.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/records/RunTimeTables.h"
#include "game/stage/DeviceDrawSink.h"
#include "game/stage/Hero.h"
#include "game/stage/StageScene.h"
#include "records/CommandNames.h"
#include "records/Database.h"
#include "records/EdCommand.h"
#include "records/EdStage.h"
#include "records/EffectKindTables.h"
#include "records/SystemIni.h"
#include "tests/game/app/FrameCompare.h"
#include "tests/game/platform/DisplayFixture.h"
#include "tests/support/AllocationMeter.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/ShippedProject.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <d3d9.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace effect_runs {

using namespace frame_compare;

constexpr int kStageW = 20, kStageH = 15;
constexpr size_t kRgbFrameBytes = static_cast<size_t>(kViewW) * kViewH * 3;
// What one frame may ask of operator new: a few screens of 32-bit dots (an effect computed in
// memory holds its source, its result and the picture drawn).
constexpr size_t kScreenBytes = static_cast<size_t>(kViewW) * kViewH * 4;
constexpr size_t kFrameBytes = 4 * kScreenBytes;
// The device draws an effect may add to the frame's own: a few copies, strips and pictures, each
// batch of up to 16,384 quads one draw.
constexpr long kEffectDraws = 12;
// The device resources (textures, surfaces, buffers) an effect's frame may make: a work target (its
// texture, system-memory copy and quad buffer), a map or a few kept pictures (a texture and a quad
// buffer each), and in the first frame a gather through maps draws on a device its check: a source
// texture of the gathered source's size (a screen at most, let go at once) beside the work target
// it draws into; no more bytes than the frame may ask of operator new. What an effect keeps is made once, not each frame: a run makes
// no more than the ring of textures pictures of dots are drawn through (eight, a screen each at
// most) and a frame's bytes, and holds no more than those, the kept pictures' and copies' rooms
// and a frame's bytes over what the stage holds. Closing the display lets every resource go.
constexpr long kFrameResources = 9;
constexpr uint64_t kDotRingBytes = 8 * kScreenBytes;
constexpr uint64_t kRunResourceBytes = kDotRingBytes + kFrameBytes;
constexpr uint64_t kKeptResourceBytes = kDotRingBytes + (8u << 20) + (16u << 20) + kFrameBytes;
// Along the sides of a picture the displays turn each their own way, the device's edge covers a
// dot more or less than the memory display's here and there: so many dots of a frame may differ.
constexpr long kTurnedEdgeDots = 64;
// The cells where the sample's stages start the hero (his centre 688 dots from the farthest screen
// corner), and the screen's top-left corner (on a block of its own), where an effect centred on
// him reaches farthest.
struct Cell {
    int column, row;
};
constexpr Cell kHeroStart = {2, kStageH - 3};
constexpr Cell kHeroCorner = {0, 0};
// Which frames of a run are drawn. A kind's default run is drawn whole, every frame from its start
// to its end, as a game shows it. A run with one parameter at an end of its range differs from it
// in that parameter, which each of its frames shows: its first and last kRunEnds frames are drawn
// (its start and end values, where the range's end meets the run's), and kMiddleFrames evenly
// spaced between them, so that what goes wrong over a stretch of its values still shows. The
// frames between are stepped by the game's own Step without being drawn (RunDriver::stepOver): the
// run still reaches its end value. Drawn whole, these runs took most of the tests' time, each frame
// a frame on both displays and the device's read-back.
constexpr int kRunEnds = 2;
constexpr int kMiddleFrames = 6;
// The most frames of runs that share a stage: the memory display's frames of them all are kept
// (0.9 MB each) until Direct3D draws them.
constexpr int kBatchFrames = 240;

// One run: the kind, its five parameters, where the hero stands, and whether these are the kind's
// defaults (a run drawn whole).
struct EffectRun {
    int nKind;
    int32_t params[kEffectParamCount];
    Cell hero;
    std::string name;
    bool bDefaults;
};

// The runs of a kind: its defaults, then each parameter at either end of its range with the others
// at their defaults (an end equal to the default is the default run), the hero at each cell given.
inline std::vector<EffectRun> RunsOfKind(const EffectKindTable& table, int kind, const std::vector<Cell>& heroCells)
{
    EffectRun defaults = {kind, {}, kHeroStart, {}, true};
    for (int j = 0; j < kEffectParamCount; ++j)
        defaults.params[j] = table.Spec(kind, j).defaultValue;
    std::vector<EffectRun> runs;
    for (const Cell& hero : heroCells) {
        std::ostringstream where;
        where << " (hero at " << hero.column << ", " << hero.row << ")";
        EffectRun run = defaults;
        run.hero = hero;
        run.name = "kind " + std::to_string(kind) + " defaults" + where.str();
        runs.push_back(run);
        for (int j = 0; j < kEffectParamCount; ++j) {
            const EffectParamSpec& spec = table.Spec(kind, j);
            if (!*spec.label)
                continue;
            for (int end : {int(spec.minimum), int(spec.maximum)}) {
                if (end == spec.defaultValue)
                    continue;
                EffectRun ends = run;
                ends.params[j] = end;
                ends.bDefaults = false;
                ends.name = "kind " + std::to_string(kind) + " p" + std::to_string(j + 1) + " = " + std::to_string(end) +
                            where.str();
                runs.push_back(ends);
            }
        }
    }
    return runs;
}

// The device sink of the frames, which notes where texts are drawn onto the screen (the status
// bar's, drawn after the screen effect).
class cTextsDrawn final : public cDeviceDrawSink {
public:
    void Text(DDSURFACEDATA* dst, cFont& font, int x, int y, const char* text) override
    {
        cDeviceDrawSink::Text(dst, font, x, y, text);
        if (dst != &BackBuffer)
            return;
        // Glyphs may reach beyond the text's measure by their outline.
        constexpr int kMargin = 2;
        const TextExtent extent = font.Measure(text);
        m_Frame.push_back({x - kMargin, y - kMargin, extent.nWidth + 2 * kMargin, extent.nHeight + 2 * kMargin});
    }
    std::vector<Area> TakeFrame()
    {
        std::vector<Area> areas;
        areas.swap(m_Frame);
        return areas;
    }

private:
    std::vector<Area> m_Frame;
};

// A frame: its dots (24 bits a dot), the areas the displays draw each their own way, its device
// draws, what it asked of operator new, the device resources its drawing made and those the device
// holds after it (none under the memory display).
struct EffectFrame {
    const uint8_t* rgb;
    std::vector<Area> leftOut;
    long nDraws;
    size_t nAskedBytes;
    long nResourcesMade;
    uint64_t nResourceBytesMade;
    D3DResourceTally held;
};

// What a test plays its runs with: the stage (built into g_StageLoadBuffer for the first run of a
// batch, which its other runs share), what starts a run's effect (database entry `entry`) once the
// stage runs, whether the effect is still in its run, the areas drawn each display's own way, how
// far a dot the device turns may land from the memory display's (0: where it is), a bound on the
// frames of a run drawn whole, the frames the running effect has left to its end, this one
// included (counted on copies of its instances; 0 when it never ends), and the step over one frame
// without drawing it.
struct RunDriver {
    std::function<void(const EffectRun&)> buildStage;
    std::function<void(int entry)> start;
    std::function<bool()> on;
    std::function<void(std::vector<Area>&)> ownWay;
    std::function<int(const EffectRun&)> turnReach;
    std::function<int(const EffectRun&)> mostFrames;
    std::function<long()> framesLeft;
    std::function<void()> stepOver;
};

// The most frames a run draws: a run drawn whole as many as it may take, another its ends and its
// middle's sample.
inline int MostDrawnFrames(const EffectRun& run, const RunDriver& driver)
{
    const int whole = driver.mostFrames(run);
    return run.bDefaults ? whole : std::min(whole, 2 * kRunEnds + kMiddleFrames);
}

// The frames of a run with `left` frames from its first undrawn one on: how many to step over
// before drawing the next one, so that the last kRunEnds are drawn and kMiddleFrames or fewer,
// evenly spaced, before them.
class cMiddleSample {
public:
    explicit cMiddleSample(long left)
        : m_nLeft(left), m_nStride(std::max((left - kRunEnds + kMiddleFrames - 1) / kMiddleFrames, 1L))
    {
    }
    long StepsBeforeNext()
    {
        const long steps = m_nLeft > kRunEnds ? std::min(m_nStride - 1, m_nLeft - kRunEnds - 1) : 0;
        m_nLeft -= steps + 1;
        return steps;
    }

private:
    long m_nLeft;
    long m_nStride;
};

// How a run went on one display.
struct RunPlayed {
    bool bPlayed = false;      // the stage ran and the run was started
    int nFrames = 0;           // frames drawn with the effect on
    long nSteppedOver = 0;     // frames stepped over without drawing
    bool bEnded = false;       // the effect reached its end value and stopped
    long nBaseDraws = 0;       // device draws of the stage's frame without an effect
    D3DResourceTally baseHeld = {}; // device resources held after the stage's frame without an effect
    std::string refused;       // the request refused, if one was
};

// Plays one frame of the scene: draws counted, requests metered (past kFrameBytes held refused),
// the frame read. False, with what was refused, when the frame could not be drawn.
inline bool PlayFrame(StageScene& scene, cTextsDrawn& sink, std::vector<uint8_t>& rgb, EffectFrame& f,
                      std::string& refused)
{
    sink.TakeFrame();
    const long before = D3DDeviceDraws();
    const D3DResourceTally resourcesBefore = D3DResources();
    {
        cAllocationMeter meter(kFrameBytes);
        try {
            scene.Run();
        } catch (const std::bad_alloc&) {
            refused = "a request of " + std::to_string(meter.Refused()) + " bytes was refused";
            return false;
        }
        f.nAskedBytes = meter.Asked();
    }
    f.held = D3DResources();
    f.nResourcesMade = f.held.nMade - resourcesBefore.nMade;
    f.nResourceBytesMade = f.held.nMadeBytes - resourcesBefore.nMadeBytes;
    ReadFrame(rgb.data());
    f.nDraws = D3DDeviceDraws() - before;
    f.rgb = rgb.data();
    f.leftOut = sink.TakeFrame();
    return true;
}

// Plays one run on the running stage; frame(n, f) gets each frame with the effect on before it is
// shown. False when a request was refused (the frame is left half drawn).
inline bool PlayOneRun(StageScene& scene, cTextsDrawn& sink, std::vector<uint8_t>& rgb, const EffectRun& run,
                       int entry, const RunDriver& driver, RunPlayed& played,
                       const std::function<void(int, const EffectFrame&)>& frame)
{
    EffectFrame f{};
    played.bPlayed = true;
    driver.start(entry);
    const int most = MostDrawnFrames(run, driver);
    cMiddleSample middle(0);
    for (int n = 0; n < most; ++n) {
        if (!driver.on()) {
            played.bEnded = true;
            return true;
        }
        if (!run.bDefaults && n == kRunEnds)
            middle = cMiddleSample(driver.framesLeft());
        for (long steps = run.bDefaults ? 0 : middle.StepsBeforeNext(); steps > 0; --steps, ++played.nSteppedOver)
            driver.stepOver();
        // A character's effect that ends in the frame was drawn before it ended.
        std::vector<Area> ownWay;
        driver.ownWay(ownWay);
        if (!PlayFrame(scene, sink, rgb, f, played.refused))
            return false;
        driver.ownWay(f.leftOut);
        f.leftOut.insert(f.leftOut.end(), ownWay.begin(), ownWay.end());
        frame(played.nFrames++, f);
        DDPresent(60, 0, 0);
    }
    played.bEnded = !driver.on();
    return true;
}

// Plays the runs (indices into `runs`; run k's database entry is k + 1) one after another on one
// stage on the display opened (32 bits); frame(k, n, f) gets frame n of run k.
inline std::vector<RunPlayed> PlayBatch(const std::vector<EffectRun>& runs, const std::vector<size_t>& batch,
                                        const RunDriver& driver,
                                        const std::function<void(size_t, int, const EffectFrame&)>& frame)
{
    std::vector<RunPlayed> played(batch.size());
    if (!PrepareBenchDisplay())
        return played;
    cTextsDrawn sink;
    SetDrawSink(&sink);
    driver.buildStage(runs[batch.front()]);
    // The stage fades in at the game's own fade step (nine frames), not one degree a frame (ninety):
    // the runs start after it, and each batch starts the stage on both displays.
    StageScene* scene = StartStageScene(kGameFadeStep);
    std::vector<uint8_t> rgb(kRgbFrameBytes);
    EffectFrame f{};
    std::string refused;
    long baseDraws = 0;
    D3DResourceTally baseHeld = {};
    bool going = scene->m_nState == 2 && PlayFrame(*scene, sink, rgb, f, refused);
    if (going) {
        baseDraws = f.nDraws;
        baseHeld = f.held;
        DDPresent(60, 0, 0);
    }
    for (size_t i = 0; i < batch.size() && going; ++i) {
        const size_t k = batch[i];
        played[i].nBaseDraws = baseDraws;
        played[i].baseHeld = baseHeld;
        going = PlayOneRun(*scene, sink, rgb, runs[k], static_cast<int>(k) + 1, driver, played[i],
                           [&](int n, const EffectFrame& ef) { frame(k, n, ef); });
    }
    // A refused request left a frame half drawn: the scene is let go without its end.
    if (going)
        EndStageScene(scene);
    SetDrawSink(nullptr);
    ReleaseGameFonts();
    return played;
}

// The dots of a drawn frame outside its left-out areas that match no dot of the memory display's
// within `reach` dots. Rows drawn exactly alike are passed over whole.
inline FrameDiff CompareFrames(const uint8_t* expected, const EffectFrame& drawn, int reach)
{
    constexpr size_t kRowBytes = static_cast<size_t>(kViewW) * 3;
    std::vector<uint8_t> leftOut;
    FrameDiff diff;
    for (int y = 0; y < kViewH; ++y) {
        if (std::memcmp(expected + kRowBytes * y, drawn.rgb + kRowBytes * y, kRowBytes) == 0)
            continue;
        if (leftOut.empty())
            leftOut = AreaMask(drawn.leftOut);
        for (int i = y * kViewW; i < (y + 1) * kViewW; ++i) {
            if (leftOut[static_cast<size_t>(i)] || Matches(expected, drawn.rgb, i, 0) ||
                (reach > 0 && Matches(expected, drawn.rgb, i, reach)))
                continue;
            if (diff.nDots++ == 0) {
                diff.x = i % kViewW;
                diff.y = i / kViewW;
            }
        }
    }
    return diff;
}

// The memory display's frames of a batch, kept until Direct3D draws them. The buffers stay for the
// next batch and the next case: under Wine the first writes to a fresh 0.9 MB buffer took 3-4 ms,
// thirty times the frame's comparison.
class cKeptFrames {
public:
    const uint8_t* Keep(const uint8_t* rgb)
    {
        if (m_nUsed == m_Frames.size())
            m_Frames.emplace_back(kRgbFrameBytes);
        std::vector<uint8_t>& frame = m_Frames[m_nUsed++];
        std::memcpy(frame.data(), rgb, kRgbFrameBytes);
        return frame.data();
    }
    void Clear() { m_nUsed = 0; }

private:
    std::vector<std::vector<uint8_t>> m_Frames;
    size_t m_nUsed = 0;
};
inline cKeptFrames& KeptFrames()
{
    static cKeptFrames frames;
    return frames;
}

// What one run showed over both displays.
struct RunOutcome {
    RunPlayed memory, device;
    std::vector<const uint8_t*> memoryFrames;
    int nFramesDiffering = 0;
    std::string firstDiffering;
    long nMostDraws = 0;       // the most device draws of a frame with the effect on
    size_t nMostBytes = 0;     // the most bytes a frame asked
    int nFramesOverBytes = 0;
    // The device resources the run's frames made (the most of one frame, and all of them) and the
    // most held after one of its frames.
    long nMostMade = 0, nMadeInRun = 0;
    uint64_t nMostMadeBytes = 0, nMadeBytesInRun = 0;
    long nMostHeld = 0;
    uint64_t nMostHeldBytes = 0;
    long nHeldAfterClose = 0;
};

// Plays the batch under the memory display and then under Direct3D in the test window, comparing
// each frame; the outcome of run batch[i] at out[i]. False when Direct3D 9 cannot be opened here
// (reported).
inline bool PlayBatchOnBothDisplays(const std::vector<EffectRun>& runs, const std::vector<size_t>& batch,
                                    const RunDriver& driver, DisplayTest& t, std::vector<RunOutcome>& out)
{
    out.assign(batch.size(), RunOutcome());
    auto at = [&](size_t k) -> RunOutcome& {
        return out[static_cast<size_t>(std::find(batch.begin(), batch.end(), k) - batch.begin())];
    };
    auto tally = [](RunOutcome& o, const EffectFrame& f) {
        o.nMostBytes = std::max(o.nMostBytes, f.nAskedBytes);
        o.nFramesOverBytes += f.nAskedBytes > kFrameBytes;
    };
    REQUIRE(DDInitMemory(kViewW, kViewH, 32, g_Surfaces, ImageTable, kImageCount));
    KeptFrames().Clear();
    const std::vector<RunPlayed> memory = PlayBatch(runs, batch, driver, [&](size_t k, int, const EffectFrame& f) {
        RunOutcome& o = at(k);
        o.memoryFrames.push_back(KeptFrames().Keep(f.rgb));
        tally(o, f);
    });
    DDRelease();
    const bool opened = DDInit(1, t.window.m_hWnd, kViewW, kViewH, 32, 0, 1, 1, 60, 0, g_Surfaces, ImageTable, kImageCount);
    if (!t.Opened(opened, "Direct3D 9"))
        return false;
    const std::vector<RunPlayed> device = PlayBatch(runs, batch, driver, [&](size_t k, int n, const EffectFrame& f) {
        RunOutcome& o = at(k);
        o.nMostDraws = std::max(o.nMostDraws, f.nDraws);
        tally(o, f);
        o.nMostMade = std::max(o.nMostMade, f.nResourcesMade);
        o.nMostMadeBytes = std::max(o.nMostMadeBytes, f.nResourceBytesMade);
        o.nMadeInRun += f.nResourcesMade;
        o.nMadeBytesInRun += f.nResourceBytesMade;
        o.nMostHeld = std::max(o.nMostHeld, f.held.nHeld);
        o.nMostHeldBytes = std::max(o.nMostHeldBytes, f.held.nHeldBytes);
        if (static_cast<size_t>(n) >= o.memoryFrames.size())
            return;
        const int reach = driver.turnReach(runs[k]);
        const FrameDiff diff = CompareFrames(o.memoryFrames[static_cast<size_t>(n)], f, reach);
        if (diff.nDots <= (reach > 0 ? kTurnedEdgeDots : 0))
            return;
        if (o.nFramesDiffering++ < 4)
            o.firstDiffering += " frame " + std::to_string(n) + ": " + std::to_string(diff.nDots) + " dots from (" +
                                std::to_string(diff.x) + ", " + std::to_string(diff.y) + ");";
    });
    DDRelease();
    const long heldAfterClose = D3DResources().nHeld;
    for (size_t i = 0; i < batch.size(); ++i) {
        out[i].nHeldAfterClose = heldAfterClose;
        out[i].memory = memory[i];
        out[i].device = device[i];
        out[i].memoryFrames.clear();
    }
    return true;
}

// Checks a run played on both displays; `moves`: its value moves, so that it reaches its end.
inline void CheckRunOutcome(const EffectRun& run, const RunOutcome& out, bool moves)
{
    MESSAGE(run.name << ": " << out.device.nFrames << " frames (" << out.device.nSteppedOver
                     << " stepped over), most draws " << out.nMostDraws << " over the stage's "
                     << out.device.nBaseDraws << ", most bytes " << out.nMostBytes << "; resources made "
                     << out.nMadeInRun << " (" << out.nMadeBytesInRun << " bytes), in a frame at most " << out.nMostMade
                     << " (" << out.nMostMadeBytes << " bytes), held at most " << out.nMostHeld << " ("
                     << out.nMostHeldBytes << " bytes) over the stage's " << out.device.baseHeld.nHeld << " ("
                     << out.device.baseHeld.nHeldBytes << " bytes)");
    REQUIRE(out.memory.bPlayed);
    REQUIRE(out.device.bPlayed);
    CHECK_MESSAGE(out.memory.refused.empty(), out.memory.refused);
    CHECK_MESSAGE(out.device.refused.empty(), out.device.refused);
    CHECK_MESSAGE(out.nFramesOverBytes == 0,
                  out.nFramesOverBytes << " frames asked over " << kFrameBytes << " bytes, the most " << out.nMostBytes);
    CHECK(out.nMostDraws <= out.device.nBaseDraws + kEffectDraws);
    CHECK(out.nMostMade <= kFrameResources);
    CHECK(out.nMostMadeBytes <= kFrameBytes);
    CHECK(out.nMadeBytesInRun <= kRunResourceBytes);
    CHECK(out.nMostHeldBytes <= out.device.baseHeld.nHeldBytes + kKeptResourceBytes);
    CHECK_MESSAGE(out.nHeldAfterClose == 0, out.nHeldAfterClose << " device resources held after the display closed");
    CHECK_MESSAGE(out.nFramesDiffering == 0,
                  out.nFramesDiffering << " of " << out.device.nFrames << " frames differ:" << out.firstDiffering);
    CHECK(out.device.nFrames == out.memory.nFrames);
    if (!moves)
        return;
    CHECK(out.memory.bEnded);
    CHECK(out.device.bEnded);
}

// The runs in batches that share a stage: runs with the hero at the same cell, at most
// kBatchFrames frames of them (the memory display's frames are kept until Direct3D draws them).
inline std::vector<std::vector<size_t>> Batches(const std::vector<EffectRun>& runs, const RunDriver& driver)
{
    std::vector<std::vector<size_t>> batches;
    int frames = 0;
    for (size_t k = 0; k < runs.size(); ++k) {
        const int most = MostDrawnFrames(runs[k], driver);
        const bool sameCell = k > 0 && runs[k].hero.column == runs[k - 1].hero.column &&
                              runs[k].hero.row == runs[k - 1].hero.row;
        if (batches.empty() || !sameCell || frames + most > kBatchFrames) {
            batches.emplace_back();
            frames = 0;
        }
        batches.back().push_back(k);
        frames += most;
    }
    return batches;
}

// Plays every run, batch by batch, on both displays and checks each; moves(run): its value moves.
// A refused request ends the case: the device's frame was left half drawn.
inline void PlayAndCheckRuns(DisplayTest& t, const std::vector<EffectRun>& runs, const RunDriver& driver,
                             const std::function<bool(const EffectRun&)>& moves)
{
    for (const std::vector<size_t>& batch : Batches(runs, driver)) {
        std::vector<RunOutcome> out;
        if (!PlayBatchOnBothDisplays(runs, batch, driver, t, out))
            return;
        bool refused = false;
        for (size_t i = 0; i < batch.size(); ++i) {
            const EffectRun& run = runs[batch[i]];
            CAPTURE(run.name);
            // The runs after a refused request in its batch were not played on that display.
            if (refused && !(out[i].memory.bPlayed && out[i].device.bPlayed))
                continue;
            CheckRunOutcome(run, out[i], moves(run));
            refused = refused || !out[i].memory.refused.empty() || !out[i].device.refused.empty();
        }
        if (refused)
            return;
    }
}

// Frames a run may take: a ramp over distance d (tenths for the kinds that count time) in steps
// of `step` passes its end value by up to a whole unit; a run that does not move plays its run
// time, at most a second of it.
inline int MostRunFrames(int runTime, double distance, double step)
{
    if (distance <= 0 || step <= 0)
        return std::min(std::max(runTime, 1) * 6, 60) + 2;
    return static_cast<int>((distance + 1) / step) + 3;
}

// The frames a run has left to its end, this one included: how often `step` (one frame's step of
// a copy of its instance, true when it ends the run) runs until it ends; 0 when it does not end
// within the longest run: the longest run time, and as long again for a value that passes its end
// by a whole unit.
inline long FramesToEnd(const std::function<bool()>& step)
{
    constexpr long kLongest = 2 * 9999L * 6 + 6;
    for (long n = 1; n <= kLongest; ++n)
        if (step())
            return n;
    return 0;
}

} // namespace effect_runs
