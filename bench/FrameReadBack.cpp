// The stage frame benchmark's checked frames: blits, texts and effect draws read back from the
// screen and compared with what they should have left.
#include "bench/FrameReadBack.h"

#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/platform/Font.h"
#include "game/platform/SurfaceLock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kScreenWidth = 640, kScreenHeight = 480; // the view, all of the screen
// The plain colours a text is drawn over by its font alone (A8R8G8B8 under Direct3D, a 32-bit
// pixel elsewhere: the low 24 bits are the colour either way).
constexpr DWORD kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
// What the screen holds before a checked frame: no draw of the frame can leave the dots of the
// frame before where it did not happen.
constexpr DWORD kBeforeFrame = 0xFF123456;

uint32_t DotAt(const cSurfaceLock& lock, int x, int y)
{
    uint32_t dot;
    std::memcpy(&dot, lock.PixelAt(x, y), sizeof dot);
    return dot;
}

// The part of (x, y, w, h) inside the view, with no dots yet.
DotRect InView(int x, int y, int w, int h)
{
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + w, kScreenWidth), bottom = std::min(y + h, kScreenHeight);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0), {}};
}

// What a blit of (x, y, w, h) from (sx, sy) of src should leave inside the view: the source's
// dots and the ones it shows. Under Direct3D a record that stands for its base is read in the
// base, its cells turned around when the record mirrors them; transparent texels have alpha 0
// there whether or not the blit is keyed. False when the source cannot be read.
bool ExpectFromSource(int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags, ExpectedDraw& draw)
{
    draw.expected = InView(x, y, w, h);
    const size_t dots = static_cast<size_t>(draw.expected.w) * static_cast<size_t>(draw.expected.h);
    draw.expected.dots.assign(dots, 0);
    draw.shown.assign(dots, 0);
    const bool mirrored = DDIsD3D() && src->lpMirror && src->nMirrorWidth;
    const int mirrorWidth = src->nMirrorWidth;
    cSurfaceLock lock;
    if (!lock.Lock(src, g_DD.nBpp, true) || lock.m_nBytes != 4)
        return false;
    const int key = DDIsD3D() ? KEY_ALPHA : flags == 1 ? KEY_COLOUR : KEY_NONE;
    const DotRect& rect = draw.expected;
    for (int row = 0; row < rect.h; ++row) {
        const int fromY = sy + rect.y - y + row;
        for (int column = 0; column < rect.w; ++column) {
            const int straight = sx + rect.x - x + column;
            const int fromX = mirrored ? MirroredColumn(straight, sx, mirrorWidth) : straight;
            if (fromX < 0 || fromY < 0 || fromX >= lock.m_lpSD->nWidth || fromY >= lock.m_lpSD->nHeight)
                continue;
            const size_t at = static_cast<size_t>(row) * static_cast<size_t>(rect.w) + static_cast<size_t>(column);
            draw.expected.dots[at] = DotAt(lock, fromX, fromY);
            draw.shown[at] = SourceShows(draw.expected.dots[at], key, g_DD.dwColorKey);
        }
    }
    return true;
}

// The rectangle holding all the draws' rectangles.
DotRect Around(const std::vector<DotRect>& rects)
{
    int left = kScreenWidth, top = kScreenHeight, right = 0, bottom = 0;
    for (const DotRect& rect : rects) {
        if (rect.w <= 0 || rect.h <= 0)
            continue;
        left = std::min(left, rect.x);
        top = std::min(top, rect.y);
        right = std::max(right, rect.x + rect.w);
        bottom = std::max(bottom, rect.y + rect.h);
    }
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0), {}};
}

DotRect ReadDots(DDSURFACEDATA* surface, int x, int y, int w, int h)
{
    cSurfaceLock lock;
    if (!lock.Lock(surface, g_DD.nBpp, true) || lock.m_nBytes != 4)
        return {};
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + w, lock.m_lpSD->nWidth), bottom = std::min(y + h, lock.m_lpSD->nHeight);
    DotRect rect = {left, top, std::max(right - left, 0), std::max(bottom - top, 0), {}};
    rect.dots.reserve(static_cast<size_t>(rect.w) * static_cast<size_t>(rect.h));
    for (int row = rect.y; row < rect.y + rect.h; ++row)
        for (int column = rect.x; column < rect.x + rect.w; ++column)
            rect.dots.push_back(DotAt(lock, column, row));
    return rect;
}

} // namespace

cFrameReadBack::Outcome cFrameReadBack::Judge(bool read, const DotMatch& match)
{
    if (!read)
        return DOTS_WRONG;
    if (match.nCompared == 0)
        return DOTS_UNSEEN;
    return match.Whole() ? DOTS_MATCHED : DOTS_WRONG;
}

DotRect cFrameReadBack::ReadScreen(int x, int y, int w, int h)
{
    return ReadDots(&BackBuffer, x, y, w, h);
}

void cFrameReadBack::Frame()
{
    m_Outcomes.clear();
    m_Pending.clear();
    m_Texts.clear();
    m_nTextsRead = 0;
    m_nBatchDepth = 0;
    DDFillSurfaceRGB(&BackBuffer, kBeforeFrame);
}

void cFrameReadBack::Blit(int draw, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags)
{
    cPending pending;
    pending.nDraw = draw;
    pending.bSourceRead = ExpectFromSource(x, y, w, h, src, sx, sy, flags, pending.expected);
    m_Pending.push_back(std::move(pending));
    if (m_nBatchDepth == 0)
        CheckPending();
}

void cFrameReadBack::BeginBatch()
{
    ++m_nBatchDepth;
}

void cFrameReadBack::EndBatch()
{
    if (m_nBatchDepth > 0 && --m_nBatchDepth == 0)
        CheckPending();
}

void cFrameReadBack::BeforeOtherDraw()
{
    if (!m_Pending.empty())
        CheckPending();
}

void cFrameReadBack::CheckPending()
{
    std::vector<ExpectedDraw> draws;
    std::vector<DotRect> rects;
    for (const cPending& pending : m_Pending) {
        draws.push_back(pending.expected);
        rects.push_back(pending.expected.expected);
    }
    const DotRect around = Around(rects);
    const DotRect drawn = ReadScreen(around.x, around.y, around.w, around.h);
    const bool read = drawn.w == around.w && drawn.h == around.h;
    const std::vector<DotMatch> matches = MatchDraws(draws, drawn);
    for (size_t n = 0; n < m_Pending.size(); ++n) {
        const Outcome outcome = Judge(read && m_Pending[n].bSourceRead, matches[n]);
        m_Outcomes[m_Pending[n].nDraw] = outcome;
        ++m_nBlits[outcome];
    }
    m_Pending.clear();
    ReadTexts();
}

void cFrameReadBack::ReadTexts()
{
    for (; m_nTextsRead < m_Texts.size(); ++m_nTextsRead) {
        cText& text = m_Texts[m_nTextsRead];
        const TextExtent extent = text.lpFont->Measure(text.text.c_str());
        text.drawn = ReadScreen(text.x, text.y, extent.nWidth, extent.nHeight);
    }
}

void cFrameReadBack::Text(cFont& font, int x, int y, const char* text)
{
    m_Texts.push_back({&font, x, y, text, {}});
    ReadTexts();
}

void cFrameReadBack::TextOfLastBlit(cFont& font, int x, int y, const char* text)
{
    m_Texts.push_back({&font, x, y, text, {}});
    if (m_Pending.empty())
        ReadTexts();
}

void cFrameReadBack::CheckTexts()
{
    for (const cText& text : m_Texts) {
        const DotRect& drawn = text.drawn;
        std::vector<uint32_t> over[2];
        const DWORD papers[2] = {kBlack, kWhite};
        for (int paper = 0; paper < 2; ++paper) {
            DDFillRectRGB(&BackBuffer, drawn.x, drawn.y, drawn.w, drawn.h, papers[paper]);
            text.lpFont->DrawText(&BackBuffer, text.x, text.y, text.text.c_str());
            over[paper] = ReadScreen(drawn.x, drawn.y, drawn.w, drawn.h).dots;
        }
        const DotMatch ink = MatchInk(over[0], over[1], drawn.dots);
        if (!ink.Whole())
            std::printf("    text \"%s\" at (%d, %d): %ld of %ld ink dots\n", text.text.c_str(), text.x, text.y,
                        ink.nMatched, ink.nCompared);
        ++m_nTexts;
        m_nTextsWhole += ink.Whole();
        m_nInk += ink.nCompared;
        m_nInkMatched += ink.nMatched;
    }
    m_Texts.clear();
    m_nTextsRead = 0;
}

void cFrameReadBack::BeforeEffect(DDSURFACEDATA* dst, int x, int y, int w, int h)
{
    m_EffectBefore = ReadDots(dst, x, y, w, h);
}

void cFrameReadBack::AfterEffect(int draw, DDSURFACEDATA* dst, int x, int y, int w, int h)
{
    const bool reached = ReadDots(dst, x, y, w, h).dots != m_EffectBefore.dots;
    ++m_nEffectsRead;
    m_nEffectsReached += reached;
    m_Outcomes[draw] = reached ? DOTS_MATCHED : DOTS_WRONG;
}

cFrameReadBack::Outcome cFrameReadBack::OutcomeOf(int draw) const
{
    const auto found = m_Outcomes.find(draw);
    return found == m_Outcomes.end() ? DOTS_WRONG : found->second;
}
