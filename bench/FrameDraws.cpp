// The stage frame benchmark's draw sink: the frame's calls counted by part, checked for where they
// land and what they show, read back in the checked frames, and passed on to the display unless
// their part is left out.
#include "bench/FrameDraws.h"

#include "game/platform/Blit.h"
#include "game/platform/D3D9BackEnd.h"
#include "game/platform/Display.h"
#include "game/platform/SurfaceLock.h"
#include "game/records/GameGlobals.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The view in dots, from 0 up to but not including these limits; a frame given for comparison must
// hold exactly 640 * 480 = 307200 dots to be read at all.
constexpr int kViewWidth = 640, kViewHeight = 480;
constexpr int kLayerSlots = 8;
constexpr int kCharaSheetEntries = 16; // eight character sheets, each with its mirrored copy

// The range is half open: with first 10 and count 8, the entries 10 to 17 are in and 18 is out.
bool InRange(int entry, int first, int count)
{
    return entry >= first && entry < first + count;
}

// Whether src is one of the surfaces of the list.
bool InList(const cCheckedList<DDSURFACEDATA>& list, const DDSURFACEDATA* src)
{
    // The address decides, not the contents: two records holding equal values are still different
    // surfaces here.
    for (const DDSURFACEDATA& surface : list)
        if (&surface == src)
            return true;
    return false;
}

// The part of the frame a blit from src belongs to, by the image-table entry it draws from:
// the eight background slots, the block sheets, the item sheets, the character sheets (and the
// work surfaces their effects go through), the shot sheets; by the stage's own tables: the
// effect entries' pictures, the message windows (with the small item cells the rising marks draw
// from), the pictures; the rest (status bar, marks, words).
int PartOfSource(const DDSURFACEDATA* src)
{
    const int entry = static_cast<int>(src - g_Surfaces);
    if (InRange(entry, IMG_BACKGROUND1, kLayerSlots))
        return PART_LAYERS;
    if (entry == IMG_BLOCK || entry == IMG_BLOCK_SYSTEM)
        return PART_BLOCKS;
    if (entry == IMG_ITEM || entry == IMG_ITEM_SYSTEM)
        return PART_ITEMS;
    // Both ends of the work surface range belong to it, hence the + 1 on the difference.
    if (InRange(entry, IMG_CHARACTER1, kCharaSheetEntries) || InRange(entry, IMG_SYSTEM_COPIES, kCharaSheetEntries) ||
        InRange(entry, IMG_WORK_VIDEO, IMG_WORK_LARGE_SYSTEM - IMG_WORK_VIDEO + 1))
        return PART_CHARAS;
    if (InRange(entry, IMG_SHOT, 2) || InRange(entry, IMG_SYSTEM_COPIES + kCharaSheetEntries, 2) ||
        entry == IMG_SHOT_SHEET || entry == IMG_SHOT_SHEET_MIRRORED)
        return PART_SHOTS;
    // The tests run in order and the first match wins, so these sources are display objects before
    // the effect and picture tables are asked.
    if (entry == IMG_ITEM_MINI || InList(g_MessageSurfaces, src))
        return PART_DISPLAYS;
    const DDSURFACEDATA* effects = g_EffectSurfaces.data();
    if (src >= effects && src < effects + g_EffectSurfaces.size())
        return PART_EFFECT_OBJECTS;
    if (InList(g_PictureSurfaces, src))
        return PART_PICTURES;
    // Whatever no test claims still gets a part, so each source passed in is counted somewhere.
    return PART_REST;
}

// Whether the rectangle covers at least one dot of a width by height area at the origin. With w
// 32, x = -32 ends just before column 0 and misses, while x = -31 shows one column. The size
// itself is not tested: a width of 0 at x = 10 passes, so callers that care must test for empty
// rectangles first.
bool Meets(int x, int y, int w, int h, int width, int height)
{
    return x < width && y < height && x + w > 0 && y + h > 0;
}

// Whether a blit of the source rectangle shows a dot: an opaque blit always; a keyed one where a
// dot is not transparent (Direct3D: its alpha is not 0; DirectDraw: it is not the colour key).
// A record that stands for its base is read in the base (the same cells, mirrored within them).
bool ShowsDots(DDSURFACEDATA* src, int sx, int sy, int sw, int sh, int flags)
{
    DDResolveMirror(&src);
    cSurfaceLock lock;
    // A surface that cannot be locked, or whose dots are not four bytes, counts as showing
    // nothing, so CheckSources adds its blits to the empty ones instead of passing them unread.
    if (!lock.Lock(src, g_DD.nBpp, true) || lock.m_nBytes != 4)
        return false;
    const int key = flags != 1 ? KEY_NONE : DDIsD3D() ? KEY_ALPHA : KEY_COLOUR;
    const int width = lock.m_lpSD->nWidth, height = lock.m_lpSD->nHeight;
    // The rectangle is clipped to the surface before reading: sx -4 with sw 16 reads columns 0 to
    // 11. One wholly outside runs no step of the loops and shows no dot.
    for (int row = std::max(sy, 0); row < std::min(sy + sh, height); ++row) {
        for (int column = std::max(sx, 0); column < std::min(sx + sw, width); ++column) {
            uint32_t dot;
            std::memcpy(&dot, lock.PixelAt(column, row), sizeof dot);
            if (SourceShows(dot, key, g_DD.dwColorKey))
                return true;
        }
    }
    return false;
}

} // namespace

// The name for a part number, or "?" outside the range. The names stand in the order of the part
// numbers, so a new part needs its name at the same index; too few names would leave null pointers
// at the end of the array.
const char* FramePartName(int part)
{
    static const char* const names[kFrameParts] = {
        "background layers", "blocks",          "items",    "characters", "character effects", "shots",
        "effect objects",    "display objects", "pictures", "text",       "the rest"};
    return part >= 0 && part < kFrameParts ? names[part] : "?";
}

// Notes a draw of the running frame and returns its index in m_Frame, or -1 outside a frame. That
// index is the number by which the read back and DrawsByPlace both know the draw, so nothing may
// be removed or reordered in m_Frame before the frame has ended.
int cFrameDraws::Record(const cDraw& draw)
{
    if (!m_bOn)
        return -1;
    m_Frame.push_back(draw);
    return static_cast<int>(m_Frame.size()) - 1;
}

// Hands a blit already passed to the display to the read back. It applies only in checked frames,
// to recorded blits of a positive size onto the back buffer.
void cFrameDraws::ReadBlit(int draw, const cDraw& blit)
{
    if (!m_bChecked || draw < 0 || blit.dst != &BackBuffer || blit.w <= 0 || blit.h <= 0)
        return;
    // A stretched or shrunk blit has no one-to-one match between source and target dots, so it is
    // only counted.
    if (blit.sw != blit.w || blit.sh != blit.h) {
        ++m_nScaled;
        return;
    }
    // A tinted blit's dots are its source's coloured: the frame comparison sees them.
    if (m_bTinted) {
        ++m_nTinted;
        m_ReadBack.Unjudged(draw);
        return;
    }
    m_ReadBack.Blit(draw, blit.x, blit.y, blit.w, blit.h, blit.src, blit.sx, blit.sy, blit.flags);
    // A surface with a noted text is also checked for that text's ink. The text's place is
    // relative to the surface's corner, so this holds only for a blit from source (0, 0): text at
    // (4, 2) on a surface blitted to (100, 50) is looked for at (104, 52).
    const auto text = m_SurfaceTexts.find(blit.src);
    if (text != m_SurfaceTexts.end() && blit.sx == 0 && blit.sy == 0)
        m_ReadBack.TextOfLastBlit(*text->second.lpFont, blit.x + text->second.x, blit.y + text->second.y,
                                  text->second.text.c_str());
}

// Notes which text a surface carries, for ReadBlit to check once the surface is blitted. A second
// call for the same surface replaces the first. Only the font's address is kept, so the font must
// live as long as the surface may be blitted in a checked frame.
void cFrameDraws::TextOn(const DDSURFACEDATA* surface, cFont& font, int x, int y, const std::string& text)
{
    m_SurfaceTexts[surface] = {&font, x, y, text};
}

// The common path of the effect draws: record, then draw through drawFn unless effects are left
// out. The record comes first, so a left-out effect still counts in the figures by part. In a
// checked frame the target rectangle is handed to the read back on both sides of the draw.
template <typename DrawFn>
void cFrameDraws::Effect(const cDraw& draw, DrawFn drawFn)
{
    const int number = Record(draw);
    if (Skipped(PART_EFFECTS))
        return;
    if (!m_bChecked || number < 0) {
        drawFn();
        return;
    }
    // What is still queued must go out before the target is looked at; otherwise earlier draws
    // landing between the two looks could pass for the effect's own change.
    BeforeOtherDraw();
    m_ReadBack.BeforeEffect(draw.dst, draw.x, draw.y, draw.w, draw.h);
    drawFn();
    m_ReadBack.AfterEffect(number, draw.dst, draw.x, draw.y, draw.w, draw.h);
}

// A blit at its source's size, so the record repeats w and h as the source size. A source in
// m_LeftOut is dropped before it is recorded and shows in no count, whereas a draw of a skipped
// part is recorded and just not passed on.
void cFrameDraws::Blt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags)
{
    if (m_LeftOut.count(src))
        return;
    const cDraw draw = {PartOfSource(src), dst, x, y, w, h, src, sx, sy, w, h, flags};
    const int number = Record(draw);
    if (Skipped(draw.part))
        return;
    cDeviceDrawSink::Blt(dst, x, y, w, h, src, sx, sy, flags);
    ReadBlit(number, draw);
}

// As Blt, but with a source size of its own; when that differs from w and h, ReadBlit counts the
// blit as scaled and compares nothing.
void cFrameDraws::BltEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                        int sh, int flags)
{
    if (m_LeftOut.count(src))
        return;
    const cDraw draw = {PartOfSource(src), dst, x, y, w, h, src, sx, sy, sw, sh, flags};
    const int number = Record(draw);
    if (Skipped(draw.part))
        return;
    cDeviceDrawSink::BltEx(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
    ReadBlit(number, draw);
}

// Recorded without a source, which keeps fills out of the screen blit counts and out of
// DrawsByPlace, so a fill can never stand in for an object's picture.
void cFrameDraws::FillRect(DDSURFACEDATA* dst, int x, int y, int w, int h, unsigned pal)
{
    Record({PART_REST, dst, x, y, w, h, nullptr, 0, 0, 0, 0, 0});
    if (Skipped(PART_REST))
        return;
    BeforeOtherDraw();
    cDeviceDrawSink::FillRect(dst, x, y, w, h, pal);
}

void cFrameDraws::FrameRect(DDSURFACEDATA* dst, int x, int y, int w, int h, int thickness, unsigned pal)
{
    Record({PART_REST, dst, x, y, w, h, nullptr, 0, 0, 0, 0, 0});
    if (Skipped(PART_REST))
        return;
    BeforeOtherDraw();
    cDeviceDrawSink::FrameRect(dst, x, y, w, h, thickness, pal);
}

// Recorded with no size, since only the place is known here; the read back gets the font and the
// string themselves.
void cFrameDraws::Text(DDSURFACEDATA* dst, cFont& font, int x, int y, const char* text)
{
    Record({PART_TEXT, dst, x, y, 0, 0, nullptr, 0, 0, 0, 0, 0});
    if (Skipped(PART_TEXT))
        return;
    BeforeOtherDraw();
    cDeviceDrawSink::Text(dst, font, x, y, text);
    // m_bOn has to be asked as well: m_bChecked keeps its value after EndFrame, so alone it would
    // let texts drawn between frames into the counts.
    if (!m_bOn || !m_bChecked || dst != &BackBuffer)
        return;
    m_ReadBack.Text(font, x, y, text);
    // The comparison adds 1 for a text starting above the status bar's lower edge and 0 for one
    // below.
    m_nStatusTexts += y < kStatusBarHeight;
}

void cFrameDraws::Box(DDSURFACEDATA* dst, cFont& font, int x, int y, int w, int h)
{
    Record({PART_TEXT, dst, x, y, w, h, nullptr, 0, 0, 0, 0, 0});
    if (Skipped(PART_TEXT))
        return;
    BeforeOtherDraw();
    cDeviceDrawSink::Box(dst, font, x, y, w, h);
}

// The tint holds for the blits that follow until ResetTint, and m_bTinted follows it so that
// ReadBlit knows not to compare their dots with the source.
void cFrameDraws::SetTint(uint32_t argb, int colourOp)
{
    cDeviceDrawSink::SetTint(argb, colourOp);
    m_bTinted = true;
}

void cFrameDraws::ResetTint()
{
    cDeviceDrawSink::ResetTint();
    m_bTinted = false;
}

// Called before draws that are not plain blits. In a checked frame it sends the queued draws first
// and then tells the read back, so both keep the order of the calls. In a timed frame it does
// nothing, which leaves the batching being measured undisturbed.
void cFrameDraws::BeforeOtherDraw()
{
    if (!m_bOn || !m_bChecked)
        return;
    DrawQueued();
    m_ReadBack.BeforeOtherDraw();
}

// With m_bAtOnce set the display gets no batch, but the read back is still told of it. m_bAtOnce
// must not change between BeginBatch and EndBatch, or the display would see one without the other.
void cFrameDraws::BeginBatch()
{
    if (!m_bAtOnce)
        cDeviceDrawSink::BeginBatch();
    if (m_bOn && m_bChecked)
        m_ReadBack.BeginBatch();
}

void cFrameDraws::EndBatch()
{
    if (!m_bAtOnce)
        cDeviceDrawSink::EndBatch();
    if (m_bOn && m_bChecked)
        m_ReadBack.EndBatch();
}

void cFrameDraws::BltTint(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                          int colour, int degree)
{
    // The closure refers to this call's arguments, which is enough because Effect runs it before
    // returning or not at all. Naming cDeviceDrawSink calls the base directly and not this
    // override again.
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

// A lens draws the square around its centre (x, y).
void cFrameDraws::BltLens(DDSURFACEDATA* dst, int x, int y, int radius, int depth, DDSURFACEDATA* src, int sx, int sy,
                          int flags)
{
    // The centre and radius become the rectangle the read back watches: centre (320, 240) with
    // radius 32 gives the corner (288, 208) and a size of 64 by 64, and the source square is found
    // the same way.
    Effect({PART_EFFECTS, dst, x - radius, y - radius, 2 * radius, 2 * radius, src, sx - radius, sy - radius,
            2 * radius, 2 * radius, flags, EFFECT_LENS},
           [&] { cDeviceDrawSink::BltLens(dst, x, y, radius, depth, src, sx, sy, flags); });
}

// Starts recording a frame, timed or checked. It must come before the frame's draws, as it drops
// the previous frame's records.
void cFrameDraws::Frame(bool bChecked)
{
    m_bOn = true;
    m_bChecked = bChecked;
    m_Frame.clear();
    if (bChecked)
        m_ReadBack.Frame();
    // The device counters run on from frame to frame, so their values are kept here and
    // EndTimedFrame takes the difference.
    m_nDeviceDrawsAtFrame = DDIsD3D() ? D3DDeviceDraws() : 0;
    for (int kind = 0; kind < BATCHEND_KINDS; ++kind)
        m_nBatchEndsAtFrame[kind] = DDIsD3D() ? D3DBatchEnds(kind) : 0;
}

void cFrameDraws::EndFrame(const std::vector<ScreenRect> (&objects)[kObjectKinds])
{
    // Recording stops first, so nothing drawn from here on adds to the frame being evaluated.
    m_bOn = false;
    if (m_bChecked)
        EndCheckedFrame(objects);
    else
        EndTimedFrame(objects);
}

// The numbers of the recorded blits onto the back buffer, by target rectangle. Numbers are added
// in drawing order, so the last of each list is the blit drawn latest at that place. Draws of
// skipped parts are included, as they are recorded too.
std::map<std::tuple<int, int, int, int>, std::vector<int>> cFrameDraws::DrawsByPlace() const
{
    std::map<std::tuple<int, int, int, int>, std::vector<int>> places;
    for (size_t n = 0; n < m_Frame.size(); ++n) {
        const cDraw& draw = m_Frame[n];
        if (draw.dst == &BackBuffer && draw.src)
            places[{draw.x, draw.y, draw.w, draw.h}].push_back(static_cast<int>(n));
    }
    return places;
}

void cFrameDraws::EndTimedFrame(const std::vector<ScreenRect> (&objects)[kObjectKinds])
{
    ++m_nFrames;
    std::set<DDSURFACEDATA*> sources;
    for (const cDraw& draw : m_Frame)
        CountDraw(draw, sources);
    // m_Layers only tells the different layers of one frame apart; kept over, a layer would be
    // counted in its first frame and never again.
    m_Layers.clear();
    if (DDIsD3D()) {
        m_bDeviceCounted = true;
        const long draws = D3DDeviceDraws() - m_nDeviceDrawsAtFrame;
        // A device draw uses one picture at a time, so a frame drawing from five pictures needs at
        // least five draws; a frame with none must still show one.
        const long needed = std::max<long>(static_cast<long>(sources.size()), 1);
        m_nDeviceDraws += draws;
        for (int kind = 0; kind < BATCHEND_KINDS; ++kind)
            m_nBatchEnds[kind] += D3DBatchEnds(kind) - m_nBatchEndsAtFrame[kind];
        // A negative value means no frame has been counted yet, so the first one sets the minimum.
        m_nFewestDeviceDraws = m_nFewestDeviceDraws < 0 ? draws : std::min(m_nFewestDeviceDraws, draws);
        m_nMostSources = std::max(m_nMostSources, static_cast<long>(sources.size()));
        m_nShortFrames += draws < needed;
    }
    auto places = DrawsByPlace();
    for (int kind = 0; kind < kObjectKinds; ++kind) {
        for (const ScreenRect& r : objects[kind]) {
            if (!Meets(r.x, r.y, r.w, r.h, kViewWidth, kViewHeight))
                continue;
            ++m_nObjects[kind];
            // A place without a blit gets an empty list here, which the next test catches.
            std::vector<int>& drawn = places[{r.x, r.y, r.w, r.h}];
            if (drawn.empty())
                continue;
            // Each blit answers for one object only, across all kinds: two items on the same
            // rectangle need two blits there, and with one the second item counts as not drawn.
            drawn.pop_back();
            ++m_nAtPlace[kind];
        }
    }
}

void cFrameDraws::EndCheckedFrame(const std::vector<ScreenRect> (&objects)[kObjectKinds])
{
    ++m_nCheckedFrames;
    // The texts are judged before the outcomes are asked for below.
    m_ReadBack.CheckTexts();
    auto places = DrawsByPlace();
    for (int kind = 0; kind < kObjectKinds; ++kind) {
        for (const ScreenRect& r : objects[kind]) {
            if (!Meets(r.x, r.y, r.w, r.h, kViewWidth, kViewHeight))
                continue;
            ++m_nCheckedObjects[kind];
            std::vector<int>& drawn = places[{r.x, r.y, r.w, r.h}];
            if (drawn.empty())
                continue;
            // The latest blit at the place is taken first, and each is used once, as in the timed
            // frames.
            const cFrameReadBack::Outcome outcome = m_ReadBack.OutcomeOf(drawn.back());
            drawn.pop_back();
            // A blit covered by later draws counts as at its place and again as unseen: three
            // matched, one covered and one wrong give 4 of 5, with 1 covered.
            m_nDotsAtPlace[kind] += outcome != cFrameReadBack::DOTS_WRONG;
            m_nUnseenAtPlace[kind] += outcome == cFrameReadBack::DOTS_UNSEEN;
        }
    }
}

// Adds one recorded draw to the totals and, if it shows a picture on the screen, that picture to
// the frame's sources.
void cFrameDraws::CountDraw(const cDraw& draw, std::set<DDSURFACEDATA*>& sources)
{
    ++m_nDraws[draw.part];
    // The insertion succeeds only for a layer's first blit in the frame, so a layer tiled from 12
    // blits adds 1 here and 12 to its part.
    if (draw.part == PART_LAYERS && m_Layers.insert(draw.src).second)
        ++m_nLayers;
    ++m_nEffectDraws[draw.effect];
    if (draw.dst != &BackBuffer || !draw.src || draw.part == PART_EFFECTS)
        return;
    ++m_nScreenBlits;
    // The size is tested before the place because Meets lets an empty rectangle inside the view
    // pass.
    if (draw.w <= 0 || draw.h <= 0 || draw.sw <= 0 || draw.sh <= 0) {
        ++m_nZeroSize;
        return;
    }
    if (!Meets(draw.x, draw.y, draw.w, draw.h, kViewWidth, kViewHeight)) {
        ++m_nOffScreen;
        return;
    }
    ++m_nInView;
    // Equal source rectangles share one entry with a count, so CheckSources reads the dots of each
    // once however often it was drawn.
    ++m_Sources[{draw.src, draw.sx, draw.sy, draw.sw, draw.sh, draw.flags}];
    // A skipped part never reaches the device, so its pictures must not raise the number of device
    // draws expected.
    if (Skipped(draw.part))
        return;
    DDSURFACEDATA* picture = draw.src;
    // A mirrored record stands for its base's picture; resolving it keeps the two from counting as
    // two pictures.
    DDResolveMirror(&picture);
    sources.insert(picture);
}

void cFrameDraws::CompareFrames(const DotRect& asTimed, const DotRect& atOnce)
{
    // Unreadable frames compare as wholly different.
    const size_t dots = static_cast<size_t>(kViewWidth) * kViewHeight;
    m_nFrameDots += static_cast<long>(dots);
    if (asTimed.dots.size() != dots || atOnce.dots.size() != dots) {
        m_nFrameDotsDiffering += static_cast<long>(dots);
        return;
    }
    // Only the low 24 bits, the colour, are compared: 0xFF102030 and 0x00102030 count as the same
    // dot.
    for (size_t i = 0; i < dots; ++i)
        m_nFrameDotsDiffering += ((asTimed.dots[i] ^ atOnce.dots[i]) & 0xFFFFFF) != 0;
}

// Counts the blits whose source rectangle shows no dot. It must run before Report, which only
// reads m_nEmpty, and while the recorded surfaces still exist, since it reads them as they are
// now. The count starts from zero, so calling it again does not add up; an empty rectangle drawn
// 40 times adds 40.
void cFrameDraws::CheckSources()
{
    m_nEmpty = 0;
    for (const auto& [key, count] : m_Sources) {
        const auto [src, sx, sy, sw, sh, flags] = key;
        if (!ShowsDots(src, sx, sy, sw, sh, flags))
            m_nEmpty += count;
    }
}

// Prints the figures and then the failed checks; true only if no check failed. With no timed frame
// the divisor is 1, so the averages print as zeros instead of dividing by zero.
bool cFrameDraws::Report() const
{
    const double frames = m_nFrames ? static_cast<double>(m_nFrames) : 1.0;
    PrintTimed(frames);
    PrintChecked();
    PrintDevice(frames);
    return ReportFailures(frames);
}

namespace {

const char* const kObjectNames[kObjectKinds] = {"hero",           "characters",      "shots",   "items",
                                                "effect objects", "display objects", "pictures"};

// One failed check's line: "NOT DRAWN (<check>): " and what it found, printf style. 1, one failure.
__attribute__((format(printf, 2, 3))) int PrintFailure(const char* check, const char* format, ...)
{
    std::printf("    NOT DRAWN (%s): ", check);
    va_list values;
    va_start(values, format);
    std::vprintf(format, values);
    va_end(values);
    std::printf("\n");
    return 1;
}

} // namespace

void cFrameDraws::PrintTimed(double frames) const
{
    std::printf("    per timed frame: %.1f layers in %.1f blits, %.1f blits onto the screen in all, %.1f translucent, "
                "tinted, mosaic, blurred or lens draws (%.1f, %.1f, %.1f, %.1f, %.1f)\n",
                m_nLayers / frames, m_nDraws[PART_LAYERS] / frames, m_nScreenBlits / frames,
                m_nDraws[PART_EFFECTS] / frames, m_nEffectDraws[EFFECT_BLEND] / frames,
                m_nEffectDraws[EFFECT_TINT] / frames, m_nEffectDraws[EFFECT_MOSAIC] / frames,
                m_nEffectDraws[EFFECT_BLUR] / frames, m_nEffectDraws[EFFECT_LENS] / frames);
    std::printf("    per timed frame by part:");
    for (int part = 0; part < kFrameParts; ++part)
        std::printf(" %s %.1f%s", FramePartName(part), m_nDraws[part] / frames, part + 1 < kFrameParts ? "," : "\n");
    // The empty blits are part of m_nInView, so they are taken off: 120 in view with 20 empty over
    // 10 frames prints 10.0.
    std::printf("    blits landed inside the view: %.1f a frame (%.1f outside it, %.1f of no size, %.1f from a "
                "source rectangle with no dot to show)\n",
                (m_nInView - m_nEmpty) / frames, m_nOffScreen / frames, m_nZeroSize / frames, m_nEmpty / frames);
    std::printf("    objects in the view drawn at their place (by the rectangles of the calls):");
    for (int kind = 0; kind < kObjectKinds; ++kind)
        std::printf(" %s %.1f of %.1f%s", kObjectNames[kind], m_nAtPlace[kind] / frames, m_nObjects[kind] / frames,
                    kind + 1 < kObjectKinds ? "," : "\n");
}

// These are totals over all checked frames, not averages. Covered blits stand apart from the
// compared ones, so "of" here means matched plus wrong.
void cFrameDraws::PrintChecked() const
{
    const cFrameReadBack& read = m_ReadBack;
    std::printf("    read back in %ld checked frame%s: blits onto the screen showing their source's dots %ld of %ld "
                "(%ld more with nothing left to see, %ld scaled and %ld tinted ones not compared)\n",
                m_nCheckedFrames, m_nCheckedFrames == 1 ? "" : "s", read.m_nBlits[cFrameReadBack::DOTS_MATCHED],
                read.m_nBlits[cFrameReadBack::DOTS_MATCHED] + read.m_nBlits[cFrameReadBack::DOTS_WRONG],
                read.m_nBlits[cFrameReadBack::DOTS_UNSEEN], m_nScaled, m_nTinted);
    std::printf("    at their place with their dots:");
    for (int kind = 0; kind < kObjectKinds; ++kind)
        std::printf(" %s %ld of %ld (%ld covered by later draws)%s", kObjectNames[kind], m_nDotsAtPlace[kind],
                    m_nCheckedObjects[kind], m_nUnseenAtPlace[kind], kind + 1 < kObjectKinds ? "," : "\n");
    std::printf("    texts showing their font's ink: %ld of %ld (%ld of %ld ink dots)\n", read.m_nTextsWhole,
                read.m_nTexts, read.m_nInkMatched, read.m_nInk);
    std::printf("    effect draws that reached the target: %ld of %ld\n", read.m_nEffectsReached, read.m_nEffectsRead);
    std::printf("    dots of the frame as the timed frames draw it that the frame drawn call by call shows too: %ld of "
                "%ld; status bar texts: %ld (%ld expected)\n",
                m_nFrameDots - m_nFrameDotsDiffering, m_nFrameDots, m_nStatusTexts,
                m_nStatusTextsExpected * m_nCheckedFrames);
}

void cFrameDraws::PrintDevice(double frames) const
{
    // Set only by a timed frame under Direct3D; without one there are no device figures to print
    // or judge.
    if (!m_bDeviceCounted)
        return;
    std::printf("    device draws and clears per timed frame: %.1f, the fewest %ld (at least one per picture the "
                "frame draws from: up to %ld)\n",
                m_nDeviceDraws / frames, m_nFewestDeviceDraws, m_nMostSources);
    std::printf("    the renderer's batches ended per timed frame (while draws were held, the present's end not "
                "counted): %.1f render-target switches, %.1f texture writes, %.1f surface reads\n",
                m_nBatchEnds[BATCHEND_TARGET] / frames, m_nBatchEnds[BATCHEND_TEXTURE_WRITE] / frames,
                m_nBatchEnds[BATCHEND_SURFACE_READ] / frames);
}

// Prints a line for each failed check. For objects, read back blits, texts, effects, compared
// frames and the status bar, having seen nothing is a failure too, so the stage must show each
// kind of object and the run must include both timed and checked frames.
bool cFrameDraws::ReportFailures(double frames) const
{
    int failures = 0;
    if (m_nOffScreen || m_nZeroSize)
        failures += PrintFailure("blits inside the view", "%.1f blits a frame outside the view, %.1f of no size",
                                 m_nOffScreen / frames, m_nZeroSize / frames);
    if (m_nEmpty)
        failures += PrintFailure("sources with dots", "%.1f blits a frame from a source rectangle with no dot to show",
                                 m_nEmpty / frames);
    for (int kind = 0; kind < kObjectKinds; ++kind)
        if (m_nObjects[kind] == 0 || m_nAtPlace[kind] != m_nObjects[kind])
            failures += PrintFailure("objects at their place", "%s %.1f of %.1f a timed frame", kObjectNames[kind],
                                     m_nAtPlace[kind] / frames, m_nObjects[kind] / frames);
    const cFrameReadBack& read = m_ReadBack;
    const long wrong = read.m_nBlits[cFrameReadBack::DOTS_WRONG], right = read.m_nBlits[cFrameReadBack::DOTS_MATCHED];
    // Covered blits count neither way, so a run in which all compared blits were covered fails for
    // having no match.
    if (wrong || right == 0)
        failures += PrintFailure("blits read back", "%ld of %ld blits onto the screen show their source's dots", right,
                                 right + wrong);
    for (int kind = 0; kind < kObjectKinds; ++kind)
        if (m_nCheckedObjects[kind] == 0 || m_nDotsAtPlace[kind] != m_nCheckedObjects[kind])
            failures += PrintFailure("objects read back", "%s %ld of %ld show their cell's dots at their place",
                                     kObjectNames[kind], m_nDotsAtPlace[kind], m_nCheckedObjects[kind]);
    if (read.m_nTexts == 0 || read.m_nTextsWhole != read.m_nTexts)
        failures += PrintFailure("texts read back", "%ld of %ld texts show their font's ink (%ld of %ld ink dots)",
                                 read.m_nTextsWhole, read.m_nTexts, read.m_nInkMatched, read.m_nInk);
    if (read.m_nEffectsRead == 0 || read.m_nEffectsReached != read.m_nEffectsRead)
        failures += PrintFailure("effect draws read back", "%ld of %ld reached their target", read.m_nEffectsReached,
                                 read.m_nEffectsRead);
    if (m_nFrameDots == 0 || m_nFrameDotsDiffering)
        failures += PrintFailure("the frame as the timed frames draw it",
                                 "%ld of %ld dots differ from the frame drawn call by call", m_nFrameDotsDiffering,
                                 m_nFrameDots);
    // The expected number is per frame: 12 texts over 2 checked frames must give exactly 24, and
    // one too many fails as well as one too few.
    if (m_nStatusTextsExpected == 0 || m_nStatusTexts != m_nStatusTextsExpected * m_nCheckedFrames)
        failures += PrintFailure("status bar", "%ld of %ld texts drawn", m_nStatusTexts,
                                 m_nStatusTextsExpected * m_nCheckedFrames);
    if (m_bDeviceCounted && m_nShortFrames)
        failures += PrintFailure("device draws",
                                 "%ld of %ld timed frames sent the device fewer draws than the pictures they draw from",
                                 m_nShortFrames, m_nFrames);
    return failures == 0;
}
