// The screen effects of a running stage: the handler of each ScrEffect kind over the finished
// frame, and the scene's step that runs the current one.
#include "game/stage/ScreenEffects.h"

#include "game/flow/EffectInst.h"
#include "game/platform/AreaEffects.h"
#include "game/platform/Blit.h"
#include "game/platform/Composite.h"
#include "game/platform/Display.h"
#include "game/platform/GeometricBlits.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/stage/Hero.h"
#include "game/stage/StageScene.h"
#include "records/EffectRecords.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr unsigned kEmptyColour = 16;
constexpr double kZoomUnit = 0.0015625;  // a width of 640 is the frame's own size

// What every handler works with: the entry's five parameters, the running instance and the
// finished frame's copy (null without a display: nothing is drawn, the effect still runs).
struct EffectFrame {
    const int32_t* p;
    cScrEffectInst& inst;
    DDSURFACEDATA* copy;
};

// Copies the finished frame and clears the back buffer for the handler to redraw it.
DDSURFACEDATA* TakeFrame()
{
    if (!g_DD.bInitialised)
        return nullptr;
    DDSURFACEDATA* copy = &g_Surfaces[IMG_SCREEN_COPY];
    if (!DDHasSurface(copy))
        return nullptr;
    DDSetAlphaOp(kAlphaOpDisable); // the copy is drawn opaque under Direct3D
    DDBlt(copy, 0, 0, kWidth, kHeight, &BackBuffer, 0, 0, 0);
    DDFillRect(&BackBuffer, 0, 0, kWidth, kHeight, kEmptyColour);
    return copy;
}

void EndFrame(const EffectFrame& f)
{
    if (f.copy)
        DDResetAlphaOp();
}

// The value of the kinds that run from p2 to p3.
int Current(const EffectFrame& f)
{
    return static_cast<int>(f.inst.m_dValue);
}

// One step of the run from p2 to p3; 1 at its end. Nothing in draw-only calls.
int StepRamp(const EffectFrame& f, int drawOnly)
{
    return drawOnly ? 0 : f.inst.Step(f.p[1], f.p[2], f.inst.m_dStep);
}

// One step of the run time p1 (tenths of a second counted from 0).
int StepTime(const EffectFrame& f, int drawOnly)
{
    return drawOnly ? 0 : f.inst.Step(0, f.p[0], f.inst.m_dStep);
}

// The hero's display centre, where the circle, zoom and lens are centred.
void HeroCentre(int& x, int& y)
{
    x = kWidth / 2;
    y = kHeight / 2;
    if (Player.empty())
        return;
    x = Player[0].CentreX();
    y = Player[0].CentreY();
}

int RunNone(StageScene&, int)
{
    DDUseVirtualBackBuffer(0);
    return 0;
}

int RunMove(EffectFrame f, int drawOnly)
{
    // The offset runs from the start point (p2, p3) to the end point (p4, p5) over p1.
    const double t = f.p[0] > 0 ? std::min(f.inst.m_dValue / f.p[0], 1.0) : 1.0;
    const int x = static_cast<int>(f.p[1] + (f.p[3] - f.p[1]) * t);
    const int y = static_cast<int>(f.p[2] + (f.p[4] - f.p[2]) * t);
    if (f.copy)
        DDBlt(&BackBuffer, x, y, kWidth, kHeight, f.copy, 0, 0, 0);
    return StepTime(f, drawOnly);
}

int RunShake(EffectFrame f, int drawOnly, bool vertical)
{
    const int offset = static_cast<int>(f.inst.m_dWork);
    if (f.copy)
        DDBlt(&BackBuffer, vertical ? 0 : offset, vertical ? offset : 0, kWidth, kHeight, f.copy, 0, 0, 0);
    if (!drawOnly)
        StepShake(f.inst.m_dWork, f.inst.m_nWork1, ShakeSpeed(f.p[0], f.p[1], f.p[2]), f.p[1]);
    return StepTime(f, drawOnly);
}

int RunSplit(EffectFrame f, int drawOnly, bool vertical)
{
    if (f.copy) {
        const int strip = SplitStripSize(vertical ? kWidth : kHeight, f.p[3]);
        DDBltSplit(&BackBuffer, 0, 0, kWidth, kHeight, strip, Current(f), f.copy, 0, 0, 0, vertical);
    }
    return StepRamp(f, drawOnly);
}

int RunWave(EffectFrame f, int drawOnly, bool vertical)
{
    if (f.copy)
        DDBltWave(&BackBuffer, 0, 0, kWidth, kHeight, f.p[3], f.inst.m_dValue, f.inst.m_nWork1, std::max(1, f.p[4]),
                  f.copy, 0, 0, 0, vertical);
    if (!drawOnly)
        f.inst.m_nWork1 = (f.inst.m_nWork1 + 1) % 360;
    return StepRamp(f, drawOnly);
}

int RunBlink(StageScene& scene, EffectFrame f, int drawOnly)
{
    if (f.copy) {
        DDBlt(&BackBuffer, 0, 0, kWidth, kHeight, f.copy, 0, 0, 0);
        // While off, the backgrounds cover the frame.
        if (f.inst.m_nWork2) {
            scene.DrawBackgrounds(&BackBuffer, 0);
            scene.DrawBackgrounds(&BackBuffer, 1);
        }
    }
    if (!drawOnly && ++f.inst.m_nWork1 >= f.p[1]) {
        f.inst.m_nWork1 = 0;
        f.inst.m_nWork2 = !f.inst.m_nWork2;
    }
    return StepTime(f, drawOnly);
}

int RunRotate(EffectFrame f, int drawOnly)
{
    if (f.copy)
        DDBltRotate(&BackBuffer, kWidth / 2, kHeight / 2, kWidth, kHeight, kWidth / 2, kHeight / 2, Current(f), f.copy,
                    0, 0, 0);
    return StepRamp(f, drawOnly);
}

int RunCircle(EffectFrame f, int drawOnly)
{
    if (f.copy) {
        int x, y;
        HeroCentre(x, y);
        // Half sizes that reach the far edges of the screen from the centre.
        const int halfWidth = std::max(x, kWidth - x), halfHeight = std::max(y, kHeight - y);
        DDBltCircle(&BackBuffer, x, y, halfWidth, halfHeight, Current(f), std::max(1, f.p[3]), f.copy, x, y, 0);
    }
    return StepRamp(f, drawOnly);
}

int RunZoom(EffectFrame f, int drawOnly)
{
    const double z = f.inst.m_dValue * kZoomUnit;
    if (f.copy && z > 0) {
        int x, y;
        HeroCentre(x, y);
        if (z >= 1) {
            const int w = static_cast<int>(kWidth / z), h = static_cast<int>(kHeight / z);
            const int sx = std::clamp(x - w / 2, 0, kWidth - w), sy = std::clamp(y - h / 2, 0, kHeight - h);
            DDBltEx(&BackBuffer, 0, 0, kWidth, kHeight, f.copy, sx, sy, w, h, 0);
        } else {
            const int w = static_cast<int>(kWidth * z), h = static_cast<int>(kHeight * z);
            if (w > 0 && h > 0)
                DDBltEx(&BackBuffer, static_cast<int>(x * (1 - z)), static_cast<int>(y * (1 - z)), w, h, f.copy, 0, 0,
                        kWidth, kHeight, 0);
        }
    }
    return StepRamp(f, drawOnly);
}

int RunLens(EffectFrame f, int drawOnly)
{
    if (f.copy) {
        int x, y;
        HeroCentre(x, y);
        x += f.p[3];
        y += f.p[4];
        // The lens covers the screen; its distance (the current value) sets its strength.
        const int dx = std::max(x, kWidth - x), dy = std::max(y, kHeight - y);
        const int radius = static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
        DDBlt(&BackBuffer, 0, 0, kWidth, kHeight, f.copy, 0, 0, 0);
        DDBltLens(&BackBuffer, x, y, radius, std::max(0, Current(f)), f.copy, x, y, 0, 0);
    }
    return StepRamp(f, drawOnly);
}

int RunMosaic(EffectFrame f, int drawOnly)
{
    if (f.copy)
        DDMosaic(&BackBuffer, 0, 0, kWidth, kHeight, std::max(1, Current(f)), f.copy, 0, 0, 0);
    return StepRamp(f, drawOnly);
}

// The handlers of the table: each takes the frame, runs its kind and gives the copy back.
template <int (*Run)(EffectFrame, int)>
int Handler(StageScene& scene, int drawOnly)
{
    EffectFrame f{scene.m_ScrEffect.m_pEntry->m_nParams, scene.m_ScrEffect, TakeFrame()};
    const int ended = Run(f, drawOnly);
    EndFrame(f);
    return ended;
}

template <bool Vertical>
int Shake(EffectFrame f, int drawOnly)
{
    return RunShake(f, drawOnly, Vertical);
}

template <bool Vertical>
int Split(EffectFrame f, int drawOnly)
{
    return RunSplit(f, drawOnly, Vertical);
}

template <bool Vertical>
int Wave(EffectFrame f, int drawOnly)
{
    return RunWave(f, drawOnly, Vertical);
}

int BlinkHandler(StageScene& scene, int drawOnly)
{
    EffectFrame f{scene.m_ScrEffect.m_pEntry->m_nParams, scene.m_ScrEffect, TakeFrame()};
    const int ended = RunBlink(scene, f, drawOnly);
    EndFrame(f);
    return ended;
}

} // namespace

const ScreenEffectHandler ScreenEffectTable[kScreenEffectKinds] = {
    RunNone,
    Handler<RunMove>,
    Handler<Shake<false>>,
    Handler<Shake<true>>,
    Handler<Split<false>>,
    Handler<Split<true>>,
    Handler<Wave<false>>,
    Handler<Wave<true>>,
    BlinkHandler,
    Handler<RunRotate>,
    Handler<RunCircle>,
    Handler<RunZoom>,
    Handler<RunLens>,
    Handler<RunMosaic>,
};

double ShakeSpeed(int tenths, int width, int swings)
{
    if (tenths <= 0)
        return 0;
    return static_cast<double>(swings) * width * 4 / (static_cast<double>(tenths) * 6);
}

void StepShake(double& offset, int& direction, double speed, int width)
{
    if (direction == 0) {
        offset += speed;
        if (offset >= width) {
            offset = width;
            direction = 1;
        }
        return;
    }
    offset -= speed;
    if (offset <= -width) {
        offset = -width;
        direction = 0;
    }
}

int SplitStripSize(int extent, int splits)
{
    if (splits <= 0)
        return extent;
    return (extent + splits - 1) / splits;
}

void StageScene::RunScreenEffect(int drawOnly)
{
    if (m_ScrEffect.m_nEffect == 0 || !m_ScrEffect.m_pEntry)
        return;
    // A kind outside the table (a damaged entry) ends at once.
    const int kind = m_ScrEffect.m_pEntry->m_nKind;
    const bool known = kind >= 0 && kind < kScreenEffectKinds;
    if (known && !ScreenEffectTable[kind](*this, drawOnly))
        return;
    m_ScrEffect.m_nEffect = 0;
    DDUseVirtualBackBuffer(0);
}
