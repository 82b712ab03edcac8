// Benchmark of one frame of stage play: a heavy stage (200 characters, some of them translucent,
// tinted or in mosaic, 500 shots, 8 backgrounds of a picture with transparent pixels, so that
// every layer shows) stepped by the stage scene, drawn into the back buffer on the real display
// (DirectDraw in a window, then Direct3D) and presented without waiting for the frame's time; per
// frame, update + draw and update + draw + present as ratios of the 16.7 ms frame, beside the
// rate of frames run back to back, and what a frame draws (layers, blits, effect draws). The
// present belongs to the frame: a Direct3D device queues the draws and does their work there.
// Beside them the floors of the backgrounds: 8 full-screen layers (1 opaque, 7 keyed) composed in
// plain C on one core, and the same 8 layers as 8 blits + present on each display. Each figure is
// the median of runs, printed with the load average. Run in a folder holding a copy of the
// project's bmp folder (tools/bench makes one): the layers' picture is written into it.
#include "bench/BenchStats.h"
#include "common/BmpImage.h"
#include "common/WndClass.h"
#include "game/flow/EffectInst.h"
#include "game/flow/CharaList.h"
#include "game/flow/ShotObject.h"
#include "game/flow/SpawnInfo.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/DD7BackEnd.h"
#include "game/platform/DirectDrawFrame.h"
#include "game/platform/Display.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/records/RunTimeTables.h"
#include "game/stage/DeviceDrawSink.h"
#include "game/stage/Hero.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageScene.h"
#include "records/EdShot.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kWarmFrames = 30;
constexpr int kFrames = 300;
constexpr int kCharas = 200;
constexpr int kShots = 500;
constexpr int kBackgrounds = 8;
constexpr int kWidth = 40, kHeight = 15;
constexpr const char* kLayerPicture = "bmp\\StageFrameLayer.bmp";
// Character effects of the database built here: 1 translucent, 2 tinted, 3 mosaic; every
// kEffectEvery-th computer character runs one of them.
constexpr int kEffectEvery = 25;
constexpr int kEffectKinds = 3;

std::vector<uint8_t> ReadFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Red, green and blue of picture pixel (x, y) of a checked 8-, 24- or 32-bit file.
void ColourAt(const std::vector<uint8_t>& file, const BmpInfo& info, int x, int y, uint8_t rgb[3])
{
    const int stored = info.bottomUp ? info.height - 1 - y : y;
    const uint8_t* row = file.data() + info.pixelOffset + static_cast<size_t>(stored) * info.stride;
    const uint8_t* bgr = info.bits == 8 ? file.data() + info.paletteOffset + 4 * size_t(row[x])
                                        : row + x * (info.bits / 8);
    rgb[0] = bgr[2];
    rgb[1] = bgr[1];
    rgb[2] = bgr[0];
}

void PutLittle(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The layers' picture: the title picture as 24 bits with a quarter of its pixels, in runs of 7 as
// pictures have them, in the transparent colour (the palette picture's first pixel, as the game
// takes it). False when a picture cannot be read or written.
bool WriteLayerPicture()
{
    const std::vector<uint8_t> title = ReadFile("bmp\\Title.bmp");
    const std::vector<uint8_t> palette = ReadFile(ImageTable[IMG_PALETTE].szPath);
    BmpInfo titleInfo, paletteInfo;
    if (ParseBmpHeader(title.data(), title.size(), &titleInfo) != kBmpOk ||
        ParseBmpHeader(palette.data(), palette.size(), &paletteInfo) != kBmpOk)
        return false;
    uint8_t key[3];
    ColourAt(palette, paletteInfo, 0, 0, key);
    const int w = titleInfo.width, h = titleInfo.height;
    const uint32_t stride = BmpStride(w, 24);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutLittle(out, 54 + stride * h, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 54, 4);
    for (uint32_t value : {40u, uint32_t(w), uint32_t(h)})
        PutLittle(out, value, 4);
    PutLittle(out, 1, 2);
    PutLittle(out, 24, 2);
    for (int i = 0; i < 6; ++i)
        PutLittle(out, 0, 4);
    for (int y = h - 1; y >= 0; --y) {
        const size_t rowStart = out.size();
        for (int x = 0; x < w; ++x) {
            uint8_t rgb[3];
            ColourAt(title, titleInfo, x, y, rgb);
            const uint8_t* colour = ((y * w + x) / 7 + y) % 4 == 0 ? key : rgb;
            out.insert(out.end(), {colour[2], colour[1], colour[0]});
        }
        out.resize(rowStart + stride, 0);
    }
    std::ofstream file(kLayerPicture, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

// The database's character effects: none (entry 0), then translucent for good, a wash toward a
// palette colour of degree 1 to 4 and a mosaic of cells 2 to 8, each run over 10 seconds.
void BuildCharaEffects()
{
    struct Entry {
        int32_t kind;
        int32_t params[kEffectParamCount];
    };
    const Entry entries[] = {{0, {}}, {14, {9999, 9999}}, {13, {100, 1, 4, 40}}, {15, {100, 2, 8}}};
    g_Database.m_vCharaEffects.clear();
    for (const Entry& entry : entries) {
        cEdCharaEffect effect;
        effect.SetDefaults();
        effect.m_nKind = entry.kind;
        std::copy(std::begin(entry.params), std::end(entry.params), effect.m_nParams);
        g_Database.m_vCharaEffects.push_back(effect);
    }
    FillReverseEffectLists(g_Database);
    BuildCharaEffectInsts(g_CharaEffectInsts, g_CharaEffectInstsRev);
}

// The stage: ground on the last two rows, the hero on the left, 200 computer characters standing
// in the view's columns (two to a cell where needed), every 25th of them translucent, tinted or in
// mosaic, looping, 8 backgrounds of the layers' picture.
void BuildStage()
{
    cEdStage& stage = g_StageLoadBuffer;
    stage = cEdStage();
    stage.SetDefaults();
    stage.SetSize(kWidth, kHeight, 0, 0);
    stage.m_vBlockLayer.clear();
    stage.m_vCharaLayer.clear();
    stage.m_vItemLayer.clear();
    stage.m_nHitLevel = 1;
    stage.m_bShowStageX = stage.m_bShowReady = 0;
    stage.m_nFrameRate = 60;
    for (int c = 0; c < kWidth; ++c)
        for (int r = kHeight - 2; r < kHeight; ++r) {
            cEdBlock block;
            block.m_sGraphic = 1;
            block.m_cBlockType = 1;
            block.m_cInvalidForce = 255;
            block.m_sPosX = int16_t(c);
            block.m_sPosY = int16_t(r);
            stage.m_vBlockLayer.push_back(block);
        }
    auto chara = [&](int control, int column, int row, int effect) {
        cEdChara rec;
        rec.m_sInitEffect = int16_t(effect);
        rec.m_bInitEffectLoop = effect != 0;
        rec.m_cOperation = uint8_t(control);
        rec.m_cForce = uint8_t(control);
        rec.m_sGraphic = int16_t(1 + column % 8);
        rec.m_cGiant = 1;
        rec.m_nHP = 100;
        rec.m_nHeldItem = -1;
        rec.m_sPosX = int16_t(column);
        rec.m_sPosY = int16_t(row);
        stage.m_vCharaLayer.push_back(rec);
    };
    chara(0, 1, kHeight - 3, 0);
    for (int n = 0; n < kCharas; ++n)
        chara(1, 2 + n % 18, (n / 18) % (kHeight - 2), n % kEffectEvery < kEffectKinds ? 1 + n % kEffectEvery : 0);
    stage.m_vBacks.clear();
    for (int i = 0; i < kBackgrounds; ++i) {
        cEdStageBack back;
        back.SetDefaults();
        back.m_strFile = kLayerPicture;
        back.m_bFront = i >= kBackgrounds - 2;
        back.m_bAutoScrollX = i % 2;
        stage.m_vBacks.push_back(back);
    }
    g_Stage.CopySettings(stage, 1);
}

// Keeps 500 shots flying across the view: each new one leaves the hero at its own height and
// speed.
void TopUpShots(int& serial)
{
    StageScene& scene = *g_pStageScene;
    cHero& hero = Player[0];
    cEdShot record;
    record.m_sGraphic = int16_t(1 + serial % 20);
    record.m_cFaction = 0;
    while (static_cast<int>(scene.m_Shots.size()) < kShots) {
        cSpawnInfo spawn;
        spawn.m_dVX = 1 + serial % 7;
        spawn.m_nX = static_cast<int>(scene.m_ScrollX.m_dPos) + serial % 600;
        spawn.m_nY = static_cast<int>(scene.m_ScrollY.m_dPos) + 20 + (serial * 37) % 380;
        cShotObject shot;
        shot.SetupFromShooter(scene.m_nShotSerial++, hero, 0, record, spawn);
        AddShotToStage(shot);
        ++serial;
    }
}

HWND MakeWindow()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "StageFrameSpeed";
    RegisterClassA(&windowClass);
    RECT rect = {0, 0, 640, 480};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "StageFrameSpeed", WS_OVERLAPPEDWINDOW, 0, 0,
                                  rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    ShowWindow(window, SW_SHOW);
    return window;
}

// Shows the frame as the game does, without pacing: no frame-due test is installed, and the
// DirectDraw window blit does not wait for the vertical blank.
void PresentFrame(int direct3D)
{
    if (direct3D)
        DDPresent(60, 0, 0);
    else
        DDPresentBackBuffer(0, 1);
}

void PrintFigure(const char* what, double ms, const char* more = "")
{
    std::printf("    %-28s %8.3f ms  %6.3f frames%s  %s\n", what, ms, ms / kFrameMs, more, BenchLoadText().c_str());
}

// The device sink, counting what the measured frames draw: the background layers (pictures of
// the backgrounds' slots blitted), the blits of those layers, all blits, and the translucent,
// tinted and mosaic draws.
class cCountingSink final : public cDeviceDrawSink {
public:
    void Blt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags) override
    {
        Count(src);
        cDeviceDrawSink::Blt(dst, x, y, w, h, src, sx, sy, flags);
    }
    void BltEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
               int flags) override
    {
        Count(src);
        cDeviceDrawSink::BltEx(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
    }
    void BltTint(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                 int colour, int degree) override
    {
        m_nEffectDraws += m_bOn;
        cDeviceDrawSink::BltTint(dst, x, y, w, h, src, sx, sy, flags, colour, degree);
    }
    void BltBlend(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                  int alpha) override
    {
        m_nEffectDraws += m_bOn;
        cDeviceDrawSink::BltBlend(dst, x, y, w, h, src, sx, sy, flags, alpha);
    }
    void Mosaic(DDSURFACEDATA* dst, int x, int y, int w, int h, int cell, DDSURFACEDATA* src, int sx, int sy,
                int flags) override
    {
        m_nEffectDraws += m_bOn;
        cDeviceDrawSink::Mosaic(dst, x, y, w, h, cell, src, sx, sy, flags);
    }

    // Counts the calls until Stop, each frame's layers from its Frame call on.
    void Frame()
    {
        m_bOn = 1;
        ++m_nFrames;
        m_nLayers += static_cast<long>(m_Layers.size());
        m_Layers.clear();
    }
    void Stop()
    {
        m_bOn = 0;
        m_nLayers += static_cast<long>(m_Layers.size());
        m_Layers.clear();
    }
    void Print() const
    {
        const double frames = m_nFrames ? m_nFrames : 1;
        std::printf("    per frame: %.1f layers in %.1f blits, %.1f blits in all, %.1f translucent, tinted or mosaic "
                    "draws\n",
                    m_nLayers / frames, m_nLayerBlits / frames, m_nBlits / frames, m_nEffectDraws / frames);
    }

private:
    void Count(const DDSURFACEDATA* src)
    {
        m_nBlits += m_bOn;
        const DDSURFACEDATA* first = &g_Surfaces[IMG_BACKGROUND1];
        if (!m_bOn || src < first || src >= first + kBackgrounds)
            return;
        ++m_nLayerBlits;
        m_Layers.insert(src);
    }

    int m_bOn = 0;
    long m_nFrames = 0, m_nLayers = 0, m_nLayerBlits = 0, m_nBlits = 0, m_nEffectDraws = 0;
    std::set<const DDSURFACEDATA*> m_Layers;
};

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

// The floor of the backgrounds on the display: the stage's 8 background pictures as 8 blits of
// the screen (the first opaque, the others keyed) and the present, each blit the display's own
// (under DirectDraw not composed in system memory).
double BlitLayersAndPresent(int direct3D)
{
    SetComposedFrames(false);
    const double ms = BenchMedianMs([&] {
        for (int layer = 0; layer < kBackgrounds; ++layer) {
            DDSURFACEDATA* image = &g_Surfaces[IMG_BACKGROUND1 + layer];
            DDBlt(&BackBuffer, 0, 0, std::min(image->nWidth, 640), std::min(image->nHeight, 480), image, 0, 0,
                  layer == 0 ? 0 : 1);
        }
        PresentFrame(direct3D);
    }, 60);
    SetComposedFrames(true);
    return ms;
}

// Update + draw, and update + draw + present, of each measured frame; the floor of 8 blits +
// present.
bool Measure(int direct3D, HWND window, cCountingSink& sink, FrameTimes& drawn, FrameTimes& shown, double& floorMs)
{
    if (!DDInit(direct3D, window, 640, 480, 32, 0, 1, 1, 60, 0, g_Surfaces, ImageTable, kImageCount))
        return false;
    // The palette and the transparent colour as the game takes them for palette pictures.
    DDLoadPaletteFromFile(g_DD.palSource, ImageTable[IMG_PALETTE].szPath);
    std::memcpy(g_DD.palDisplay, g_DD.palSource, sizeof g_DD.palDisplay);
    DDSetTransmitFromFile(ImageTable[IMG_PALETTE].szPath);
    SetDrawSink(&sink);
    BuildStage();
    g_nGameMode = kGameStageFile;
    g_nPrevScene = kSceneTitle;
    g_nFadeFrames = 1;
    g_PlayState.m_nStartLives = g_PlayState.m_nLives = cPlayState::kInfiniteLives;
    {
        StageScene scene;
        g_pStageScene = &scene;
        for (int frame = 0; frame < 200 && scene.m_nState != 2; ++frame) {
            scene.Run();
            PresentFrame(direct3D);
        }
        int serial = 0;
        auto first = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kWarmFrames + kFrames && scene.m_nState == 2; ++frame) {
            if (frame == kWarmFrames)
                first = std::chrono::steady_clock::now();
            if (frame >= kWarmFrames)
                sink.Frame();
            TopUpShots(serial);
            const auto start = std::chrono::steady_clock::now();
            scene.Run();
            const auto end = std::chrono::steady_clock::now();
            PresentFrame(direct3D);
            const std::chrono::duration<double, std::milli> run = end - start;
            const std::chrono::duration<double, std::milli> all = std::chrono::steady_clock::now() - start;
            if (frame >= kWarmFrames) {
                drawn.times.push_back(run.count());
                shown.times.push_back(all.count());
            }
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
        }
        sink.Stop();
        shown.backToBackMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
        floorMs = BlitLayersAndPresent(direct3D);
        std::printf("  %s: %d characters, %d shots, state %d, %d frames measured\n",
                    direct3D ? "Direct3D" : "DirectDraw", static_cast<int>(g_Charas.size()),
                    static_cast<int>(scene.m_Shots.size()), scene.m_nState, static_cast<int>(drawn.times.size()));
        scene.m_Shots.clear();
        g_Charas.clear();
        g_Items.clear();
        Player.clear();
        g_pStageScene = nullptr;
    }
    SetDrawSink(nullptr);
    DDRelease();
    return !drawn.times.empty();
}

} // namespace

int main()
{
    HWND window = MakeWindow();
    g_hMainWnd = window;
    if (!WriteLayerPicture()) {
        std::printf("the layers' picture could not be made: run in a folder holding a copy of the bmp folder\n");
        return 1;
    }
    BuildCharaEffects();
    std::printf("stage frame as a ratio of the %.1f ms frame, %d frames in %d runs (median of the runs)\n", kFrameMs,
                kFrames, kBenchMedianRuns);
    PrintFigure("floor: 8 layers in plain C", ComposeLayersInC());
    for (int direct3D : {0, 1}) {
        FrameTimes drawn, shown;
        double floorMs = 0;
        cCountingSink sink;
        if (!Measure(direct3D, window, sink, drawn, shown, floorMs)) {
            std::printf("  %s: the display or the stage could not be started\n", direct3D ? "Direct3D" : "DirectDraw");
            continue;
        }
        drawn.Print("update + draw");
        shown.Print("update + draw + present");
        sink.Print();
        PrintFigure("floor: 8 blits + present", floorMs);
    }
    DestroyWindow(window);
    return 0;
}
