// cDrawLog: the recording draw sink of the headless stage tests.
#include "tests/support/DrawLog.h"

#include "game/platform/Font.h"
#include "game/platform/SurfaceTypes.h"
#include "game/records/GameGlobals.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The position of a surface in one of the game's surface vectors, or −1.
long IndexIn(const cCheckedVector<DDSURFACEDATA>& surfaces, const DDSURFACEDATA* surface)
{
    // An empty vector is ruled out first, as its data pointer may be null. The end is exclusive,
    // so a pointer just past the last surface gives -1.
    if (surfaces.empty() || surface < surfaces.data() || surface >= surfaces.data() + surfaces.size())
        return -1;
    return surface - surfaces.data();
}

} // namespace

// From here on draw calls are recorded instead of shown. The destructor sets the sink to null
// rather than to an earlier one, so two logs must not overlap.
cDrawLog::cDrawLog()
{
    SetDrawSink(this);
}

cDrawLog::~cDrawLog()
{
    SetDrawSink(nullptr);
}

// The numbers of unknown surfaces go too, so the next one starts again at X0.
void cDrawLog::Clear()
{
    m_Lines.clear();
    m_Others.clear();
}

// Gives a surface a label that is the same from run to run, where its address would not be, so
// that tests can compare whole lines. The known places are tried first: the fourth entry of
// g_Surfaces is S3.
std::string cDrawLog::Name(const DDSURFACEDATA* surface)
{
    if (!surface)
        return "null";
    if (surface == &BackBuffer)
        return "BB";
    if (surface >= g_Surfaces && surface < g_Surfaces + kImageCount)
        return "S" + std::to_string(surface - g_Surfaces);
    if (const long i = IndexIn(g_EffectSurfaces, surface); i >= 0)
        return "E" + std::to_string(i);
    if (const long i = IndexIn(g_CharaExcSurfaces, surface); i >= 0)
        return "C" + std::to_string(i);
    // An unknown surface takes the count so far as its number, and emplace keeps the number of one
    // already met. Two unknown surfaces become X0 and X1, and the first is still X0 when it
    // returns.
    auto found = m_Others.emplace(surface, static_cast<int>(m_Others.size()));
    return "X" + std::to_string(found.first->second);
}

// The line is cut at 511 characters. The arguments are not converted, so their types must match
// the format exactly.
void cDrawLog::Add(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    m_Lines.emplace_back(line);
}

// Target, place and size come before the arrow, the source and its corner after it: "blt BB 10,20
// 32x48 <- S3 0,0 f1". The temporary strings from Name live until Add returns, which is long
// enough for c_str().
void cDrawLog::Blt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags)
{
    Add("blt %s %d,%d %dx%d <- %s %d,%d f%d", Name(dst).c_str(), x, y, w, h, Name(src).c_str(), sx, sy, flags);
}

void cDrawLog::BltEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                     int sh, int flags)
{
    Add("bltex %s %d,%d %dx%d <- %s %d,%d %dx%d f%d", Name(dst).c_str(), x, y, w, h, Name(src).c_str(), sx, sy, sw, sh,
        flags);
}

void cDrawLog::FillRect(DDSURFACEDATA* dst, int x, int y, int w, int h, unsigned pal)
{
    Add("fill %s %d,%d %dx%d p%u", Name(dst).c_str(), x, y, w, h, pal);
}

void cDrawLog::FrameRect(DDSURFACEDATA* dst, int x, int y, int w, int h, int thickness, unsigned pal)
{
    Add("frame %s %d,%d %dx%d t%d p%u", Name(dst).c_str(), x, y, w, h, thickness, pal);
}

void cDrawLog::Text(DDSURFACEDATA* dst, cFont& font, int x, int y, const char* text)
{
    // A font outside g_Fonts is logged as F-1.
    const long fontIndex = &font >= g_Fonts && &font < g_Fonts + kFontCount ? &font - g_Fonts : -1;
    Add("text %s %d,%d F%ld \"%s\"", Name(dst).c_str(), x, y, fontIndex, text);
}

void cDrawLog::Box(DDSURFACEDATA* dst, cFont& font, int x, int y, int w, int h)
{
    const long fontIndex = &font >= g_Fonts && &font < g_Fonts + kFontCount ? &font - g_Fonts : -1;
    Add("box %s %d,%d %dx%d F%ld", Name(dst).c_str(), x, y, w, h, fontIndex);
}

void cDrawLog::BeginBatch()
{
    Add("batch {");
}

void cDrawLog::EndBatch()
{
    Add("batch }");
}

void cDrawLog::SetTint(uint32_t argb, int colourOp)
{
    // The colour is padded to eight capital hex digits: 0x80FF with operation 4 gives "tint
    // 000080FF o4".
    Add("tint %08X o%d", static_cast<unsigned>(argb), colourOp);
}

void cDrawLog::ResetTint()
{
    Add("untint");
}

// The letter before a number belongs to its own call: d is the distance here, but the shift in a
// split and the degree in a wash.
void cDrawLog::BltBurst(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                        int distance, int flags)
{
    Add("burst %s %d,%d %dx%d <- %s %d,%d d%d f%d", Name(dst).c_str(), x, y, w, h, Name(src).c_str(), sx, sy,
        distance, flags);
}

void cDrawLog::BltSplit(DDSURFACEDATA* dst, int x, int y, int w, int h, int strip, int shift, DDSURFACEDATA* src,
                        int sx, int sy, int flags, int vertical)
{
    // The direction becomes part of the word, "splitv" or "splith", so any nonzero value reads the
    // same.
    Add("split%s %s %d,%d %dx%d s%d d%d <- %s %d,%d f%d", vertical ? "v" : "h", Name(dst).c_str(), x, y, w, h, strip,
        shift, Name(src).c_str(), sx, sy, flags);
}

void cDrawLog::BltWave(DDSURFACEDATA* dst, int x, int y, int w, int h, int waves, double amplitude, int phase,
                       int band, DDSURFACEDATA* src, int sx, int sy, int flags, int vertical)
{
    // %g drops trailing zeros: an amplitude of 2.0 is logged as a2 and 1.5 as a1.5.
    Add("wave%s %s %d,%d %dx%d n%d a%g p%d b%d <- %s %d,%d f%d", vertical ? "v" : "h", Name(dst).c_str(), x, y, w, h,
        waves, amplitude, phase, band, Name(src).c_str(), sx, sy, flags);
}

void cDrawLog::BltRotate(DDSURFACEDATA* dst, int x, int y, int w, int h, int ox, int oy, int angle,
                         DDSURFACEDATA* src, int sx, int sy, int flags)
{
    Add("rotate %s %d,%d %dx%d o%d,%d a%d <- %s %d,%d f%d", Name(dst).c_str(), x, y, w, h, ox, oy, angle,
        Name(src).c_str(), sx, sy, flags);
}

void cDrawLog::BltCardFlip(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* front, int fx, int fy,
                           DDSURFACEDATA* back, int bx, int by, int sw, int sh, int flags, int step, int axis)
{
    // Named ahead of the call so that an unknown front gets its X number before the other two
    // surfaces; the arguments of one call have no fixed order of evaluation.
    const std::string frontName = Name(front);
    Add("flip %s %d,%d %dx%d <- %s %d,%d / %s %d,%d %dx%d f%d s%d x%d", Name(dst).c_str(), x, y, w, h,
        frontName.c_str(), fx, fy, Name(back).c_str(), bx, by, sw, sh, flags, step, axis);
}

// The h pair holds half the width and half the height, unlike the full sizes written with an x
// elsewhere.
void cDrawLog::BltCircle(DDSURFACEDATA* dst, int x, int y, int halfW, int halfH, int radius, int band,
                         DDSURFACEDATA* src, int sx, int sy, int flags)
{
    Add("circle %s %d,%d h%d,%d r%d b%d <- %s %d,%d f%d", Name(dst).c_str(), x, y, halfW, halfH, radius, band,
        Name(src).c_str(), sx, sy, flags);
}

// Only the radius is logged as a size, with k for the depth.
void cDrawLog::BltLens(DDSURFACEDATA* dst, int x, int y, int radius, int depth, DDSURFACEDATA* src, int sx, int sy,
                       int flags)
{
    Add("lens %s %d,%d r%d k%d <- %s %d,%d f%d", Name(dst).c_str(), x, y, radius, depth, Name(src).c_str(), sx, sy,
        flags);
}

void cDrawLog::BltTint(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                       int colour, int degree)
{
    // The word is "wash" because "tint" already stands for SetTint, which changes a state and
    // draws nothing itself.
    Add("wash %s %d,%d %dx%d <- %s %d,%d f%d c%d d%d", Name(dst).c_str(), x, y, w, h, Name(src).c_str(), sx, sy,
        flags, colour, degree);
}

void cDrawLog::BltBlend(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                        int alpha)
{
    Add("blend %s %d,%d %dx%d <- %s %d,%d f%d a%d", Name(dst).c_str(), x, y, w, h, Name(src).c_str(), sx, sy, flags,
        alpha);
}

void cDrawLog::Mosaic(DDSURFACEDATA* dst, int x, int y, int w, int h, int cell, DDSURFACEDATA* src, int sx, int sy,
                      int flags)
{
    // Here c is the cell size, while in a wash it is the colour.
    Add("mosaic %s %d,%d %dx%d c%d <- %s %d,%d f%d", Name(dst).c_str(), x, y, w, h, cell, Name(src).c_str(), sx, sy,
        flags);
}

void cDrawLog::Blur(DDSURFACEDATA* dst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* src, int sx, int sy,
                    int flags)
{
    // The two radii follow one r, horizontal first: "r4,0" has rx 4 and ry 0.
    Add("blur %s %d,%d %dx%d r%d,%d <- %s %d,%d f%d", Name(dst).c_str(), x, y, w, h, rx, ry, Name(src).c_str(), sx,
        sy, flags);
}
