// The stage frame benchmark's draw sink: the frame's calls counted by part, checked for where they
// land and what they show, and passed on to the display unless their part is left out.
#include "bench/FrameDraws.h"

#include "game/platform/Blit.h"
#include "game/platform/D3D9BackEnd.h"
#include "game/platform/Display.h"
#include "game/platform/SurfaceLock.h"
#include "game/records/GameGlobals.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kViewWidth = 640, kViewHeight = 480;
constexpr int kLayerSlots = 8;
constexpr int kCharaSheetEntries = 16; // eight character sheets, each with its mirrored copy

bool InRange(int entry, int first, int count)
{
    return entry >= first && entry < first + count;
}

// The part of the frame a blit from src belongs to, by the image-table entry it draws from:
// the eight background slots, the block sheets, the character sheets (and the work surfaces
// their effects go through), the shot sheets; the rest (status bar, marks, words).
int PartOfSource(const DDSURFACEDATA* src)
{
    const int entry = static_cast<int>(src - g_Surfaces);
    if (InRange(entry, IMG_BACKGROUND1, kLayerSlots))
        return PART_LAYERS;
    if (entry == IMG_BLOCK || entry == IMG_BLOCK_SYSTEM)
        return PART_BLOCKS;
    if (InRange(entry, IMG_CHARACTER1, kCharaSheetEntries) || InRange(entry, IMG_SYSTEM_COPIES, kCharaSheetEntries) ||
        InRange(entry, IMG_WORK_VIDEO, IMG_WORK_LARGE_SYSTEM - IMG_WORK_VIDEO + 1))
        return PART_CHARAS;
    if (InRange(entry, IMG_SHOT, 2) || InRange(entry, IMG_SYSTEM_COPIES + kCharaSheetEntries, 2) ||
        entry == IMG_SHOT_SHEET || entry == IMG_SHOT_SHEET_MIRRORED)
        return PART_SHOTS;
    return PART_REST;
}

bool Meets(int x, int y, int w, int h, int width, int height)
{
    return x < width && y < height && x + w > 0 && y + h > 0;
}

// The dots of rectangle (x, y, w, h) of a surface, clipped to it, as the display holds them.
std::vector<uint8_t> Dots(DDSURFACEDATA* surface, int x, int y, int w, int h)
{
    std::vector<uint8_t> dots;
    cSurfaceLock lock;
    if (!lock.Lock(surface, g_DD.nBpp, true))
        return dots;
    const int left = std::max(x, 0), right = std::min(x + w, lock.m_lpSD->nWidth);
    for (int row = std::max(y, 0); row < std::min(y + h, lock.m_lpSD->nHeight) && left < right; ++row) {
        const BYTE* first = lock.PixelAt(left, row);
        dots.insert(dots.end(), first, first + (right - left) * lock.m_nBytes);
    }
    return dots;
}

// Whether a blit of the source rectangle shows a dot: an opaque blit always; a keyed one where a
// dot is not transparent (Direct3D: its alpha is not 0; DirectDraw: it is not the colour key).
// A record that stands for its base is read in the base (the same cells, mirrored within them).
bool ShowsDots(DDSURFACEDATA* src, int sx, int sy, int sw, int sh, int flags)
{
    DDResolveMirror(&src);
    cSurfaceLock lock;
    if (!lock.Lock(src, g_DD.nBpp, true) || lock.m_nBytes != 4)
        return false;
    const int width = lock.m_lpSD->nWidth, height = lock.m_lpSD->nHeight;
    for (int row = std::max(sy, 0); row < std::min(sy + sh, height); ++row) {
        for (int column = std::max(sx, 0); column < std::min(sx + sw, width); ++column) {
            uint32_t dot;
            std::memcpy(&dot, lock.PixelAt(column, row), sizeof dot);
            if (flags != 1 || (DDIsD3D() ? (dot >> 24) != 0 : (dot & 0xFFFFFF) != (g_DD.dwColorKey & 0xFFFFFF)))
                return true;
        }
    }
    return false;
}

} // namespace

const char* FramePartName(int part)
{
    static const char* const names[kFrameParts] = {"background layers", "blocks", "characters", "character effects",
                                                   "shots", "text", "the rest"};
    return part >= 0 && part < kFrameParts ? names[part] : "?";
}

void cFrameDraws::Record(const cDraw& draw)
{
    if (!m_bOn)
        return;
    m_Frame.push_back(draw);
}

template <typename DrawFn>
void cFrameDraws::Effect(const cDraw& draw, DrawFn drawFn)
{
    Record(draw);
    if (Skipped(PART_EFFECTS))
        return;
    if (!m_bOn || !m_bReadBack) {
        drawFn();
        return;
    }
    const std::vector<uint8_t> before = Dots(draw.dst, draw.x, draw.y, draw.w, draw.h);
    drawFn();
    ++m_nEffectsRead;
    m_nEffectsReached += Dots(draw.dst, draw.x, draw.y, draw.w, draw.h) != before;
}

void cFrameDraws::Blt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags)
{
    const int part = PartOfSource(src);
    Record({part, dst, x, y, w, h, src, sx, sy, w, h, flags});
    if (!Skipped(part))
        cDeviceDrawSink::Blt(dst, x, y, w, h, src, sx, sy, flags);
}

void cFrameDraws::BltEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                        int sh, int flags)
{
    const int part = PartOfSource(src);
    Record({part, dst, x, y, w, h, src, sx, sy, sw, sh, flags});
    if (!Skipped(part))
        cDeviceDrawSink::BltEx(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
}

void cFrameDraws::FillRect(DDSURFACEDATA* dst, int x, int y, int w, int h, unsigned pal)
{
    Record({PART_REST, dst, x, y, w, h, nullptr, 0, 0, 0, 0, 0});
    if (!Skipped(PART_REST))
        cDeviceDrawSink::FillRect(dst, x, y, w, h, pal);
}

void cFrameDraws::FrameRect(DDSURFACEDATA* dst, int x, int y, int w, int h, int thickness, unsigned pal)
{
    Record({PART_REST, dst, x, y, w, h, nullptr, 0, 0, 0, 0, 0});
    if (!Skipped(PART_REST))
        cDeviceDrawSink::FrameRect(dst, x, y, w, h, thickness, pal);
}

void cFrameDraws::Text(DDSURFACEDATA* dst, cFont& font, int x, int y, const char* text)
{
    Record({PART_TEXT, dst, x, y, 0, 0, nullptr, 0, 0, 0, 0, 0});
    if (!Skipped(PART_TEXT))
        cDeviceDrawSink::Text(dst, font, x, y, text);
}

void cFrameDraws::Box(DDSURFACEDATA* dst, cFont& font, int x, int y, int w, int h)
{
    Record({PART_TEXT, dst, x, y, w, h, nullptr, 0, 0, 0, 0, 0});
    if (!Skipped(PART_TEXT))
        cDeviceDrawSink::Box(dst, font, x, y, w, h);
}

void cFrameDraws::BltTint(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                          int colour, int degree)
{
    Effect({PART_EFFECTS, dst, x, y, w, h, src, sx, sy, w, h, flags, EFFECT_TINT},
           [&] { cDeviceDrawSink::BltTint(dst, x, y, w, h, src, sx, sy, flags, colour, degree); });
}

void cFrameDraws::BltBlend(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                           int flags, int alpha)
{
    Effect({PART_EFFECTS, dst, x, y, w, h, src, sx, sy, w, h, flags, EFFECT_BLEND},
           [&] { cDeviceDrawSink::BltBlend(dst, x, y, w, h, src, sx, sy, flags, alpha); });
}

void cFrameDraws::Mosaic(DDSURFACEDATA* dst, int x, int y, int w, int h, int cell, DDSURFACEDATA* src, int sx, int sy,
                         int flags)
{
    Effect({PART_EFFECTS, dst, x, y, w, h, src, sx, sy, w, h, flags, EFFECT_MOSAIC},
           [&] { cDeviceDrawSink::Mosaic(dst, x, y, w, h, cell, src, sx, sy, flags); });
}

void cFrameDraws::Blur(DDSURFACEDATA* dst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* src, int sx,
                       int sy, int flags)
{
    Effect({PART_EFFECTS, dst, x, y, w, h, src, sx, sy, w, h, flags, EFFECT_BLUR},
           [&] { cDeviceDrawSink::Blur(dst, x, y, w, h, rx, ry, src, sx, sy, flags); });
}

void cFrameDraws::Frame()
{
    m_bOn = true;
    m_Frame.clear();
    m_nDeviceDrawsAtFrame = DDIsD3D() ? D3DDeviceDraws() : 0;
}

void cFrameDraws::EndFrame(const std::vector<ScreenRect> (&objects)[kObjectKinds])
{
    m_bOn = false;
    ++m_nFrames;
    if (DDIsD3D())
        m_nDeviceDraws += D3DDeviceDraws() - m_nDeviceDrawsAtFrame;
    std::map<std::tuple<int, int, int, int>, int> onScreen;
    for (const cDraw& draw : m_Frame) {
        CountDraw(draw);
        if (draw.dst == &BackBuffer && draw.src)
            ++onScreen[{draw.x, draw.y, draw.w, draw.h}];
    }
    m_Layers.clear();
    for (int kind = 0; kind < kObjectKinds; ++kind) {
        for (const ScreenRect& r : objects[kind]) {
            if (!Meets(r.x, r.y, r.w, r.h, kViewWidth, kViewHeight))
                continue;
            ++m_nObjects[kind];
            int& drawn = onScreen[{r.x, r.y, r.w, r.h}];
            if (drawn > 0) {
                --drawn;
                ++m_nAtPlace[kind];
            }
        }
    }
}

void cFrameDraws::CountDraw(const cDraw& draw)
{
    ++m_nDraws[draw.part];
    if (draw.part == PART_LAYERS && m_Layers.insert(draw.src).second)
        ++m_nLayers;
    ++m_nEffectDraws[draw.effect];
    if (draw.dst != &BackBuffer || !draw.src || draw.part == PART_EFFECTS)
        return;
    ++m_nScreenBlits;
    if (draw.w <= 0 || draw.h <= 0 || draw.sw <= 0 || draw.sh <= 0) {
        ++m_nZeroSize;
        return;
    }
    if (!Meets(draw.x, draw.y, draw.w, draw.h, kViewWidth, kViewHeight)) {
        ++m_nOffScreen;
        return;
    }
    ++m_nInView;
    ++m_Sources[{draw.src, draw.sx, draw.sy, draw.sw, draw.sh, draw.flags}];
}

void cFrameDraws::CheckSources()
{
    m_nEmpty = 0;
    for (const auto& [key, count] : m_Sources) {
        const auto [src, sx, sy, sw, sh, flags] = key;
        if (!ShowsDots(src, sx, sy, sw, sh, flags))
            m_nEmpty += count;
    }
}

bool cFrameDraws::Report() const
{
    const double frames = m_nFrames ? static_cast<double>(m_nFrames) : 1.0;
    std::printf("    per frame: %.1f layers in %.1f blits, %.1f blits onto the screen in all, %.1f translucent, "
                "tinted, mosaic or blurred draws (%.1f, %.1f, %.1f, %.1f)",
                m_nLayers / frames, m_nDraws[PART_LAYERS] / frames, m_nScreenBlits / frames,
                m_nDraws[PART_EFFECTS] / frames, m_nEffectDraws[EFFECT_BLEND] / frames,
                m_nEffectDraws[EFFECT_TINT] / frames, m_nEffectDraws[EFFECT_MOSAIC] / frames,
                m_nEffectDraws[EFFECT_BLUR] / frames);
    if (m_nDeviceDraws)
        std::printf(", %.1f draws and clears of the device", m_nDeviceDraws / frames);
    std::printf("\n    per frame by part:");
    for (int part = 0; part < kFrameParts; ++part)
        std::printf(" %s %.1f%s", FramePartName(part), m_nDraws[part] / frames, part + 1 < kFrameParts ? "," : "\n");
    std::printf("    blits landed inside the view: %.1f a frame (%.1f outside it, %.1f of no size, %.1f from a "
                "source rectangle with no dot to show)\n",
                (m_nInView - m_nEmpty) / frames, m_nOffScreen / frames, m_nZeroSize / frames, m_nEmpty / frames);
    static const char* const kinds[kObjectKinds] = {"hero", "characters", "shots"};
    std::printf("    objects in the view drawn at their place:");
    for (int kind = 0; kind < kObjectKinds; ++kind)
        std::printf(" %s %.1f of %.1f%s", kinds[kind], m_nAtPlace[kind] / frames, m_nObjects[kind] / frames,
                    kind + 1 < kObjectKinds ? "," : "\n");
    std::printf("    effect draws that reached the target: %ld of %ld (read back over their frames)\n",
                m_nEffectsReached, m_nEffectsRead);
    bool drawn = m_nOffScreen == 0 && m_nZeroSize == 0 && m_nEmpty == 0 && m_nEffectsRead > 0 &&
                 m_nEffectsReached == m_nEffectsRead;
    for (int kind = 0; kind < kObjectKinds; ++kind)
        drawn = drawn && m_nObjects[kind] > 0 && m_nAtPlace[kind] == m_nObjects[kind];
    if (!drawn)
        std::printf("    NOT DRAWN: a draw the frame names did not happen (see above)\n");
    return drawn;
}
