// Per-pixel effects over locked pixel memory (pure).
#include "game/platform/PixelEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The farthest a lens is said to read (LensSourceReach): a quarter of the int range, so that sums
// of a reach and a coordinate stay ints.
constexpr int kLensReachMost = 1 << 29;

// PartInside, inline: a mosaic asks it for every cell.
inline DrawRect Clip(const DrawRect& r, int nWidth, int nHeight)
{
    // The edges are summed as 64-bit numbers, because x + w of a far-off rectangle may not fit an
    // int. A negative size counts as zero. Example: x -3 and w 10 in a width of 5 give left 0 and
    // right 5.
    const long long left = std::max<long long>(r.x, 0), top = std::max<long long>(r.y, 0);
    const long long right = std::min<long long>(static_cast<long long>(r.x) + std::max(r.w, 0), nWidth);
    const long long bottom = std::min<long long>(static_cast<long long>(r.y) + std::max(r.h, 0), nHeight);
    // An empty result has both sizes zero, so callers may test one of them or simply let their
    // loops run zero times.
    if (right <= left || bottom <= top)
        return {0, 0, 0, 0};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

// Pixels of two and three bytes are put together lowest byte first. Four bytes go through memcpy,
// since p need not be aligned for a uint32_t.
uint32_t ReadAt(const uint8_t* p, int nBytes)
{
    switch (nBytes) {
    case 1: return p[0];
    case 2: return static_cast<uint32_t>(p[0] | p[1] << 8);
    case 3: return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    default: {
        uint32_t value;
        std::memcpy(&value, p, 4);
        return value;
    }
    }
}

// Adds no bounds test: callers check Inside, or cut their rectangle to the view, before they read.
uint32_t Read(const LockedPixels& v, int x, int y) { return ReadAt(v.At(x, y), v.nBytes); }

// Writes a value of 1, 2 or 4 bytes (3 writes nothing).
void WriteAt(uint8_t* p, int nBytes, uint32_t value)
{
    if (nBytes == 1) {
        p[0] = static_cast<uint8_t>(value);
    } else if (nBytes == 2) {
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
    } else if (nBytes == 4) {
        std::memcpy(p, &value, 4);
    }
}

// One-byte destinations are passed over here. The effects that draw palette indexes store them
// through At themselves, or through WriteAt as FillCell does.
void Write(const LockedPixels& v, int x, int y, uint32_t value)
{
    if (v.nBytes != 1)
        WriteAt(v.At(x, y), v.nBytes, value);
}

// With bD3D the pixel's own top bits decide and the colour key is not consulted. Without it the
// pixel is compared with the key, at 32 bits without the top byte, so that a differing top byte
// does not make a keyed pixel opaque.
bool IsTransparent(uint32_t pixel, const PixelLayout& l)
{
    if (l.bD3D)
        return l.nBpp == 32 ? (pixel >> 24) == 0 : (pixel & 0xA000) == 0;
    if (l.nBpp == 32)
        return (pixel & 0xFFFFFF) == (l.dwColorKey & 0xFFFFFF);
    return pixel == l.dwColorKey;
}

// Red, green and blue of a pixel: bytes at 32 bits, raw fields at 16 bits.
void Channels(uint32_t pixel, const PixelLayout& l, uint32_t out[3])
{
    if (l.nBpp == 32) {
        out[0] = (pixel >> 16) & 255;
        out[1] = (pixel >> 8) & 255;
        out[2] = pixel & 255;
        return;
    }
    const ChannelTable& t = l.chTexture;
    // Fields keep their own range: with nMax 31 the brightest value is 31, not 255. Callers that
    // need 0 to 255 use Expand or scale it themselves.
    for (int c = 0; c < 3; ++c)
        out[c] = (pixel >> t.nShift[c]) & t.nMax[c];
}

// A blurred or averaged colour (channels as Channels gives them) written in the destination's layout.
void WriteAverage(const LockedPixels& dst, int dx, int dy, const uint32_t avg[3], const PixelLayout& l)
{
    if (l.nBpp == 32) {
        // With bD3D the written pixel gets a full top byte; otherwise the destination's own top
        // byte survives, which is why the destination is read first.
        uint32_t keep = l.bD3D ? 0xFF000000u : (Read(dst, dx, dy) & 0xFF000000u);
        Write(dst, dx, dy, keep | (avg[0] & 255) << 16 | (avg[1] & 255) << 8 | (avg[2] & 255));
        return;
    }
    const ChannelTable& t = l.chTexture;
    uint32_t value = 0;
    if (l.bD3D && l.bFullScreenBack16) {
        const ChannelTable& b = l.chBackBuffer;
        // The value goes out in the back buffer's fields instead of the texture's. Green is
        // doubled on the way, so a field of 20 is written as 40; red and blue keep their values.
        value = (avg[0] & t.nMax[0]) << b.nShift[0] | ((avg[1] & t.nMax[1]) * 2) << b.nShift[1] |
                (avg[2] & t.nMax[2]) << b.nShift[2];
    } else {
        for (int c = 0; c < 3; ++c)
            value |= (avg[c] & t.nMax[c]) << t.nShift[c];
        // An averaged pixel counts as opaque, so the lowest bit of the alpha field is set.
        if (l.bD3D)
            value |= 1u << t.nShift[CH_A];
    }
    Write(dst, dx, dy, value);
}

// The source pixel of rectangle position (c, r), or false when it lies outside the source.
bool SourceAt(const LockedPixels& src, int sx, int sy, int c, int r, uint32_t& pixel)
{
    if (!src.Inside(sx + c, sy + r))
        return false;
    pixel = Read(src, sx + c, sy + r);
    return true;
}

// The channel sums and the number of counted pixels (inside the source, and not transparent when
// they are skipped) over every box of the source rectangle, from running sums over its part
// `summed`: a box of any radius costs four reads, and counts only the dots of `summed`, which must
// hold every counted dot of the boxes asked for. Sums wrap as unsigned numbers do, and so do their
// differences, exactly.
class cBoxSums {
public:
    cBoxSums(const DrawRect& summed, const LockedPixels& src, int sx, int sy, bool bSkip, const PixelLayout& l)
        : m_Summed(summed), m_nStride(static_cast<size_t>(summed.w) + 1)
    {
        // The tables have one row and one column more than the summed part. These stay zero, so a
        // box that touches the left or top edge needs no case of its own, and an empty part still
        // has a valid entry to read.
        for (std::vector<uint32_t>& sums : m_Sums)
            sums.assign(m_nStride * (static_cast<size_t>(summed.h) + 1), 0);
        for (int r = 0; r < summed.h; ++r) {
            // row holds the sums of the current row up to column c. Adding the entry straight
            // above gives everything up and to the left: in a 2 x 2 part of ones the last entry is
            // 2 from above plus 2 from the row, 4.
            uint32_t row[kSums] = {};
            for (int c = 0; c < summed.w; ++c) {
                uint32_t pixel = 0;
                // An uncounted dot adds nothing, but its table entries are still written below,
                // since later entries and boxes build on them.
                if (SourceAt(src, sx, sy, summed.x + c, summed.y + r, pixel) && !(bSkip && IsTransparent(pixel, l))) {
                    uint32_t ch[3];
                    Channels(pixel, l, ch);
                    for (int k = 0; k < 3; ++k)
                        row[k] += ch[k];
                    ++row[kCount];
                }
                for (int k = 0; k < kSums; ++k)
                    m_Sums[k][Index(c + 1, r + 1)] = m_Sums[k][Index(c + 1, r)] + row[k];
            }
        }
    }
    // Columns c0 to c1 and rows r0 to r1 of the rectangle, right and bottom exclusive.
    uint32_t Box(int k, int c0, int r0, int c1, int r1) const
    {
        const std::vector<uint32_t>& s = m_Sums[k];
        // The strips left of and above the box are taken off, and their shared corner, taken off
        // twice, is added back. In a 3 x 3 part of ones the box from (1, 1) to (3, 3) is 9 - 3 - 3
        // + 1 = 4.
        return s[At(c1, r1)] - s[At(c0, r1)] - s[At(c1, r0)] + s[At(c0, r0)];
    }

    // Slots 0 to 2 are the channel sums in the order of Channels; slot kCount is the number of
    // dots behind them, the divisor of the average.
    static constexpr int kCount = 3, kSums = 4;

private:
    size_t Index(int c, int r) const { return static_cast<size_t>(r) * m_nStride + static_cast<size_t>(c); }
    // The running sum up to column c and row r of the rectangle: its part within `summed`.
    size_t At(int c, int r) const
    {
        // A corner outside the summed part falls on its nearest edge. The box loses nothing by
        // that, as no counted dot lies beyond the edge.
        return Index(std::clamp(c - m_Summed.x, 0, m_Summed.w), std::clamp(r - m_Summed.y, 0, m_Summed.h));
    }

    DrawRect m_Summed;
    size_t m_nStride;
    std::vector<uint32_t> m_Sums[kSums];
};

// Pixel (c, r) of the rectangle: the average of the counted pixels of the box from (c − rx, r − ry)
// to (c + rx, r + ry), right and bottom exclusive, cut to the rectangle (radii at most its size);
// left alone where its own source pixel is not counted.
void BlurOne(const LockedPixels& dst, int x, int y, int c, int r, int w, int h, int rx, int ry, const cBoxSums& box,
             const LockedPixels& src, int sx, int sy, bool bSkip, const PixelLayout& l)
{
    uint32_t centre = 0;
    if (!SourceAt(src, sx, sy, c, r, centre) || (bSkip && IsTransparent(centre, l)))
        return;
    // The box reaches one dot less to the right than to the left: c = 5 and rx = 2 take columns 3
    // to 6. At c = 0 only columns 0 and 1 remain, and the average is over the dots that are left.
    const int c0 = std::max(c - rx, 0), c1 = std::min(c + rx, w), r0 = std::max(r - ry, 0), r1 = std::min(r + ry, h);
    if (c1 <= c0 || r1 <= r0)
        return;
    uint32_t sum[3];
    for (int k = 0; k < 3; ++k)
        sum[k] = box.Box(k, c0, r0, c1, r1);
    uint32_t count = box.Box(cBoxSums::kCount, c0, r0, c1, r1);
    // Here the sums and the count keep only their low 16 bits. The zero test must stay after this
    // cut, because a count of 65,536 becomes 0 in it and would divide by zero.
    if (l.bD3D && l.nBpp == 16) {
        for (uint32_t& s : sum)
            s &= 0xFFFF;
        count &= 0xFFFF;
    }
    if (count == 0 || !dst.Inside(x + c, y + r))
        return;
    uint32_t avg[3] = {sum[0] / count, sum[1] / count, sum[2] / count};
    WriteAverage(dst, x + c, y + r, avg, l);
}

// Rectangle r moved by (dx, dy).
DrawRect Moved(const DrawRect& r, int dx, int dy) { return {r.x + dx, r.y + dy, r.w, r.h}; }

// The part of the rectangle at (x, y) of a view (in the rectangle's coordinates, as `r` is) that
// lies inside the view.
inline DrawRect PartInsideView(const DrawRect& r, int x, int y, const LockedPixels& view)
{
    // The rectangle is moved to the view's coordinates, cut there and moved back. A 10 x 10
    // rectangle at (-4, 0) of a large view yields columns 4 to 9. When nothing is inside, the
    // sizes are zero and the position means nothing.
    return Moved(Clip(Moved(r, x, y), view.nWidth, view.nHeight), -x, -y);
}

// The cell is cut to the destination once, so the loops need no test per dot. WriteAt is used
// rather than Write because palette mosaics fill one-byte dots too.
void FillCell(const LockedPixels& dst, int x, int y, int cw, int ch, uint32_t value, bool bKeepTopByte)
{
    const DrawRect inside = PartInsideView({0, 0, cw, ch}, x, y, dst);
    for (int j = inside.y; j < inside.y + inside.h; ++j) {
        uint8_t* p = dst.At(x + inside.x, y + j);
        for (int i = 0; i < inside.w; ++i, p += dst.nBytes) {
            uint32_t out = value;
            // The cell's colour has only its low 24 bits to give here; the top byte differs from
            // dot to dot and is read back from each.
            if (bKeepTopByte)
                out = (ReadAt(p, dst.nBytes) & 0xFF000000u) | (value & 0xFFFFFF);
            WriteAt(p, dst.nBytes, out);
        }
    }
}

// Adds the channels of the n 32-bit dots from p that count (not transparent when skipped) to sum,
// and their number to count.
inline void SumRow32(const uint8_t* p, int n, bool bSkip, const PixelLayout& l, uint32_t sum[3], uint32_t& count)
{
    // Must give the same sums as Channels does at 32 bits: CellColour uses this loop for speed and
    // the general one for other layouts. sum and count are added to, not reset, so that one cell
    // can gather several rows.
    for (int i = 0; i < n; ++i, p += 4) {
        uint32_t pixel;
        std::memcpy(&pixel, p, 4);
        if (bSkip && IsTransparent(pixel, l))
            continue;
        sum[0] += (pixel >> 16) & 255;
        sum[1] += (pixel >> 8) & 255;
        sum[2] += pixel & 255;
        ++count;
    }
}

// Colour of one mosaic cell in the destination's layout; false leaves the cell untouched.
bool CellColour(const LockedPixels& src, int sx, int sy, int cx, int cy, int cw, int ch, bool bSkip,
                const PixelLayout& l, uint32_t& value)
{
    // These layouts take the cell's top left dot instead of an average. For palette indexes there
    // is no other way, since the mean of two indexes is an unrelated colour.
    bool bSample = (l.bD3D && l.nBpp == 16) || (!l.bD3D && l.nBpp == 8);
    if (bSample) {
        // The one sampled dot decides for the whole cell: if it is outside the source or
        // transparent, the cell stays undrawn whatever its other dots hold.
        if (!SourceAt(src, sx, sy, cx, cy, value) || (bSkip && IsTransparent(value, l)))
            return false;
        if (l.bD3D && l.bFullScreenBack16) {
            uint32_t c3[3];
            Channels(value, l, c3);
            value = c3[0] << l.chBackBuffer.nShift[0] | (c3[1] * 2) << l.chBackBuffer.nShift[1] |
                    c3[2] << l.chBackBuffer.nShift[2];
        }
        return true;
    }
    const ChannelTable& t = l.chTexture;
    uint32_t sum[3] = {0, 0, 0}, count = 0;
    // Dots outside the source are neither summed nor counted, so a cell that hangs over the edge
    // shows the mean of the dots it has, not a darkened one.
    const DrawRect inside = PartInsideView({cx, cy, cw, ch}, sx, sy, src);
    for (int j = 0; j < inside.h; ++j) {
        const uint8_t* p = src.At(sx + inside.x, sy + inside.y + j);
        if (l.nBpp == 32 && src.nBytes == 4) {
            SumRow32(p, inside.w, bSkip, l, sum, count);
            continue;
        }
        for (int i = 0; i < inside.w; ++i, p += src.nBytes) {
            const uint32_t pixel = ReadAt(p, src.nBytes);
            if (bSkip && IsTransparent(pixel, l))
                continue;
            uint32_t c3[3];
            Channels(pixel, l, c3);
            // Fields of 16-bit pixels are widened to 0 to 255 before they are summed, so that the
            // average has finer steps than the field: with nMax 31, fields 15 and 16 become 123
            // and 131.
            for (int k = 0; k < 3; ++k)
                sum[k] += (l.nBpp == 16 && t.nMax[k]) ? c3[k] * 255 / t.nMax[k] : c3[k];
            ++count;
        }
    }
    // Reached when no dot of the cell is inside the source or all of them were skipped; it also
    // guards the division below.
    if (count == 0)
        return false;
    const uint32_t avg[3] = {sum[0] / count, sum[1] / count, sum[2] / count};
    if (l.nBpp == 32) {
        value = (l.bD3D ? 0xFF000000u : 0) | avg[0] << 16 | avg[1] << 8 | avg[2];
        // An average can land on the colour key although no dot had it. With skipping on, such a
        // cell is not drawn, just as a single dot of that value would not be.
        return !(bSkip && !l.bD3D && (value & 0xFFFFFF) == (l.dwColorKey & 0xFFFFFF));
    }
    // The average is narrowed back to the field with the fraction dropped: 131 with nMax 31 gives
    // 15. No alpha bit is set, since 16-bit layouts with bD3D were answered by the sampling above.
    value = 0;
    for (int k = 0; k < 3; ++k)
        value |= (avg[k] * t.nMax[k] / 255) << t.nShift[k];
    return !(bSkip && value == l.dwColorKey);
}

} // namespace

DrawRect PartInside(const DrawRect& r, int nWidth, int nHeight) { return Clip(r, nWidth, nHeight); }

// Builds the running sums once, over the drawn dots and what their boxes can reach, then lets
// BlurOne average each dot from them. A larger radius therefore costs more only through the larger
// summed part, not per dot.
bool BlurPixels(const LockedPixels& dst, int x, int y, int w, int h, int rx, int ry, const LockedPixels& src, int sx,
                int sy, bool bSkipTransparent, const PixelLayout& layout)
{
    // The 8-bit layout is the one case that returns false. Nothing to draw, as with a zero radius
    // or size or a depth other than 16 and 32, still returns true.
    if (layout.nBpp == 8)
        return false;
    if (rx <= 0 || ry <= 0 || w <= 0 || h <= 0 || (layout.nBpp != 16 && layout.nBpp != 32))
        return true;
    // The dots drawn: those of the rectangle inside the destination whose own source dot is inside
    // the source. Their boxes reach the radii around them; what lies outside the source counts nothing.
    const DrawRect rect = {0, 0, w, h};
    const DrawRect drawn = PartInsideView(PartInsideView(rect, x, y, dst), sx, sy, src);
    if (drawn.w == 0)
        return true;
    // A radius beyond the rectangle's size reaches no further dot, because BlurOne cuts its box to
    // the rectangle. Limiting it first keeps the sums in the next lines small.
    const int bx = std::min(rx, w), by = std::min(ry, h);
    // Drawn columns 10 to 29 with bx 3 give columns 7 to 32. Cut to the rectangle and then to the
    // source, this holds every dot a box can count, as cBoxSums demands.
    const DrawRect around = {drawn.x - bx, drawn.y - by, drawn.w + 2 * bx, drawn.h + 2 * by};
    const cBoxSums box(PartInsideView(PartInside(around, w, h), sx, sy, src), src, sx, sy, bSkipTransparent, layout);
    for (int r = drawn.y; r < drawn.y + drawn.h; ++r)
        for (int c = drawn.x; c < drawn.x + drawn.w; ++c)
            BlurOne(dst, x, y, c, r, w, h, bx, by, box, src, sx, sy, bSkipTransparent, layout);
    return true;
}

namespace {

// fn(cell) for each cell of MosaicCells in turn, until it returns false.
template <typename Fn>
void ForEachMosaicCell(int w, int h, int nCell, const LockedPixels& src, int sx, int sy, bool bSkipTransparent,
                       const PixelLayout& layout, const DrawRect& within, Fn fn)
{
    // Layouts without a mosaic yield no cells at all. The test of nCell must come before the
    // divisions by it below.
    if (nCell <= 0 || layout.nBpp == 24 || (layout.bD3D && layout.nBpp == 8))
        return;
    const DrawRect part = PartInside(within, w, h);
    const long long right = part.x + part.w, bottom = part.y + part.h;
    // The walk starts on the grid line at or before the wanted part, here 8 for a part from 13
    // with cells of 8. Cells thus stay tied to the rectangle's own corner, and their colours do
    // not change with the part shown. The 64-bit counter cannot overflow when a huge nCell is
    // added.
    for (long long top = part.y / nCell * static_cast<long long>(nCell); top < bottom; top += nCell) {
        // The last row of cells is cut to the rectangle: a height of 20 with cells of 8 ends in a
        // cell of height 4. The columns below are cut likewise.
        const int cy = static_cast<int>(top), ch = std::min(nCell, h - cy);
        for (long long left = part.x / nCell * static_cast<long long>(nCell); left < right; left += nCell) {
            const int cx = static_cast<int>(left), cw = std::min(nCell, w - cx);
            uint32_t value = 0;
            // A cell without a colour is passed over and does not end the walk; only fn can do
            // that.
            if (!CellColour(src, sx, sy, cx, cy, cw, ch, bSkipTransparent, layout, value))
                continue;
            if (!fn(MosaicCell{cx, cy, cw, ch, value}))
                return;
        }
    }
}

// A mosaic of one-dot cells at 32 bits, row by row: each cell is its own dot, so each dot is
// what CellColour and FillCell make of it without their per-cell work (a screen of 307,200 cells
// took a quarter of a frame). False for other layouts (nothing drawn).
bool OneDotMosaic(const LockedPixels& dst, int x, int y, int w, int h, const LockedPixels& src, int sx, int sy,
                  bool bSkip, const PixelLayout& l)
{
    if (l.nBpp != 32 || src.nBytes != 4 || dst.nBytes != 4)
        return false;
    // Cut to both surfaces at once, so the row pointers below may run without tests. Dots without
    // a source dot are left alone, as CellColour would leave them.
    const DrawRect part = PartInsideView(PartInsideView({0, 0, w, h}, x, y, dst), sx, sy, src);
    const uint32_t alpha = l.bD3D ? 0xFF000000u : 0;
    for (int r = part.y; r < part.y + part.h; ++r) {
        const uint8_t* from = src.At(sx + part.x, sy + r);
        uint8_t* to = dst.At(x + part.x, y + r);
        for (int c = 0; c < part.w; ++c, from += 4, to += 4) {
            uint32_t dot;
            std::memcpy(&dot, from, 4);
            // This also stands for CellColour's test of the average against the key, because the
            // average of one dot is the dot itself.
            if (bSkip && IsTransparent(dot, l))
                continue;
            uint32_t out = alpha | (dot & 0xFFFFFF);
            if (!l.bD3D)
                out |= ReadAt(to, 4) & 0xFF000000u;
            std::memcpy(to, &out, 4);
        }
    }
    // True even when no dot was inside: the layout was handled, and MosaicPixels must not go on to
    // the general walk.
    return true;
}

} // namespace

std::vector<MosaicCell> MosaicCells(int w, int h, int nCell, const LockedPixels& src, int sx, int sy,
                                    bool bSkipTransparent, const PixelLayout& layout, const DrawRect& within,
                                    size_t nMost)
{
    std::vector<MosaicCell> cells;
    ForEachMosaicCell(w, h, nCell, src, sx, sy, bSkipTransparent, layout, within, [&](const MosaicCell& cell) {
        cells.push_back(cell);
        // The cell is stored before the count is tested, so the result may hold nMost + 1 cells. A
        // caller can tell by that size that there were more than nMost.
        return cells.size() <= nMost;
    });
    return cells;
}

void MosaicPixels(const LockedPixels& dst, int x, int y, int w, int h, int nCell, const LockedPixels& src, int sx,
                  int sy, bool bSkipTransparent, const PixelLayout& layout)
{
    if (nCell == 1 && OneDotMosaic(dst, x, y, w, h, src, sx, sy, bSkipTransparent, layout))
        return;
    // CellColour leaves the top byte zero in this layout, so FillCell must keep the destination's.
    const bool bKeepTopByte = !layout.bD3D && layout.nBpp == 32;
    // Only cells that touch the destination are worked out. A cell partly off it still takes its
    // colour from all its source dots, and FillCell cuts what is written.
    const DrawRect shown = PartInsideView({0, 0, w, h}, x, y, dst);
    ForEachMosaicCell(w, h, nCell, src, sx, sy, bSkipTransparent, layout, shown, [&](const MosaicCell& cell) {
        FillCell(dst, x + cell.x, y + cell.y, cell.w, cell.h, cell.value, bKeepTopByte);
        return true;
    });
}

// Rotates the corners forward to find the target area, then turns each target dot back to its
// source dot. Going from target to source leaves no holes, which moving source dots forward would.
void RotatePixels(const LockedPixels& dst, int x, int y, int w, int h, int cx, int cy, int nAngle, const LockedPixels& src,
                  int sx, int sy, bool bSkipTransparent, uint32_t dwKey)
{
    const double theta = nAngle * 0.017453292519943278;
    // Sine and cosine are held in steps of 1/1024, which the shifts by 10 below take out again: at
    // 90 degrees S is 1024 and C is 0. Si and Ci belong to the opposite angle and undo the turn.
    const int S = static_cast<int>(std::sin(theta) * 1024), C = static_cast<int>(std::cos(theta) * 1024);
    const int Si = static_cast<int>(std::sin(-theta) * 1024), Ci = static_cast<int>(std::cos(-theta) * 1024);
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    const int corners[4][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    for (int k = 0; k < 4; ++k) {
        int a = corners[k][0] - cx, b = corners[k][1] - cy;
        // At 90 degrees about (0, 0) the corner (9, 0) goes to (0, 9).
        int X = cx + ((a * C - b * S) >> 10), Y = cy + ((a * S + b * C) >> 10);
        if (k == 0 || X < minX) minX = X;
        if (k == 0 || X > maxX) maxX = X;
        if (k == 0 || Y < minY) minY = Y;
        if (k == 0 || Y > maxY) maxY = Y;
    }
    // The rotated corners lose their fractions, so the area is widened by a few dots on each side.
    // Dots that have no source are rejected further down.
    for (int ty = minY - 2; ty < maxY + 2; ++ty) {
        // The centre (cx, cy) of the rectangle lands on (x, y) of the destination.
        int dy = ty - cy + y;
        if (dy < 0 || dy >= dst.nHeight)
            continue;
        for (int tx = minX - 2; tx < maxX + 2; ++tx) {
            int dx = tx - cx + x;
            if (dx < 0 || dx >= dst.nWidth)
                continue;
            // The way back of the same example: target (0, 9) gives u = (9 * 1024) >> 10 = 9 and v
            // = 0, the corner it came from.
            int u = cx + (((tx - cx) * Ci - (ty - cy) * Si) >> 10);
            int v = cy + (((tx - cx) * Si + (ty - cy) * Ci) >> 10);
            // u and v are tested against the rectangle as well as the source, or neighbouring
            // pictures in a larger source would show at the edges.
            if (u < 0 || u >= w || v < 0 || v >= h || !src.Inside(sx + u, sy + v))
                continue;
            uint32_t pixel = Read(src, sx + u, sy + v);
            // The whole pixel value is compared with dwKey, top byte included, unlike in
            // IsTransparent.
            if (bSkipTransparent && pixel == dwKey)
                continue;
            if (dst.nBytes == 1)
                *dst.At(dx, dy) = static_cast<uint8_t>(pixel);
            else
                Write(dst, dx, dy, pixel);
        }
    }
}

bool LensWouldDraw(int nRadius, int nDepth)
{
    if (nRadius < 0 || nDepth < 0)
        return false;
    // The whole part of the root must exceed the depth: radius 3 and depth 4 give 5 and draw,
    // while radius 1 and depth 4 give 4 and do not. Products are taken as doubles, so large values
    // do not overflow.
    int G = static_cast<int>(std::sqrt(static_cast<double>(nRadius) * nRadius + static_cast<double>(nDepth) * nDepth));
    return G > nDepth;
}

int LensSourceReach(int nRadius, int nDepth)
{
    // A dot at distance² n from the centre reads u·k / z away, z = √(G² − n) with G the whole part
    // of √(R² + k²): farthest at the rim, where z may fall below k (and is at least 1 short of it).
    const int R = nRadius, k = nDepth;
    const int G = static_cast<int>(std::sqrt(static_cast<double>(R) * R + static_cast<double>(k) * k));
    // G is at least R, so this is never negative. Radius 3 and depth 4 give G 5, rim 16, z 4 and a
    // reach of 3 * 4 / 4 + 0.5 = 3.5, returned as 4.
    const double rim = static_cast<double>(G) * G - static_cast<double>(R) * R;
    // Under the root stand whole numbers, so a z that is not zero is at least 1. Where z is zero
    // the dot reads itself, which the radius in the result below covers.
    const double z = rim >= 1 ? std::sqrt(rim) : 1.0;
    // The limit is applied while the value is still a double; a larger one could not be converted
    // to int.
    const double reach = std::min(R * static_cast<double>(k) / z + 0.5, kLensReachMost - 1.0);
    return std::max(R, static_cast<int>(reach) + 1);
}

// Keeps what does not depend on the dot: the whole part of the root as in LensWouldDraw, and the
// squared radius, 64 bits wide because it is compared with sums of squares.
cLensGeometry::cLensGeometry(int nRadius, int nDepth)
    : m_nDepth(nDepth),
      m_nG(static_cast<int>(
          std::sqrt(static_cast<double>(nRadius) * nRadius + static_cast<double>(nDepth) * nDepth))),
      m_nRadius2(static_cast<long long>(nRadius) * nRadius)
{
}

bool cLensGeometry::SourceOffset(int u, int v, int& ou, int& ov) const
{
    int mirroredU[2], mirroredV[2];
    if (!MirroredSourceOffsets(std::abs(u), std::abs(v), mirroredU, mirroredV))
        return false;
    // The offsets were worked out for the magnitudes; the sign picks the entry, 0 for zero or
    // positive and 1 for negative.
    ou = mirroredU[u < 0];
    ov = mirroredV[v < 0];
    return true;
}

bool cLensGeometry::MirroredSourceOffsets(int u, int v, int ou[2], int ov[2]) const
{
    const long long n = static_cast<long long>(u) * u + static_cast<long long>(v) * v;
    // Dots outside the disc have no source. Past this test n is at most the squared radius, so the
    // root below is never taken of a negative number.
    if (n > m_nRadius2)
        return false;
    const double z = std::sqrt(static_cast<double>(m_nG) * m_nG - static_cast<double>(n));
    // (-u)·k / z is exactly -(u·k / z): one quotient serves both signs.
    const double a = z != 0 ? u * m_nDepth / z : u, b = z != 0 ? v * m_nDepth / z : v;
    // The cast cuts toward zero, so the two signs are not mirror images and both must be worked
    // out: a quotient of 3 gives 3 one way, and -3 + 0.5 cuts to -2 the other. With z zero the dot
    // maps to itself.
    ou[0] = z != 0 ? static_cast<int>(a + 0.5) : u;
    ou[1] = z != 0 ? static_cast<int>(-a + 0.5) : -u;
    ov[0] = z != 0 ? static_cast<int>(b + 0.5) : v;
    ov[1] = z != 0 ? static_cast<int>(-b + 0.5) : -v;
    return true;
}

void LensPixels(const LockedPixels& dst, int x, int y, int nRadius, int nDepth, const LockedPixels& src, int sx, int sy,
                bool bSkipTransparent, bool bClearOutside, const PixelLayout& l)
{
    if (!LensWouldDraw(nRadius, nDepth))
        return;
    const int R = nRadius;
    const cLensGeometry lens(nRadius, nDepth);
    // Clearing is done in this one layout; elsewhere bClearOutside has no effect.
    const bool bClear = l.bD3D && l.nBpp == 32 && bClearOutside;
    // The disc's square cut to the destination: only its dots are worked out.
    const DrawRect square = PartInside({x - R, y - R, 2 * R + 1, 2 * R + 1}, dst.nWidth, dst.nHeight);
    for (int dy = square.y; dy < square.y + square.h; ++dy) {
        const int v = dy - y;
        for (int dx = square.x; dx < square.x + square.w; ++dx) {
            const int u = dx - x;
            uint32_t pixel = 0;
            bool bHave = false;
            int ou = 0, ov = 0;
            if (lens.SourceOffset(u, v, ou, ov)) {
                // bHave stays false outside the disc and where the lens bends past the source, and
                // both cases are treated alike below.
                bHave = src.Inside(sx + ou, sy + ov);
                if (bHave)
                    pixel = Read(src, sx + ou, sy + ov);
            }
            // Here a zero top byte means nothing to draw, whatever bSkipTransparent says. Such
            // dots, and those without a source, become 0 when clearing and otherwise keep the
            // destination.
            if (l.bD3D && l.nBpp == 32) {
                if (bHave && (pixel & 0xFF000000u))
                    Write(dst, dx, dy, pixel);
                else if (bClear)
                    Write(dst, dx, dy, 0);
                continue;
            }
            if (!bHave)
                continue;
            if (l.bD3D) {
                if (bSkipTransparent && (pixel & 0xA000) == 0)
                    continue;
                if (l.bFullScreenBack16) {
                    uint32_t c3[3];
                    Channels(pixel, l, c3);
                    pixel = c3[0] << l.chBackBuffer.nShift[0] | (c3[1] * 2) << l.chBackBuffer.nShift[1] |
                            c3[2] << l.chBackBuffer.nShift[2];
                }
                Write(dst, dx, dy, pixel);
            } else if (!IsTransparent(pixel, l)) {
                // In layouts without bD3D the colour key is passed over whether or not
                // bSkipTransparent is set. One-byte dots are stored directly, because Write
                // ignores them.
                if (dst.nBytes == 1)
                    *dst.At(dx, dy) = static_cast<uint8_t>(pixel);
                else
                    Write(dst, dx, dy, pixel);
            }
        }
    }
}

namespace {

// Calls body(dstPixelAddress..., source value) for every pixel inside both surfaces.
template <typename Body>
void ForEachPair(const LockedPixels& dst, int x, int y, int w, int h, const LockedPixels& src, int sx, int sy, Body body)
{
    // Each source dot is read just before its body call, row by row and left to right. The bounds
    // are tested per dot, so the body may read and write (x + j, y + i) of the destination without
    // a test.
    for (int i = 0; i < h; ++i) {
        if (y + i < 0 || y + i >= dst.nHeight || sy + i < 0 || sy + i >= src.nHeight)
            continue;
        for (int j = 0; j < w; ++j) {
            if (x + j < 0 || x + j >= dst.nWidth || sx + j < 0 || sx + j >= src.nWidth)
                continue;
            body(x + j, y + i, Read(src, sx + j, sy + i));
        }
    }
}

// The source's share of the mix out of 255, halved with each level. Any other level gives 0, which
// leaves the wash colour alone.
int TintFactor(int nLevel)
{
    switch (nLevel) {
    case 1: return 128;
    case 2: return 64;
    case 3: return 32;
    case 4: return 16;
    default: return 0;
    }
}

// A field of zero range, one the layout lacks, expands to 0 instead of dividing by zero.
uint32_t Expand(uint32_t field, int nMax) { return nMax ? field * 255 / nMax : 0; }
uint32_t Pack(uint32_t value, int nMax) { return value * nMax / 255; }

} // namespace

void TintPixels(const LockedPixels& dst, int x, int y, int w, int h, const LockedPixels& src, int sx, int sy,
                bool bSkipTransparent, uint8_t cRed, uint8_t cGreen, uint8_t cBlue, int nColor, int nLevel,
                const uint8_t* lpBlendTable, const PixelLayout& l)
{
    if (l.nBpp == 24 || (l.bD3D && l.nBpp == 8))
        return;
    const uint8_t palette[3] = {cRed, cGreen, cBlue};
    const ChannelTable& t = l.chTexture;
    const float a = TintFactor(nLevel) * (1.0f / 255);
    auto wash = [&](uint32_t s, uint32_t c) {
        // Level 1 is an exact half in whole numbers. Level 2 weighs the source with 64/255: s 200
        // and c 100 give about 125.1, cut to 125.
        return nLevel == 1 ? (s + c) >> 1 : static_cast<uint32_t>(s * a + c * (1 - a));
    };
    ForEachPair(dst, x, y, w, h, src, sx, sy, [&](int dx, int dy, uint32_t pixel) {
        if (bSkipTransparent && IsTransparent(pixel, l))
            return;
        if (!l.bD3D && l.nBpp == 8) {
            uint32_t v = pixel & 0xFF;
            // The index is looked up nLevel times, each result choosing the table row for the
            // next, with the wash colour as column. Without a table the index stays as it is.
            for (int k = 0; k < nLevel; ++k)
                v = lpBlendTable ? lpBlendTable[v * 256 + (nColor & 0xFF)] : v;
            *dst.At(dx, dy) = static_cast<uint8_t>(v);
            return;
        }
        uint32_t s3[3];
        Channels(pixel, l, s3);
        uint32_t out[3];
        for (int c = 0; c < 3; ++c) {
            if (l.bD3D) {
                // The wash colour is brought to the range of the pixel's channels first: 255
                // becomes nMax at 16 bits and stays 255 at 32.
                uint32_t cc = l.nBpp == 32 ? palette[c] : palette[c] * static_cast<uint32_t>(t.nMax[c]) / 255;
                out[c] = wash(s3[c], cc);
                // Green is written at twice its range for the back buffer. At level 1 the plain
                // sum is already twice the half and keeps the lowest bit: 20 and 11 give 31, where
                // doubling the halved value would give 30.
                if (l.bFullScreenBack16 && c == CH_G)
                    out[c] = nLevel == 1 ? s3[c] + cc : 2 * wash(s3[c], cc);
            } else if (l.nBpp == 16) {
                // The wash colour as the surface shows it: the entry's field, expanded as the pixels are.
                uint32_t v = Expand(s3[c], t.nMax[c]), cc = Expand(ScaleChannel(palette[c], t.nMax[c]), t.nMax[c]);
                // Each pass halves the distance to the wash colour: from 200 toward 100 it goes
                // 150, 125, 112.
                for (int k = 0; k < nLevel; ++k)
                    v = (v + cc) >> 1;
                out[c] = Pack(v, t.nMax[c]);
            } else {
                uint32_t v = s3[c];
                for (int k = 0; k < nLevel; ++k)
                    v = (v + palette[c]) >> 1;
                out[c] = v;
            }
        }
        if (l.nBpp == 32) {
            uint32_t keep = l.bD3D ? 0xFF000000u : Read(dst, dx, dy) & 0xFF000000u;
            Write(dst, dx, dy, keep | (out[0] & 255) << 16 | (out[1] & 255) << 8 | (out[2] & 255));
        } else if (l.bD3D && l.bFullScreenBack16) {
            const ChannelTable& b = l.chBackBuffer;
            Write(dst, dx, dy, out[0] << b.nShift[0] | out[1] << b.nShift[1] | out[2] << b.nShift[2]);
        } else {
            uint32_t value = 0;
            for (int c = 0; c < 3; ++c)
                value |= (out[c] & t.nMax[c]) << t.nShift[c];
            // A layout without an alpha field has nMax 0 there and gets no bit set.
            if (l.bD3D)
                value |= static_cast<uint32_t>(t.nMax[CH_A] & 1) << t.nShift[CH_A];
            Write(dst, dx, dy, value);
        }
    });
}

void BlendPixels(const LockedPixels& dst, int x, int y, int w, int h, const LockedPixels& src, int sx, int sy,
                 bool bSkipTransparent, const uint8_t* lpBlendTable, const PixelLayout& l)
{
    if (l.nBpp == 24 || (l.bD3D && l.nBpp == 8))
        return;
    const ChannelTable& t = l.chTexture;
    ForEachPair(dst, x, y, w, h, src, sx, sy, [&](int dx, int dy, uint32_t pixel) {
        if (!l.bD3D && l.nBpp == 8) {
            // Palette pixels use index 0 as the transparent one here, not dwColorKey.
            if (bSkipTransparent && (pixel & 0xFF) == 0)
                return;
            // Where the destination is 0 there is nothing to mix with and the source index is
            // copied. In the table the destination picks the row and the source the column.
            uint8_t d = *dst.At(dx, dy);
            *dst.At(dx, dy) = d == 0 || !lpBlendTable ? static_cast<uint8_t>(pixel)
                                                      : lpBlendTable[d * 256 + (pixel & 0xFF)];
            return;
        }
        if (bSkipTransparent && IsTransparent(pixel, l))
            return;
        uint32_t dpixel = Read(dst, dx, dy);
        uint32_t s3[3], d3[3], out[3];
        Channels(pixel, l, s3);
        if (l.bD3D && l.bFullScreenBack16) {
            const ChannelTable& b = l.chBackBuffer;
            // What is on the back buffer is taken apart with its own fields, as the texture's
            // would cut it at the wrong bits.
            for (int c = 0; c < 3; ++c)
                d3[c] = (dpixel >> b.nShift[c]) & b.nMax[c];
            out[0] = (s3[0] + d3[0]) >> 1;
            // The source green is doubled to the back buffer's range before it is mixed: source 10
            // and destination 30 give (30 + 20) / 2 = 25.
            out[1] = (d3[1] + 2 * s3[1]) >> 1;
            out[2] = (s3[2] + d3[2]) >> 1;
            Write(dst, dx, dy, out[0] << b.nShift[0] | out[1] << b.nShift[1] | out[2] << b.nShift[2]);
            return;
        }
        Channels(dpixel, l, d3);
        // A destination dot that holds the colour key has no colour to mix, so it takes the source
        // unmixed; averaging would let the key's colour shine through.
        bool bCopy = !l.bD3D && IsTransparent(dpixel, l);
        for (int c = 0; c < 3; ++c) {
            if (bCopy)
                out[c] = s3[c];
            else if (!l.bD3D && l.nBpp == 16)
                out[c] = Pack((Expand(s3[c], t.nMax[c]) + Expand(d3[c], t.nMax[c])) >> 1, t.nMax[c]);
            else
                out[c] = (s3[c] + d3[c]) >> 1;
        }
        if (l.nBpp == 32) {
            uint32_t keep = l.bD3D ? 0xFF000000u : dpixel & 0xFF000000u;
            Write(dst, dx, dy, keep | out[0] << 16 | out[1] << 8 | out[2]);
            return;
        }
        uint32_t value = 0;
        for (int c = 0; c < 3; ++c)
            value |= (out[c] & t.nMax[c]) << t.nShift[c];
        if (l.bD3D)
            value |= static_cast<uint32_t>(t.nMax[CH_A] & 1) << t.nShift[CH_A];
        Write(dst, dx, dy, value);
    });
}

// Searches the 256 entries from the start, so among equal colours the lowest index wins.
uint8_t PaletteIndexOf(const LockedPixels& view, int x, int y, const PixelLayout& l, const PALENTRY* lpPalette)
{
    uint32_t pixel = Read(view, x, y);
    const ChannelTable& t = l.chTexture;
    // A zero texel is answered before the search, which might otherwise find a black entry with
    // another index.
    if (view.nBytes == 2 && l.bD3D && l.bKeyedTexels && pixel == 0)
        return 0;
    for (int e = 0; e < 256; ++e) {
        const PALENTRY& entry = lpPalette[e];
        bool match = false;
        if (view.nBytes == 2 && l.bD3D) {
            match = ChannelTo8(pixel, CH_R, t) == entry.cbRed && ChannelTo8(pixel, CH_G, t) == entry.cbGreen &&
                    ChannelTo8(pixel, CH_B, t) == entry.cbBlue;
        } else if (view.nBytes == 2) {
            // Here the entry is converted to a pixel and compared whole, instead of widening the
            // pixel to 8 bits.
            match = pixel == ColorToPixel(entry.cbRed, entry.cbGreen, entry.cbBlue, t);
        } else if (view.nBytes >= 3) {
            match = ((pixel >> 16) & 255) == entry.cbRed && ((pixel >> 8) & 255) == entry.cbGreen &&
                    (pixel & 255) == entry.cbBlue;
        }
        if (match)
            return static_cast<uint8_t>(e);
    }
    // No match returns the same 0 as a match at entry 0, so callers cannot tell them apart.
    // One-byte views have no comparison above and end here too.
    return 0;
}

namespace {

void ReadSwatch(PALENTRY& e, uint32_t pixel, int nBytes, const PixelLayout& l)
{
    const ChannelTable& t = l.chTexture;
    if (nBytes == 2) {
        auto field = [&](int c) { return (pixel >> t.nShift[c]) & t.nMax[c]; };
        auto channel = [&](int c) { return static_cast<uint8_t>(FieldTo8(field(c), t.nMax[c])); };
        if (!l.bD3D) {
            // Entries hold 8-bit channels at every depth; these convert back to this very pixel.
            e.cbRed = channel(CH_R);
            e.cbGreen = channel(CH_G);
            e.cbBlue = channel(CH_B);
        } else if (field(CH_A) != 0) {
            // Reached only with a nonzero alpha field; a transparent swatch leaves its entry as it
            // was. The entry's fourth byte is not touched at 16 bits.
            e.cbRed = static_cast<uint8_t>(ChannelTo8(pixel, CH_R, t));
            e.cbGreen = static_cast<uint8_t>(ChannelTo8(pixel, CH_G, t));
            e.cbBlue = static_cast<uint8_t>(ChannelTo8(pixel, CH_B, t));
        }
    } else if (nBytes == 4) {
        uint8_t alpha = static_cast<uint8_t>(pixel >> 24);
        if (l.bD3D && alpha == 0)
            return;
        // At 32 bits the whole entry is replaced, its fourth byte by the pixel's top byte.
        e = {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel), alpha};
    }
}

} // namespace

void ReadSwatchPalette(const LockedPixels& view, const PixelLayout& l, PALENTRY* lpPalette)
{
    for (int n = 0; n < 256; ++n) {
        // The swatches form a block of 16 x 16 dots from (0, 8), one dot per entry: entry 37 is at
        // x 5, y 10.
        int x = n % 16, y = 8 + n / 16;
        if (view.Inside(x, y)) // a picture without the whole swatch block is read where it has pixels
            ReadSwatch(lpPalette[n], Read(view, x, y), view.nBytes, l);
    }
}

void FadePixels(const LockedPixels& dst, const LockedPixels& src, int nLevel, uint8_t red, uint8_t green, uint8_t blue,
                const PixelLayout& l)
{
    const ChannelTable& t = l.chTexture;
    const uint8_t colour[3] = {red, green, blue};
    // The source must cover the destination; rows and columns it lacks are left alone.
    int w = dst.nWidth < src.nWidth ? dst.nWidth : src.nWidth;
    int h = dst.nHeight < src.nHeight ? dst.nHeight : src.nHeight;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t s = Read(src, x, y);
            if (dst.nBytes == 4) {
                // The top byte comes from the destination and not from the source, so a fade
                // changes colour alone.
                uint32_t out = Read(dst, x, y) & 0xFF000000u;
                for (int c = CH_R; c <= CH_B; ++c)
                    out |= (FadeChannel((s >> (16 - 8 * c)) & 255, colour[c], nLevel) & 255) << (16 - 8 * c);
                Write(dst, x, y, out);
            } else if (dst.nBytes == 2) {
                // Unlike the 32-bit case, the pixel is built from zero, with nothing taken over
                // from the destination.
                uint32_t out = 0;
                for (int c = CH_R; c <= CH_B; ++c) {
                    // The field stays in its own range, and FadeField16 is told that range through
                    // nMax, while the fade colour goes in as 8 bits.
                    uint32_t field = (s >> t.nShift[c]) & t.nMax[c];
                    out |= FadeField16(field, t.nMax[c], colour[c], nLevel) << t.nShift[c];
                }
                Write(dst, x, y, out);
            }
        }
    }
}
