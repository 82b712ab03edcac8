// cDrawLog: the recording draw sink of the headless stage tests.
#include "tests/support/DrawLog.h"

#include "game/platform/Font.h"
#include "game/platform/SurfaceTypes.h"
#include "game/records/GameGlobals.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The position of a surface in one of the game's surface vectors, or −1.
long IndexIn(const std::vector<DDSURFACEDATA>& surfaces, const DDSURFACEDATA* surface)
{
    if (surfaces.empty() || surface < surfaces.data() || surface >= surfaces.data() + surfaces.size())
        return -1;
    return surface - surfaces.data();
}

} // namespace

cDrawLog::cDrawLog()
{
    SetDrawSink(this);
}

cDrawLog::~cDrawLog()
{
    SetDrawSink(nullptr);
}

void cDrawLog::Clear()
{
    m_Lines.clear();
    m_Others.clear();
}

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
    auto found = m_Others.emplace(surface, static_cast<int>(m_Others.size()));
    return "X" + std::to_string(found.first->second);
}

void cDrawLog::Add(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    m_Lines.emplace_back(line);
}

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
    const long fontIndex = &font >= g_Fonts && &font < g_Fonts + kFontCount ? &font - g_Fonts : -1;
    Add("text %s %d,%d F%ld \"%s\"", Name(dst).c_str(), x, y, fontIndex, text);
}

void cDrawLog::BeginBatch()
{
    Add("batch {");
}

void cDrawLog::EndBatch()
{
    Add("batch }");
}
