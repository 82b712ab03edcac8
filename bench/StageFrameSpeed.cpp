// Benchmark of one frame of stage play: a heavy stage (200 characters, some of them translucent,
// washed, in mosaic, in a lens or blurred, tinted or giant, over plain ones, 500 shots, 50 items,
// 30 explosions, 3 message windows, a counter without a window and the rising marks of taken
// items, 2 pictures (bench/BusyStage.h), 8 backgrounds of a picture with transparent
// pixels, so that every layer shows, and the status bar's texts in the game's fonts) stepped by the
// stage scene, drawn into the back buffer on the real display (DirectDraw in a window, then
// Direct3D) and presented without waiting for the frame's time; per frame, update + draw and update
// + draw + present as ratios of the 16.7 ms frame, beside the rate of frames run back to back, and
// what a frame draws (layers, blits, effect draws). The present belongs to the frame: a Direct3D
// device queues the draws and does their work there. Beside them the floors of the backgrounds: 8
// full-screen layers (1 opaque, 7 keyed) composed in plain C on one core, and the same 8 layers as
// 8 blits + present on each display, with the frame as a ratio of that floor (DirectDraw within 1.1
// of it, Direct3D within 1.5; measured in turns with the frame's parts, so that a change of the
// machine's load meets both); and where the frame's time goes, as the frame without each of its
// parts. Each figure is the median of runs, printed with the load average.
// The frame draws what it names, and the benchmark checks it: the pictures are set up and the fonts
// made as the game's start-up makes them (the project's System data and System.ini, with the glyph
// caches that file sets), characters and shots use graphics the sample's sheets hold. The timed
// frames are checked by the calls they make: every blit onto the screen lands inside the view from
// a source rectangle with dots to show, every hero, character, shot, item, effect object, display
// object and picture in the view is drawn at its place in the stage less the scroll, and under
// Direct3D each sends the device at least one draw per picture it draws from. The checked frame
// after them, not timed and under a screen effect, without the two front layers (which would hide
// most of the characters behind their dots), is drawn as the timed frames draw it and read
// back whole, then drawn again with every call at once and read back call by call: the two must
// show the same dots, and the second every blit onto the screen against its source's dots, the
// objects among them at their place, every text (a message window's too) against the ink its font
// draws alone, every effect draw by the change it made to its target, and the status bar's texts.
// It exits with 1, naming the check, when one of them failed. Run in a copy of the project with its data
// folder made (tools/bench makes one): the layers' picture is written into it.
#include "bench/BenchStats.h"
#include "bench/BusyStage.h"
#include "bench/FrameDraws.h"
#include "bench/GroundStage.h"
#include "bench/StageBenchSetup.h"
#include "common/WndClass.h"
#include "game/flow/CharaEffectModes.h"
#include "game/flow/CharaList.h"
#include "game/flow/EffectInst.h"
#include "game/flow/GraphicCells.h"
#include "game/flow/PresentCommands.h"
#include "game/flow/ShotObject.h"
#include "game/flow/SpawnInfo.h"
#include "game/platform/Display.h"
#include "game/records/GameGlobals.h"
#include "game/records/RunTimeTables.h"
#include "game/stage/DeviceDrawSink.h"
#include "game/stage/Hero.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageScene.h"
#include "game/stage/StatusBar.h"
#include "records/CommandNames.h"
#include "records/EdCommand.h"
#include "records/EdShot.h"
#include "records/SystemData.h"

#include <windows.h>
#include <d3d9.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kWarmFrames = 30;
constexpr int kFrames = 300;
constexpr int kCharas = 200;
constexpr int kShots = 500;
constexpr int kBackgrounds = kStageBenchLayers;
// The stage is as wide as the view: no block column is drawn beyond it.
constexpr int kWidth = 20, kHeight = 15;
// The last background layers are drawn in front of the characters.
constexpr int kFrontLayers = 2;
// Character effects of the database built here: 1 translucent, 2 a wash toward a colour, 3 mosaic,
// 4 lens, 5 blur; every kEffectEvery-th computer character runs one of them, drawn over a plain
// character of the other graphic on its cell drawn just before it (an untinted mosaic of the same
// graphic also under it, and the plain character then tinted). In every other such group the mosaic, lens and blur characters are invincible, tinted by
// kInvincibleTint, and one of them a giant: each takes the way through the work surfaces that a
// tinted or stretched filter takes on the device.
constexpr int kEffectEvery = 25;
constexpr int kEffectKinds = 5;
constexpr int kFirstTintedKind = 3, kMosaicEntry = 3;
constexpr int kLensKind = 12;
constexpr int kInvincibleTint = 1;
constexpr DDCOLORBLOCK kInvincibleTintColour = {0xFFFFE060, D3DTOP_MODULATE};
// The screen effect the checked frame runs under (entry 1 of the database built here): a mosaic,
// which draws the frame into the virtual back buffer first.
constexpr int kCheckedScreenEffect = 1;
// The graphics the sample's sheets hold: characters 1 and 2 (the first sheet's rows 1 and 2),
// shots 1 and 2.
constexpr int kSampleGraphics = 2;
// Shots fly at 1 to kShotSpeeds dots a frame; one is taken away before it would leave the view.
constexpr int kShotSpeeds = 7;
constexpr int kShotSize = 16;
// Frames read back after the timed ones, and frames of each part's measure.
constexpr int kCheckedFrames = 1;
constexpr int kPartFrames = 60, kPartRounds = 6, kPartWarmFrames = 2;

// The database's character effects: none (entry 0), then translucent for good, a wash toward a
// palette colour of degree 1 to 4 and a mosaic of cells 2 to 8, each run over 10 seconds.
void BuildCharaEffects()
{
    struct Entry {
        int32_t kind;
        int32_t params[kEffectParamCount];
    };
    const Entry entries[] = {{0, {}},           {14, {9999, 9999}},          {13, {100, 1, 4, 40}},
                             {15, {100, 2, 8}}, {12, {100, 10, 30, 0, 0}}, {16, {100, 1, 3}}};
    g_Database.m_vCharaEffects.clear();
    for (const Entry& entry : entries) {
        cEdCharaEffect effect;
        effect.SetDefaults();
        effect.m_nKind = entry.kind;
        std::copy(std::begin(entry.params), std::end(entry.params), effect.m_nParams);
        g_Database.m_vCharaEffects.push_back(effect);
    }
    g_Database.m_vScrEffects.assign(2, cEdScrEffect());
    g_Database.m_vScrEffects[kCheckedScreenEffect].m_nKind = 13;
    const int32_t mosaic[] = {10, 2, 6};
    std::copy(std::begin(mosaic), std::end(mosaic), g_Database.m_vScrEffects[kCheckedScreenEffect].m_nParams);
    FillReverseEffectLists(g_Database);
    BuildCharaEffectInsts(g_CharaEffectInsts, g_CharaEffectInstsRev);
    BuildScrEffectInsts(g_ScrEffectInsts, g_ScrEffectInstsRev);
    g_System.m_bInvincibleEffect = 1;
    g_InvincibleTints[kInvincibleTint] = kInvincibleTintColour;
}

// The sample graphic of the characters in a column: the two take turns across the columns.
int GraphicOf(int column)
{
    return 1 + column % kSampleGraphics;
}

// The stage, as wide as the view: ground on the last two rows, the hero on the left, 200
// computer characters flying where they are placed, one to a cell of the view's columns, every
// 25th of them translucent, tinted or in mosaic, looping, 8 backgrounds of the layers' picture.
void BuildStage()
{
    cEdStage& stage = g_StageLoadBuffer;
    ResetGroundStage(stage, kWidth, kHeight);
    stage.m_bStatusWindow = 1;
    PlaceGroundChara(stage, {0, 1, kHeight - 3, GraphicOf(1)});
    for (int n = 0; n < kCharas; ++n) {
        const int column = 2 + n % 18, row = (n / 18) % (kHeight - 2), kind = n % kEffectEvery;
        if (kind >= kEffectKinds) {
            PlaceGroundChara(stage, {1, column, row, GraphicOf(column)});
            continue;
        }
        const int group = n / kEffectEvery;
        const int tinted = group % 2 == 0 && kind + 1 >= kFirstTintedKind;
        const int giant = tinted && kind + 1 == kFirstTintedKind && group == 2 ? 2 : 1;
        // An untinted mosaic's cells are fills: a second mosaic of the same graphic over a character
        // of the other graphic, which must stay under it. That one is tinted, so that no blit before
        // it in the frame can be drawn with it: only its overlap keeps the second mosaic's cells,
        // which can join the first's, after it.
        const bool twice = kind + 1 == kMosaicEntry && !tinted;
        if (twice)
            PlaceGroundChara(stage, {1, column, row, GraphicOf(column), 1 + kind});
        PlaceGroundChara(stage, {1, column, row, GraphicOf(column + 1), 0, 1, twice ? kInvincibleTint : 0});
        PlaceGroundChara(stage, {1, column, row, GraphicOf(column), 1 + kind, giant, tinted ? kInvincibleTint : 0});
    }
    cBusyStage::PlaceItems(stage);
    AddLayerBacks(stage, kFrontLayers);
    g_Stage.CopySettings(stage, 1);
}

// Keeps 500 shots flying across the view: each new one leaves the hero at its own height and
// speed; one that would leave the view in the next frame is taken away first.
void TopUpShots(int& serial)
{
    StageScene& scene = *g_pStageScene;
    const double right = scene.m_ScrollX.m_dPos + 640 - kShotSize - kShotSpeeds;
    std::vector<cShotObject*> leaving;
    for (cShotObject& shot : scene.m_Shots)
        if (shot.m_dX - shot.m_nOffX > right)
            leaving.push_back(&shot);
    for (cShotObject* shot : leaving)
        EraseShotFromStage(*shot);
    cHero& hero = Player[0];
    cEdShot record;
    record.m_cFaction = 0;
    while (static_cast<int>(scene.m_Shots.size()) < kShots) {
        record.m_sGraphic = int16_t(1 + serial % kSampleGraphics);
        cSpawnInfo spawn;
        spawn.m_dVX = 1 + serial % kShotSpeeds;
        spawn.m_nX = static_cast<int>(scene.m_ScrollX.m_dPos) + serial % (640 - 2 * kShotSize - kShotSpeeds);
        spawn.m_nY = static_cast<int>(scene.m_ScrollY.m_dPos) + 20 + (serial * 37) % 380;
        cShotObject shot;
        shot.SetupFromShooter(scene.m_nShotSerial++, hero, 0, record, spawn);
        AddShotToStage(shot);
        ++serial;
    }
}

// The objects a frame must show, each at its place: the hero, the characters and the shots, and
// the busy stage's items, effect objects, display objects and pictures.
void ObjectsToShow(std::vector<ScreenRect> (&objects)[kObjectKinds])
{
    for (std::vector<ScreenRect>& kind : objects)
        kind.clear();
    if (!Player.empty() && !Player[0].m_bDead)
        objects[OBJECT_HERO].push_back(PlaceOnScreen(Player[0]));
    // A lens character shows as its lens, the square around its centre: an effect draw.
    for (const cCharaObject& chara : g_Charas)
        if (!chara.m_bDead && CharaEffectKind(chara) != kLensKind)
            objects[OBJECT_CHARAS].push_back(PlaceOnScreen(chara));
    for (const cShotObject& shot : g_pStageScene->m_Shots)
        objects[OBJECT_SHOTS].push_back(PlaceOnScreen(shot));
    cBusyStage::ObjectsToShow(objects);
}

// The checked frame's screen effect, started (looping) on the hero, and taken away again.
void StartCheckedScreenEffect()
{
    cEdCommand command = BenchCommand(CMD_SCR_EFFECT);
    command.m_vParams.At(0) = kCheckedScreenEffect;
    command.m_vParams.At(2) = 1;
    ExecScreenEffect(Player[0], command);
}

void StopScreenEffect()
{
    ExecScreenEffect(Player[0], BenchCommand(CMD_SCR_EFFECT));
}

void PrintFigure(const char* what, double ms, const char* more = "")
{
    std::printf("    %-28s %8.3f ms  %6.3f frames%s  %s\n", what, ms, ms / kFrameMs, more, BenchLoadText().c_str());
}

// Milliseconds of kFrames frames, in the order measured: the median of kBenchMedianRuns runs of
// consecutive frames (each run's own median frame), the worst frame, and all of them run back to
// back (the loop's own work between frames included).
struct FrameTimes {
    std::vector<double> times;
    double backToBackMs = 0;
    double Median() const
    {
        const size_t run = times.size() / kBenchMedianRuns;
        std::vector<double> medians;
        for (size_t first = 0; first + run <= times.size() && run > 0; first += run)
            medians.push_back(BenchMedian(std::vector<double>(times.begin() + first, times.begin() + first + run)));
        return BenchMedian(medians);
    }
    double Worst() const { return times.empty() ? 0 : *std::max_element(times.begin(), times.end()); }
    void Print(const char* what) const
    {
        char more[96];
        int length = std::snprintf(more, sizeof more, "   worst %8.3f ms", Worst());
        if (backToBackMs > 0)
            std::snprintf(more + length, sizeof more - length, "   back to back %6.1f frames/s",
                          1000.0 * static_cast<double>(times.size()) / backToBackMs);
        PrintFigure(what, Median(), more);
    }
};

// The floor of the backgrounds in plain C: 8 layers of 640 × 480 32-bit pixels composed on one
// core, the first copied whole, the other 7 keyed (a quarter of their pixels transparent, in
// runs as pictures have them).
double ComposeLayersInC()
{
    constexpr int w = 640, h = 480;
    constexpr uint32_t key = 0xFF00FF;
    std::vector<std::vector<uint32_t>> layers(kBackgrounds, std::vector<uint32_t>(static_cast<size_t>(w) * h));
    for (int layer = 0; layer < kBackgrounds; ++layer)
        for (int i = 0; i < w * h; ++i)
            layers[layer][i] = (i / 7 + layer) % 4 == 0 ? key : static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    std::vector<uint32_t> frame(static_cast<size_t>(w) * h);
    return BenchMedianMs([&] {
        for (int y = 0; y < h; ++y)
            std::memcpy(&frame[static_cast<size_t>(y) * w], &layers[0][static_cast<size_t>(y) * w], w * sizeof(uint32_t));
        for (int layer = 1; layer < kBackgrounds; ++layer) {
            const uint32_t* src = layers[layer].data();
            uint32_t* dst = frame.data();
            for (int i = 0; i < w * h; ++i)
                if ((src[i] & 0xFFFFFF) != key)
                    dst[i] = src[i];
        }
    }, 30);
}

// What one display's run measured: update + draw, and update + draw + present, of each measured
// frame; and, each the median of kPartFrames frames, the floor of 8 blits + present and the frame
// (update + draw + present) with every part drawn, without each part, and with nothing drawn.
struct DisplayRun {
    FrameTimes drawn, shown;
    double floorMs = 0;
    double allMs = 0, nothingMs = 0, updateMs = 0;
    double withoutMs[kFrameParts] = {};
};

struct FrameMs {
    double drawn, shown;
};

// What the sink makes of a frame: nothing, counts and checks of its calls (a timed frame), or
// also the read-back of what the display drew (a checked frame).
enum FrameCheck { FRAME_PLAIN, FRAME_TIMED, FRAME_CHECKED };

// What the frames keep in number: the shots, and the busy stage's effect objects and marks.
struct StageStock {
    int nShotSerial = 0;
    cBusyStage busy;
};

// The texts the status bar draws: one for each shown item, but a gauge shown by its icon.
long StatusBarTexts()
{
    long texts = 0;
    for (const StatusBarPlace& place : LayOutStatusBar(g_System.m_vStatusItems)) {
        const bool gauge = place.nRole == kStatusHp || place.nRole == kStatusSp;
        texts += !(gauge && g_System.m_vStatusItems.At(place.nRole).m_bSymbol);
    }
    return texts;
}

// The checked frame, under a screen effect: the frame run (update + draw) as any other, then drawn
// again as it stands (frozen) without the front layers, once as the timed frames draw it and read
// back as a whole, once with every call drawn at once and read back call by call (cFrameReadBack);
// the two must show the same dots. Then it is shown and checked against the objects it must show.
void RunCheckedFrame(StageScene& scene, int direct3D, cFrameDraws& sink)
{
    scene.Run();
    for (int layer = kBackgrounds - kFrontLayers; layer < kBackgrounds; ++layer)
        sink.LeaveOut(&g_Surfaces[IMG_BACKGROUND1 + layer]);
    scene.Draw(1, 1, 1, 1);
    const DotRect asTimed = cFrameReadBack::ReadScreen(0, 0, 640, 480);
    sink.Frame(true);
    sink.DrawAtOnce(true);
    scene.Draw(1, 1, 1, 1);
    sink.DrawAtOnce(false);
    sink.CompareFrames(asTimed, cFrameReadBack::ReadScreen(0, 0, 640, 480));
    sink.TakeBackAll();
    PresentBenchFrame(direct3D);
    std::vector<ScreenRect> objects[kObjectKinds];
    ObjectsToShow(objects);
    sink.EndFrame(objects);
}

// One frame: the shots, effect objects and marks topped up, the scene run (update + draw) and the
// frame presented; the sink counts and checks the frame as `check` says.
FrameMs RunFrame(StageScene& scene, int direct3D, cFrameDraws& sink, StageStock& stock, FrameCheck check)
{
    TopUpShots(stock.nShotSerial);
    stock.busy.TopUp();
    if (check == FRAME_CHECKED) {
        RunCheckedFrame(scene, direct3D, sink);
        return {0, 0};
    }
    const bool counted = check != FRAME_PLAIN;
    if (counted)
        sink.Frame(check == FRAME_CHECKED);
    const auto start = std::chrono::steady_clock::now();
    scene.Run();
    const auto end = std::chrono::steady_clock::now();
    PresentBenchFrame(direct3D);
    const std::chrono::duration<double, std::milli> run = end - start;
    const std::chrono::duration<double, std::milli> all = std::chrono::steady_clock::now() - start;
    if (counted) {
        std::vector<ScreenRect> objects[kObjectKinds];
        ObjectsToShow(objects);
        sink.EndFrame(objects);
    }
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    return {run.count(), all.count()};
}

// Where the frame's time goes: update + draw + present with every part drawn, without each part,
// and with none (and its update alone), each the median of its frames; and the floor of 8 blits +
// present. The variants and the floor take turns, kPartRounds rounds of kPartFrames / kPartRounds
// frames each, so that a change of the machine's load meets them all; each turn starts with frames
// not measured (the device may still hold the work of the turn before).
void MeasureParts(StageScene& scene, int direct3D, cFrameDraws& sink, StageStock& stock, DisplayRun& run)
{
    constexpr int kVariants = kFrameParts + 2, kAll = kFrameParts, kNothing = kFrameParts + 1;
    std::vector<double> times[kVariants], updates, floors;
    for (int round = 0; round < kPartRounds; ++round) {
        for (int variant = 0; variant < kVariants; ++variant) {
            for (int part = 0; part < kFrameParts; ++part)
                if (variant == part || variant == kNothing)
                    sink.Skip(part);
            for (int frame = 0; frame < kPartWarmFrames; ++frame)
                RunFrame(scene, direct3D, sink, stock, FRAME_PLAIN);
            for (int frame = 0; frame < kPartFrames / kPartRounds; ++frame) {
                const FrameMs ms = RunFrame(scene, direct3D, sink, stock, FRAME_PLAIN);
                times[variant].push_back(ms.shown);
                if (variant == kNothing)
                    updates.push_back(ms.drawn);
            }
            sink.DrawAll();
        }
        for (int frame = 0; frame < kPartWarmFrames; ++frame)
            BlitLayersAndPresent(direct3D);
        for (int frame = 0; frame < kPartFrames / kPartRounds; ++frame)
            floors.push_back(BlitLayersAndPresent(direct3D));
    }
    for (int part = 0; part < kFrameParts; ++part)
        run.withoutMs[part] = BenchMedian(times[part]);
    run.allMs = BenchMedian(times[kAll]);
    run.nothingMs = BenchMedian(times[kNothing]);
    run.updateMs = BenchMedian(updates);
    run.floorMs = BenchMedian(floors);
}

// The timed frames, the checked frame, the parts and the floor, on one display; false when the
// display, its fonts or the stage did not start.
bool Measure(int direct3D, HWND window, cFrameDraws& sink, DisplayRun& run)
{
    if (!OpenBenchDisplay(direct3D, window))
        return false;
    SetDrawSink(&sink);
    BuildStage();
    PlayAsStageFile();
    {
        StageScene scene;
        g_pStageScene = &scene;
        for (int frame = 0; frame < 200 && scene.m_nState != 2; ++frame) {
            scene.Run();
            PresentBenchFrame(direct3D);
        }
        StageStock stock;
        if (scene.m_nState == 2)
            stock.busy.Show(sink);
        for (int frame = 0; frame < kWarmFrames && scene.m_nState == 2; ++frame)
            RunFrame(scene, direct3D, sink, stock, FRAME_PLAIN);
        const auto first = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames && scene.m_nState == 2; ++frame) {
            const FrameMs ms = RunFrame(scene, direct3D, sink, stock, FRAME_TIMED);
            run.drawn.times.push_back(ms.drawn);
            run.shown.times.push_back(ms.shown);
        }
        run.shown.backToBackMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
        StartCheckedScreenEffect();
        sink.ExpectStatusTexts(StatusBarTexts());
        for (int frame = 0; frame < kCheckedFrames && scene.m_nState == 2; ++frame)
            RunFrame(scene, direct3D, sink, stock, FRAME_CHECKED);
        StopScreenEffect();
        sink.CheckSources();
        MeasureParts(scene, direct3D, sink, stock, run);
        std::printf("  %s: %d characters, %d shots, %d items, %d effect objects, %d display objects, %d pictures, "
                    "state %d, %d frames measured\n",
                    direct3D ? "Direct3D" : "DirectDraw", static_cast<int>(g_Charas.size()),
                    static_cast<int>(scene.m_Shots.size()), static_cast<int>(g_Items.size()),
                    static_cast<int>(scene.m_EffectObjs.size()), static_cast<int>(scene.m_DisplayObjs.size()),
                    static_cast<int>(scene.m_Pictures.size()), scene.m_nState, static_cast<int>(run.drawn.times.size()));
        scene.m_Shots.clear();
        g_Charas.clear();
        g_Items.clear();
        Player.clear();
        g_pStageScene = nullptr;
    }
    SetDrawSink(nullptr);
    CloseBenchDisplay();
    return !run.drawn.times.empty();
}

void PrintParts(const DisplayRun& run)
{
    std::printf("    where the frame goes: update + draw + present without each part (median of %d frames each, "
                "in %d turns), the part's share the difference\n",
                kPartFrames, kPartRounds);
    PrintFigure("every part drawn", run.allMs);
    for (int part = 0; part < kFrameParts; ++part) {
        char what[64], more[64];
        std::snprintf(what, sizeof what, "without %s", FramePartName(part));
        std::snprintf(more, sizeof more, "   share %7.3f ms %6.3f frames", run.allMs - run.withoutMs[part],
                      (run.allMs - run.withoutMs[part]) / kFrameMs);
        PrintFigure(what, run.withoutMs[part], more);
    }
    PrintFigure("nothing drawn (update + present)", run.nothingMs);
    PrintFigure("nothing drawn, update alone", run.updateMs);
    PrintFigure("the present of a drawn frame", run.shown.Median() - run.drawn.Median());
}

// The frame against what it may take: within kDirectDrawFloors (DirectDraw) or kDirect3DFloors
// (Direct3D) times the display's own floor of 8 blits + present.
constexpr double kDirectDrawFloors = 1.1;
constexpr double kDirect3DFloors = 1.5;

void PrintLimits(int direct3D, const DisplayRun& run)
{
    const double frame = run.shown.Median();
    const double floors = run.floorMs > 0 ? frame / run.floorMs : 0;
    const double limit = direct3D ? kDirect3DFloors : kDirectDrawFloors;
    std::printf("    update + draw + present: %.3f frames, %.2f times the floor of 8 blits + present (%s at most %.1f "
                "times the floor)  %s\n",
                frame / kFrameMs, floors, direct3D ? "Direct3D" : "DirectDraw", limit, BenchLoadText().c_str());
    std::printf("    %s\n", floors <= limit ? "within it" : "OVER it");
}

} // namespace

int main()
{
    HWND window = MakeBenchWindow("StageFrameSpeed");
    g_hMainWnd = window;
    if (!WriteLayerPicture() || !ReadProjectSettings() || !LoadEffectsAndPictures()) {
        std::printf("the project could not be read or the layers' picture made: run in a copy of the project with "
                    "its data folder\n");
        return 1;
    }
    BuildCharaEffects();
    std::printf("stage frame as a ratio of the %.1f ms frame, %d frames in %d runs (median of the runs)\n", kFrameMs,
                kFrames, kBenchMedianRuns);
    PrintFigure("floor: 8 layers in plain C", ComposeLayersInC());
    bool drawn = true;
    for (int direct3D : {0, 1}) {
        DisplayRun run;
        cFrameDraws sink;
        if (!Measure(direct3D, window, sink, run)) {
            std::printf("  %s: the display, its fonts or the stage could not be started\n",
                        direct3D ? "Direct3D" : "DirectDraw");
            drawn = false;
            continue;
        }
        run.drawn.Print("update + draw");
        run.shown.Print("update + draw + present");
        drawn = sink.Report() && drawn;
        PrintFigure("floor: 8 blits + present", run.floorMs);
        PrintLimits(direct3D, run);
        PrintParts(run);
    }
    DestroyWindow(window);
    return drawn ? 0 : 1;
}
