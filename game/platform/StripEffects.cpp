// Pure geometry and palette arithmetic of the composite drawing operations.
#include "game/platform/StripEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Turns the parameters of a drawing effect into plain numbers: lists of source-to-destination
// rectangles, digits, card-flip and fade steps, and changed palette entries. Nothing here draws or
// keeps state between calls; a fade angle belongs to the caller, who passes the same variable at
// each step. Unusable sizes or ranges give an empty list, a false result or an unchanged palette
// range. JoinedStrips accepts any of the strip lists and merges neighbours in list order, so the
// order in which strips are produced decides what it can join.
NumberLayout LayOutNumber(int nValue, int nDigits, int nCellWidth, bool bCentre)
{
    NumberLayout layout = {0, {}};
    unsigned value = nValue < 0 ? 0u : static_cast<unsigned>(nValue);
    // The body runs once before the test, so 0 still yields the single digit 0.
    do {
        layout.vDigits.insert(layout.vDigits.begin(), static_cast<int>(value % 10));
        value /= 10;
    } while (value);
    int n = static_cast<int>(layout.vDigits.size());
    // Only short numbers are padded; a longer one keeps all its digits at offset 0. With 42,
    // nDigits 5 and a cell width of 10, the offset is 30, or 15 when centred.
    if (n < nDigits) {
        layout.nOffset = nCellWidth * (nDigits - n);
        if (bCentre)
            layout.nOffset /= 2;
    }
    return layout;
}

std::vector<StripBlit> WaveStrips(int x, int y, int w, int h, int nFreq, double dAmplitude, int nPhase, int nStrip,
                                  int sx, int sy, bool bVertical)
{
    std::vector<StripBlit> strips;
    int n = bVertical ? w : h;
    if (nStrip <= 0 || n <= 0)
        return strips;
    // Degrees to radians, times nFreq: as sum runs over 360 degrees, the picture shows nFreq whole
    // waves.
    double s = nFreq * 0.017453292519943295;
    double sum = 0;
    for (int start = 0; start < n; start += nStrip) {
        // Added before use, so the first strip is already one step into the wave. For n = 100 and
        // nStrip = 30 the steps are 108 degrees.
        sum += nStrip * 360.0 / n;
        int offset = static_cast<int>(dAmplitude * std::sin(s * (nPhase + sum)));
        // The last strip takes what is left: 100 dots in strips of 30 give 30, 30, 30 and 10.
        int size = n - start < nStrip ? n - start : nStrip;
        if (bVertical)
            strips.push_back({x + start, y + offset, size, h, sx + start, sy});
        else
            strips.push_back({x + offset, y + start, w, size, sx, sy + start});
    }
    return strips;
}

std::vector<StripBlit> SplitStrips(int x, int y, int w, int h, int nStrip, int nOffset, int sx, int sy,
                                   bool bVertical)
{
    std::vector<StripBlit> strips;
    // A strip size of 0 means unsplit: the whole picture as one blit, with nOffset ignored. It
    // must be caught before the division below.
    if (nStrip == 0) {
        strips.push_back({x, y, w, h, sx, sy});
        return strips;
    }
    if (nStrip < 0)
        return strips;
    int e = nStrip, f = nOffset;
    // Whole strips only: 100 dots in strips of 30 give 3 strips, and the last 10 dots get no blit.
    int c = (bVertical ? w : h) / e;
    for (int k = 0; k < c; ++k) {
        // Even strips move by nOffset and odd ones by the opposite, starting with +nOffset.
        int shift = k % 2 ? -f : f;
        if (bVertical)
            strips.push_back({x + k * e, y + shift, e, h, sx + k * e, sy});
        else
            strips.push_back({x + shift, y + k * e, w, e, sx, sy + k * e});
    }
    return strips;
}

std::vector<StripBlit> BurstQuarters(int x, int y, int w, int h, int sx, int sy, int nDistance)
{
    // Each quarter moves nDistance outward on both axes, so at 0 the four meet as the unsplit
    // picture. Halves round down: a width of 33 gives two quarters of 16.
    int hw = w / 2, hh = h / 2, d = nDistance;
    return {{x - d, y - d, hw, hh, sx, sy},
            {x + hw + d, y - d, hw, hh, sx + hw, sy},
            {x - d, y + hh + d, hw, hh, sx, sy + hh},
            {x + hw + d, y + hh + d, hw, hh, sx + hw, sy + hh}};
}

namespace {

// Whether b abuts a above or below with a's columns, or beside it with a's rows, each of its dots
// showing the source dot a's mapping gives it.
bool Abuts(const StripBlit& a, const StripBlit& b)
{
    // Source and destination must differ by the same amount, or one joined blit would show other
    // dots than the two did.
    if (b.x - a.x != b.sx - a.sx || b.y - a.y != b.sy - a.sy)
        return false;
    if (a.x == b.x && a.w == b.w)
        return b.y == a.y + a.h || b.y + b.h == a.y;
    if (a.y == b.y && a.h == b.h)
        return b.x == a.x + a.w || b.x + b.w == a.x;
    return false;
}

} // namespace

std::vector<StripBlit> JoinedStrips(const std::vector<StripBlit>& strips)
{
    std::vector<StripBlit> joined;
    for (const StripBlit& s : strips) {
        // Only the last joined strip is compared, so strips that touch but are not consecutive
        // stay separate.
        if (joined.empty() || !Abuts(joined.back(), s)) {
            joined.push_back(s);
            continue;
        }
        StripBlit& last = joined.back();
        const int right = std::max(last.x + last.w, s.x + s.w), bottom = std::max(last.y + last.h, s.y + s.h);
        const int x = std::min(last.x, s.x), y = std::min(last.y, s.y);
        // The source origin moves with the destination's top-left corner. A row at y 10, sy 50
        // followed by one at y 9, sy 49 becomes y 9, height 2, sy 49.
        last = {x, y, right - x, bottom - y, last.sx + (x - last.x), last.sy + (y - last.y)};
    }
    return joined;
}

bool CardFlipStep(int nExtent, int nStep, int& nInset, bool& bBack)
{
    // Below 2 the half extent would be 0 and the divisions would fail; the outputs are left
    // untouched.
    if (nExtent < 2)
        return false;
    int u = nExtent / 2;
    int m = nStep % u;
    // The inset grows for half the extent, then shrinks again. For nExtent 10, steps 0 to 4 give 0
    // to 4 and steps 5 to 9 give 4 down to 0.
    nInset = (nStep / u) % 2 == 0 ? m : u - m - 1;
    // The side changes where the picture is narrowest: for nExtent 10, steps 5 to 14 show the back
    // and 15 to 24 the front.
    bBack = ((nStep + u) / nExtent) % 2 == 1;
    return true;
}

bool StepFadeOutAngle(double& dAngle, double dStep)
{
    // The step that reaches 0 still returns false; the end is reported by the next call. From 90
    // with a step of 45: 45, 0, then true with the angle back at 90.
    if (dAngle > 0) {
        dAngle -= dStep;
        if (dAngle < 0)
            dAngle = 0;
        return false;
    }
    dAngle = 90;
    return true;
}

bool StepFadeInAngle(double& dAngle, double dStep)
{
    // Mirror of the fade out: the angle stops at 90 for one false result, and the next call
    // returns true and resets it to 0.
    if (dAngle < 90) {
        dAngle += dStep;
        if (dAngle > 90)
            dAngle = 90;
        return false;
    }
    dAngle = 0;
    return true;
}

static bool RangeInside(int nFirst, int nLast)
{
    return nFirst >= 0 && nLast <= 255 && nFirst <= nLast;
}

void BlendPaletteRange(PALENTRY* lpDstPal, int nFirst, int nLast, int nFactor, uint8_t red, uint8_t green,
                       uint8_t blue, const PALENTRY* lpSrcPal)
{
    if (!RangeInside(nFirst, nLast))
        return;
    auto mix = [nFactor](int target, int source) {
        // nFactor 256 keeps the source and 0 gives the target colour; values between stay within a
        // byte. Target 0, source 200 and factor 128 give 25600 >> 8 = 100.
        return static_cast<uint8_t>((target * (256 - nFactor) + nFactor * source) >> 8);
    };
    for (int i = nFirst; i <= nLast; ++i) {
        const PALENTRY& s = lpSrcPal[i];
        lpDstPal[i] = {mix(red, s.cbRed), mix(green, s.cbGreen), mix(blue, s.cbBlue), 1};
    }
}

void RotatePaletteRange(PALENTRY* lpDstPal, int nFirst, int nLast, int nCount, int nDirection,
                        const PALENTRY* lpSrcPal)
{
    PALENTRY source[256];
    // Both palettes must hold 256 entries. Working from a local copy lets source and destination
    // be the same array.
    std::memcpy(source, lpSrcPal, sizeof source);
    std::memcpy(lpDstPal, source, sizeof source);
    int n = nLast - nFirst + 1;
    if (!RangeInside(nFirst, nLast) || nCount < 0 || nCount > n || (nDirection != 0 && nDirection != 1))
        return;
    for (int k = 0; k < n; ++k) {
        // Adding n keeps the left operand from going negative, which holds because nCount is at
        // most n. In range 10 to 14 with count 2 and direction 0, entry 13 wraps to 10.
        int to = nDirection == 0 ? (k + nCount) % n : (k - nCount + n) % n;
        lpDstPal[nFirst + to] = source[nFirst + k];
    }
}

namespace {

// One circle strip at row offset t (half-width taken at row offset tw), nRows high.
void AddCircleStrip(std::vector<StripBlit>& strips, int x, int y, int r, int t, int tw, int nRows, int sx, int sy,
                    int L, int Rt)
{
    double rest = static_cast<double>(r) * r - static_cast<double>(tw) * tw;
    int hw = rest > 0 ? static_cast<int>(std::sqrt(rest)) : 0;
    // Keeps the half-width below r, as on the centre row, where the root is exactly r.
    if (hw >= r)
        hw -= 1;
    int left = sx - hw, width = 2 * hw, dstX = x - hw;
    // Cutting columns on the left moves the destination by the same amount, so the remaining dots
    // stay in place.
    if (left < L) {
        width -= L - left;
        dstX += L - left;
        left = L;
    }
    if (left + width >= Rt)
        width = Rt - left;
    if (width > 0)
        strips.push_back({dstX, y + t, width, nRows, left, sy + t});
}

} // namespace

std::vector<StripBlit> CircleStrips(int x, int y, int nHalfWidth, int nHalfHeight, int nRadius, int nStep, int sx,
                                    int sy, int nSrcWidth)
{
    std::vector<StripBlit> strips;
    const int r = nRadius;
    if (r <= 0 || nStep <= 0)
        return strips;
    int L = sx - nHalfWidth > 0 ? sx - nHalfWidth : 0;
    int Rt = sx + nHalfWidth < nSrcWidth ? sx + nHalfWidth : nSrcWidth;
    if (nStep == 1) {
        // Rows run from the bottom up, so the first row above the height limit ends the loop,
        // while rows below it are skipped.
        for (int t = r - 1; t >= -r; --t) {
            if (t < -nHalfHeight)
                break;
            if (t >= nHalfHeight)
                continue;
            AddCircleStrip(strips, x, y, r, t, t, 1, sx, sy, L, Rt);
        }
        return strips;
    }
    for (int t = r - nStep; t >= -r; t -= nStep) {
        if (t + nStep <= -nHalfHeight)
            break;
        if (t >= nHalfHeight)
            continue;
        // The strip is moved up, not shortened, and the loop goes on from the moved t. With r 10,
        // nStep 4 and nHalfHeight 8, t becomes 4, 0, -4, -8.
        if (t + nStep > nHalfHeight)
            t = nHalfHeight - nStep;
        // The top strip keeps its full height and may overlap the one before: with nHalfHeight 7
        // above, t runs 3, -1, -5, -7.
        if (t < -nHalfHeight)
            t = -nHalfHeight;
        // The half-width comes from the strip's middle row, so one width serves all its rows.
        AddCircleStrip(strips, x, y, r, t, t + (nStep >> 1), nStep, sx, sy, L, Rt);
    }
    return strips;
}
