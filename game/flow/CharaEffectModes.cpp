// The 17 draw modes of character effects over the stage's draw sink.
#include "game/flow/CharaEffectModes.h"

#include "game/flow/CharaBase.h"
#include "game/flow/GraphicCells.h"
#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/records/GameGlobals.h"
#include "game/stage/DrawSink.h"
#include "game/stage/GameObject.h"
#include "records/EffectRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kCharaEffectModesCell = 32;
constexpr int kHalfAlpha = 128;      // 半透明: half transparency
constexpr int kBlurWashColour = 31;  // ぼかし on 8-bit screens: a wash toward this palette colour
constexpr int kFullTurn = 360;       // the wave's phase counter wraps here
constexpr int32_t kNoParams[5] = {};

// What every mode reads of the character, its cell and its effect.
struct cMode {
    cMode(cCharaBase& chara, DDSURFACEDATA* target, const cDrawFrame& cell)
        : c(chara), dst(target), f(cell), sink(DrawSink())
    {
        w = chara.m_nGraphW;
        h = chara.m_nGraphH;
        left = chara.m_nScrLeft;
        top = chara.m_nScrTop;
        g = chara.GiantScale();
        stretched = chara.MustStretch(cell);
        source = kCharaEffectModesCell * cell.m_cSheetFactor;
        value = chara.m_CharaEffect.m_dValue;
        p = chara.m_CharaEffect.m_pEntry ? chara.m_CharaEffect.m_pEntry->m_nParams : kNoParams;
    }
    int CentreX() const { return left + (w >> 1); }
    int CentreY() const { return top + (h >> 1); }
    int IntValue() const { return static_cast<int>(value); }
    int GiantValue() const { return static_cast<int>(g * value); }

    cCharaBase& c;
    DDSURFACEDATA* dst;
    const cDrawFrame& f;
    cDrawSink& sink;
    int w, h, left, top, g, stretched, source;
    double value;
    const int32_t* p;
};

// The frame's tint (Direct3D invincibility) around the copies of its lifetime, when on is set and
// the frame is tinted.
class cTintScope {
public:
    cTintScope(const cDrawFrame& frame, bool on = true) : m_bOn(on && frame.m_bTint)
    {
        if (m_bOn)
            DrawSink().SetTint(frame.m_nTintColour, static_cast<int>(frame.m_nTintOp));
    }
    ~cTintScope()
    {
        if (m_bOn)
            DrawSink().ResetTint();
    }
    cTintScope(const cTintScope&) = delete;
    cTintScope& operator=(const cTintScope&) = delete;

private:
    bool m_bOn;
};

DDSURFACEDATA* Work640Video()
{
    return &g_Surfaces[IMG_WORK_VIDEO];
}

DDSURFACEDATA* Work640System()
{
    return &g_Surfaces[IMG_WORK_SYSTEM];
}

DDSURFACEDATA* LargeWork()
{
    return &g_Surfaces[IMG_WORK_LARGE];
}

bool VirtualBackBufferOn()
{
    DDSURFACEDATA* target = &BackBuffer;
    return DDResolveBackBuffer(&target) != 0;
}

bool EightBitScreen()
{
    return g_DD.nBpp == 8;
}

// A count parameter of the database (strips, bands) below 1 is taken as 1: a damaged entry must
// not divide by zero or draw bands of no rows.
int AtLeastOne(int value)
{
    return value < 1 ? 1 : value;
}

// The last step of every mode but 0, 6 and 14.
int Finish(cCharaBase& chara, int frozen)
{
    return frozen ? 0 : chara.m_CharaEffect.Step();
}

// The character's untinted cell at its size (scaled from the chosen sheet, or unscaled from
// `sheet`), at (0, 0) of a surface the display keeps; null where it keeps none.
DDSURFACEDATA* KeptCell(const cMode& m, DDSURFACEDATA* sheet)
{
    if (m.stretched)
        return DDKeptCopy(m.f.m_pChosen, m.f.m_nSrcX, m.f.m_nSrcY, m.source, m.source, m.w, m.h);
    return DDKeptCopy(sheet, m.f.m_nSrcX, m.f.m_nSrcY, m.w, m.h, m.w, m.h);
}

// Whether a cell drawn tinted into work shows the tint there. The displays that keep cells
// (Direct3D) write the system-memory work surfaces by pixel copies, which draw no tint.
bool ShowsTint(const DDSURFACEDATA* work)
{
    return work != g_FilterWork && work != Work640System();
}

// The cell at (0, 0) of the surface returned, as DrawCharaToWork(work) leaves it: the display's
// kept copy where it keeps one and work would not show a tint (no draw into work, and no read of
// work afterwards, which under Direct3D waits for the device), else work with the cell drawn in.
DDSURFACEDATA* CellAtSize(const cMode& m, DDSURFACEDATA* work)
{
    DDSURFACEDATA* kept = m.f.m_bTint && ShowsTint(work) ? nullptr : KeptCell(m, m.f.m_pSystem);
    if (kept)
        return kept;
    m.c.DrawCharaToWork(work, m.f);
    return work;
}

// The same for an unscaled cell as DrawCharaTintedToWork(work) leaves it.
DDSURFACEDATA* TintedCellAtSize(const cMode& m, DDSURFACEDATA* work)
{
    DDSURFACEDATA* kept = ShowsTint(work) ? nullptr : KeptCell(m, m.f.m_pVideo);
    if (kept)
        return kept;
    m.c.DrawCharaTintedToWork(work, m.f);
    return work;
}

void PlainCopy(const cMode& m)
{
    const cTintScope tint(m.f);
    if (m.stretched)
        m.sink.BltEx(m.dst, m.left, m.top, m.w, m.h, m.f.m_pChosen, m.f.m_nSrcX, m.f.m_nSrcY, m.source, m.source, 1);
    else
        m.sink.Blt(m.dst, m.left, m.top, m.w, m.h, m.f.m_pVideo, m.f.m_nSrcX, m.f.m_nSrcY, 1);
}

// Modes 6 and 14 after their drawing: the phase counter flips the toggle every p1 frames.
int StepPhase(cCharaBase& chara, int interval, int frozen)
{
    cCharaEffectInst& effect = chara.m_CharaEffect;
    if (effect.m_nWork1 >= interval) {
        effect.m_nWork1 = 0;
        effect.m_nWork2 = !effect.m_nWork2;
    }
    if (frozen)
        return 0;
    ++effect.m_nWork1;
    return effect.Step();
}

// Whether the display computes the filters in memory and draws their dots as a blit draws, tinted
// under a tint (Direct3D at 32 bits): a filter then goes straight onto the screen, with no detour
// through a work render target (each switch of target, and the fill of it, ends the device's
// batch of work).
bool FiltersAsBlits()
{
    return DDIsD3D() && g_DD.nBpp == 32;
}

// Mosaic and blur under Direct3D: where the filter is drawn as a blit, straight onto the screen
// with the frame's tint; else the filter into the cleared large work surface, then a copy to the
// screen (tinted when the frame is).
template <typename Filter>
void FilterTinted(const cMode& m, Filter filter)
{
    if (FiltersAsBlits()) {
        const cTintScope tint(m.f);
        filter(m.dst, m.left, m.top);
        return;
    }
    m.sink.FillRect(LargeWork(), 0, 0, 2 * m.w, 2 * m.h, 0);
    filter(LargeWork(), 0, 0);
    const cTintScope tint(m.f);
    m.sink.Blt(m.dst, m.left, m.top, m.w, m.h, LargeWork(), 0, 0, 1);
}

// The cell, unscaled and untested, for the Direct3D filters: in filter work, or the display's
// kept copy of it; the surface holding it at (0, 0).
DDSURFACEDATA* CellToFilterWork(const cMode& m)
{
    if (m.f.m_bTint)
        return TintedCellAtSize(m, g_FilterWork);
    if (DDSURFACEDATA* kept = KeptCell(m, m.f.m_pVideo))
        return kept;
    m.sink.Blt(g_FilterWork, 0, 0, m.w, m.h, m.f.m_pVideo, m.f.m_nSrcX, m.f.m_nSrcY, 0);
    return g_FilterWork;
}

// Modes 15 and 16 share their routing; filter(target, x, y, source, sx, sy) filters the cell at
// (sx, sy) of source (filter work, the display's kept cell or the system surface, per the route)
// onto target at (x, y). An unscaled cell takes the system route under Direct3D at 32 bits too,
// where the filter locks no device surface (tinted as a blit when the frame is).
template <typename Filter>
void DrawFiltered(const cMode& m, Filter filter)
{
    if (m.stretched) {
        DDSURFACEDATA* cell = CellAtSize(m, g_FilterWork);
        const auto fromCell = [&](DDSURFACEDATA* target, int x, int y) { filter(target, x, y, cell, 0, 0); };
        if (!DDIsD3D() || (!m.f.m_bTint && !VirtualBackBufferOn()))
            fromCell(m.dst, m.left, m.top);
        else
            FilterTinted(m, fromCell);
        return;
    }
    if (!DDIsD3D() || FiltersAsBlits()) {
        const cTintScope tint(m.f);
        filter(m.dst, m.left, m.top, m.f.m_pSystem, m.f.m_nSrcX, m.f.m_nSrcY);
        return;
    }
    DDSURFACEDATA* cell = CellToFilterWork(m);
    FilterTinted(m, [&](DDSURFACEDATA* target, int x, int y) { filter(target, x, y, cell, 0, 0); });
}

int DrawCharaPlain(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int, int draw)
{
    if (draw)
        PlainCopy(cMode(chara, dst, frame));
    return 0;
}

int DrawCharaBurst(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw)
{
    const cMode m(chara, dst, frame);
    if (draw && m.stretched) {
        m.sink.BltBurst(dst, m.left, m.top, m.w, m.h, CellAtSize(m, g_EffectWork), 0, 0, m.GiantValue(), 1);
    } else if (draw) {
        const cTintScope tint(frame);
        m.sink.BltBurst(dst, m.left, m.top, m.w, m.h, frame.m_pVideo, frame.m_nSrcX, frame.m_nSrcY, m.IntValue(), 1);
    }
    return Finish(chara, frozen);
}

int DrawSplit(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw, int vertical)
{
    const cMode m(chara, dst, frame);
    const int strips = AtLeastOne(m.p[3]);
    const int strip = (m.h + strips - 1) / strips;
    if (draw && m.stretched) {
        m.sink.BltSplit(dst, m.left, m.top, m.w, m.h, strip, m.GiantValue(), CellAtSize(m, g_EffectWork), 0, 0, 1,
                        vertical);
    } else if (draw) {
        const cTintScope tint(frame);
        m.sink.BltSplit(dst, m.left, m.top, m.w, m.h, strip, m.IntValue(), frame.m_pVideo, frame.m_nSrcX,
                        frame.m_nSrcY, 1, vertical);
    }
    return Finish(chara, frozen);
}

int DrawCharaSplitH(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw)
{
    return DrawSplit(chara, dst, frame, frozen, draw, 0);
}

int DrawCharaSplitV(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw)
{
    return DrawSplit(chara, dst, frame, frozen, draw, 1);
}

int DrawWave(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw, int vertical)
{
    const cMode m(chara, dst, frame);
    const int waves = m.p[3], band = AtLeastOne(m.p[4]);
    int& phase = chara.m_CharaEffect.m_nWork1;
    if (draw && m.stretched) {
        m.sink.BltWave(dst, m.left, m.top, m.w, m.h, waves, m.g * m.value, phase, m.g * band,
                       CellAtSize(m, g_EffectWork), 0, 0, 1, vertical);
    } else if (draw) {
        const cTintScope tint(frame);
        m.sink.BltWave(dst, m.left, m.top, m.w, m.h, waves, m.value, phase, band, frame.m_pVideo, frame.m_nSrcX,
                       frame.m_nSrcY, 1, vertical);
    }
    if (!frozen && ++phase >= kFullTurn)
        phase = 0;
    return Finish(chara, frozen);
}

int DrawCharaWaveH(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw)
{
    return DrawWave(chara, dst, frame, frozen, draw, 0);
}

int DrawCharaWaveV(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw)
{
    return DrawWave(chara, dst, frame, frozen, draw, 1);
}

int DrawCharaBlink(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw)
{
    const cMode m(chara, dst, frame);
    if (draw && chara.m_CharaEffect.m_nWork2 == 1)
        PlainCopy(m);
    return StepPhase(chara, m.p[1], frozen);
}

// 回転B: the cell (or its stretched copy in a 640 × 480 work surface) turned about its centre,
// which stays on the character's centre.
void RotateB(const cMode& m)
{
    if (m.stretched) {
        DDSURFACEDATA* cell = CellAtSize(m, DDIsD3D() ? Work640Video() : Work640System());
        m.sink.BltRotate(m.dst, m.CentreX(), m.CentreY(), m.w, m.h, m.w >> 1, m.h >> 1, m.IntValue(), cell, 0, 0, 1);
        return;
    }
    const cTintScope tint(m.f);
    m.sink.BltRotate(m.dst, m.CentreX(), m.CentreY(), m.w, m.h, m.w >> 1, m.h >> 1, m.IntValue(), m.f.m_pSystem,
                     m.f.m_nSrcX, m.f.m_nSrcY, 1);
}

int DrawCharaRotateA(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw)
{
    const cMode m(chara, dst, frame);
    if (draw && DDIsD3D()) {
        RotateB(m);
    } else if (draw && m.stretched) {
        // The unscaled source turned in work with room for its corners, then scaled to the
        // character's size with the same room.
        const int side = static_cast<int>(m.source * g_Sqrt2);
        m.sink.FillRect(g_EffectWork, 0, 0, side, side, 0);
        m.sink.BltRotate(g_EffectWork, side >> 1, side >> 1, m.source, m.source, m.source >> 1, m.source >> 1,
                         m.IntValue(), frame.m_pSystem, frame.m_nSrcX, frame.m_nSrcY, 0);
        const int d = static_cast<int>(g_Sqrt2 * m.w);
        m.sink.BltEx(dst, m.CentreX() - (d >> 1), m.CentreY() - (d >> 1), d, d, g_EffectWork, 0, 0, side, side, 1);
    } else if (draw) {
        m.sink.BltRotate(dst, m.CentreX(), m.CentreY(), m.w, m.h, m.w >> 1, m.h >> 1, m.IntValue(), frame.m_pSystem,
                         frame.m_nSrcX, frame.m_nSrcY, 1);
    }
    return Finish(chara, frozen);
}

int DrawCharaRotateB(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw)
{
    if (draw)
        RotateB(cMode(chara, dst, frame));
    return Finish(chara, frozen);
}

int DrawCharaRotateDepth(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw)
{
    if (draw) {
        const cMode m(chara, dst, frame);
        const cTintScope tint(frame);
        m.sink.BltCardFlip(dst, m.left, m.top, m.w, m.h, frame.m_pChosen, frame.m_nSrcX, frame.m_nSrcY,
                           frame.m_pChosenMirror, frame.m_nSrcX, frame.m_nSrcY, m.source, m.source, 1, m.IntValue(),
                           0);
    }
    return Finish(chara, frozen);
}

int DrawCharaCircle(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw)
{
    const cMode m(chara, dst, frame);
    const int band = AtLeastOne(m.p[3]);
    if (draw && (m.stretched || DDIsD3D())) {
        m.sink.BltCircle(dst, m.CentreX(), m.CentreY(), m.w >> 1, m.h >> 1, m.GiantValue(), m.g * band,
                         CellAtSize(m, g_EffectWork), m.w >> 1, m.h >> 1, 1);
    } else if (draw) {
        m.sink.BltCircle(dst, m.CentreX(), m.CentreY(), m.w >> 1, m.h >> 1, m.IntValue(), band, frame.m_pVideo,
                         frame.m_nSrcX + (m.w >> 1), frame.m_nSrcY + (m.h >> 1), 1);
    }
    return Finish(chara, frozen);
}

int DrawCharaZoom(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw)
{
    const cMode m(chara, dst, frame);
    if (draw && m.stretched) {
        DDSURFACEDATA* cell = CellAtSize(m, g_EffectWork);
        const int e = static_cast<int>((m.value - kCharaEffectModesCell) * m.g) / 2;
        m.sink.BltEx(dst, m.left - (e >> 1), m.top - (e >> 1), m.w + e, m.h + e, cell, 0, 0, m.w, m.h, 1);
    } else if (draw) {
        const int e = static_cast<int>(m.value - kCharaEffectModesCell);
        const cTintScope tint(frame);
        m.sink.BltEx(dst, m.left - (e >> 1), m.top - (e >> 1), m.w + e, m.h + e, frame.m_pSystem, frame.m_nSrcX,
                     frame.m_nSrcY, m.w, m.h, 1);
    }
    return Finish(chara, frozen);
}

// What the lens reads: the cell at (0, 0) with transparent dots all around it. At 32 bits the
// display's kept copy of the cell where it keeps one (filter work shows no tint there), outside
// which the lens reads transparent dots; else filter work cleared around the cell drawn into it.
DDSURFACEDATA* LensSource(const cMode& m, int r)
{
    DDSURFACEDATA* kept = g_DD.nBpp == 32 ? KeptCell(m, m.f.m_pVideo) : nullptr;
    if (kept)
        return kept;
    const int cleared = !DDIsD3D() && g_DD.nBpp != 16 ? 2 * r : 4 * r;
    m.sink.FillRect(g_FilterWork, 0, 0, cleared, cleared, 0);
    if (m.stretched) {
        m.c.DrawCharaToWork(g_FilterWork, m.f);
    } else {
        const cTintScope tint(m.f);
        m.sink.Blt(g_FilterWork, 0, 0, m.w, m.h, m.f.m_pVideo, m.f.m_nSrcX, m.f.m_nSrcY, 0);
    }
    return g_FilterWork;
}

void Lens(const cMode& m)
{
    const int x = m.p[3] * m.g, y = m.p[4] * m.g;
    const int r = static_cast<int>(g_Sqrt2 * (std::max(std::abs(x), std::abs(y)) + (m.w >> 1)));
    DDSURFACEDATA* source = LensSource(m, r);
    const int strength = m.stretched ? m.g * m.IntValue() : m.IntValue();
    const int lensX = (m.w >> 1) + x, lensY = (m.h >> 1) + y;
    if (DDIsD3D() && !FiltersAsBlits() && (m.f.m_bTint || VirtualBackBufferOn())) {
        m.sink.FillRect(LargeWork(), 0, 0, 4 * r, 4 * r, 0);
        m.sink.BltLens(LargeWork(), r, r, r, strength, source, lensX, lensY, 1);
        const cTintScope tint(m.f);
        m.sink.Blt(m.dst, m.left + lensX - r, m.top + lensY - r, 2 * r, 2 * r, LargeWork(), 0, 0, 1);
        return;
    }
    const cTintScope tint(m.f);
    m.sink.BltLens(m.dst, m.left + lensX, m.top + lensY, r, strength, source, lensX, lensY, 1);
}

int DrawCharaLens(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw)
{
    if (draw)
        Lens(cMode(chara, dst, frame));
    return Finish(chara, frozen);
}

int DrawCharaColor(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw)
{
    const cMode m(chara, dst, frame);
    if (draw && (m.stretched || frame.m_bTint)) {
        DDSURFACEDATA* cell = m.stretched ? CellAtSize(m, Work640System()) : TintedCellAtSize(m, Work640System());
        m.sink.BltTint(dst, m.left, m.top, m.w, m.h, cell, 0, 0, 1, m.p[3], m.IntValue());
    } else if (draw) {
        m.sink.BltTint(dst, m.left, m.top, m.w, m.h, frame.m_pSystem, frame.m_nSrcX, frame.m_nSrcY, 1, m.p[3],
                       m.IntValue());
    }
    return Finish(chara, frozen);
}

int DrawCharaTranslucent(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw)
{
    const cMode m(chara, dst, frame);
    if (draw && chara.m_CharaEffect.m_nWork2 == 0) {
        if (m.stretched || (frame.m_bTint && DDIsD3D())) {
            DDSURFACEDATA* cell =
                m.stretched ? CellAtSize(m, Work640System()) : TintedCellAtSize(m, Work640System());
            m.sink.BltBlend(dst, m.left, m.top, m.w, m.h, cell, 0, 0, 1, kHalfAlpha);
        } else {
            m.sink.BltBlend(dst, m.left, m.top, m.w, m.h, frame.m_pSystem, frame.m_nSrcX, frame.m_nSrcY, 1,
                            kHalfAlpha);
        }
    }
    return StepPhase(chara, m.p[1], frozen);
}

int DrawCharaMosaic(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw)
{
    if (draw) {
        const cMode m(chara, dst, frame);
        const int cell = m.IntValue();
        DrawFiltered(m, [&](DDSURFACEDATA* target, int x, int y, DDSURFACEDATA* source, int sx, int sy) {
            m.sink.Mosaic(target, x, y, m.w, m.h, cell, source, sx, sy, 1);
        });
    }
    return Finish(chara, frozen);
}

int DrawCharaBlur(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw)
{
    if (!draw)
        return Finish(chara, frozen);
    const cMode m(chara, dst, frame);
    const int radius = m.IntValue();
    if (EightBitScreen()) {
        // No blur at 8 bits per pixel: a wash instead.
        if (m.stretched) {
            chara.DrawCharaToWork(g_FilterWork, frame);
            m.sink.BltTint(dst, m.left, m.top, m.w, m.h, g_FilterWork, 0, 0, 1, kBlurWashColour, radius);
        } else {
            m.sink.BltTint(dst, m.left, m.top, m.w, m.h, frame.m_pSystem, frame.m_nSrcX, frame.m_nSrcY, 1,
                           kBlurWashColour, radius);
        }
        return Finish(chara, frozen);
    }
    DrawFiltered(m, [&](DDSURFACEDATA* target, int x, int y, DDSURFACEDATA* source, int sx, int sy) {
        m.sink.Blur(target, x, y, m.w, m.h, radius, radius, source, sx, sy, 1);
    });
    return Finish(chara, frozen);
}

} // namespace

const CharaEffectDrawMode CharaEffectDrawTable[kCharaEffectKinds] = {
    DrawCharaPlain,       DrawCharaBurst,  DrawCharaSplitH,      DrawCharaSplitV,  DrawCharaWaveH,
    DrawCharaWaveV,       DrawCharaBlink,  DrawCharaRotateA,     DrawCharaRotateB, DrawCharaRotateDepth,
    DrawCharaCircle,      DrawCharaZoom,   DrawCharaLens,        DrawCharaColor,   DrawCharaTranslucent,
    DrawCharaMosaic,      DrawCharaBlur,
};

int CharaEffectKind(const cCharaBase& chara)
{
    const cCharaEffectInst& effect = chara.m_CharaEffect;
    if (effect.m_nEffect == 0 || !effect.m_pEntry)
        return 0;
    const int kind = effect.m_pEntry->m_nKind;
    return kind >= 0 && kind < kCharaEffectKinds ? kind : 0;
}
