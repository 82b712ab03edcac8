// Clipping of a blit rectangle against its destination and source surfaces (pure).
#include "game/platform/BlitClip.h"

#include <cstdlib>

namespace {

// One axis of an unscaled blit. The destination is cut on both sides, so that a rectangle
// hanging over the left and the right edge at once never writes past the right edge.
void ClipUnscaledAxis(int& pos, int& len, int& spos, int& slen, int nDst, int nSrc)
{
    int right = spos + slen;
    if (spos < 0)
        spos = 0;
    if (right > nSrc)
        right = nSrc;
    if (pos < 0) {
        spos -= pos;
        pos = 0;
    }
    if (pos + (right - spos) > nDst)
        right = nDst - pos + spos;
    len = slen = right - spos;
}

// One axis of a scaled or flipped blit. False when nothing of the source remains.
bool ClipScaledAxis(int& pos, int& len, int& spos, int& slen, int nDst, int nSrc, bool bDeviceClips)
{
    bool bFlip = slen < 0;
    int start = bFlip ? spos + slen : spos;
    int end = bFlip ? spos : spos + slen;
    if (start < 0)
        start = 0;
    if (end > nSrc)
        end = nSrc;
    int cut = end - start;
    if (cut <= 0)
        return false;
    double ratio = static_cast<double>(cut) / std::abs(slen);
    spos = bFlip ? end : start;
    slen = bFlip ? -cut : cut;
    len = static_cast<int>(len * ratio);
    if (bDeviceClips)
        return true;
    if (pos < 0) {
        if (pos + len < 0 || len == 0)
            return false;
        int shift = static_cast<int>(static_cast<double>(-pos) / len * slen);
        spos += shift;
        slen -= shift;
        len += pos;
        pos = 0;
    }
    if (pos + len > nDst) {
        if (pos >= nDst || len == 0)
            return false;
        slen = static_cast<int>(static_cast<double>(nDst - pos) / len * slen);
        len = nDst - pos;
    }
    return true;
}

bool SignMatches(int slen, bool bFlip) { return bFlip ? slen < 0 : slen > 0; }

} // namespace

int ClipBlitRect(BlitRect& r, int nDstWidth, int nDstHeight, int nSrcWidth, int nSrcHeight,
                 bool bDeviceClips)
{
    if (r.w <= 0 || r.h <= 0 || r.sw == 0 || r.sh == 0)
        return 0;
    bool bFlipX = r.sw < 0;
    bool bFlipY = r.sh < 0;
    if (r.sw == r.w && r.sh == r.h) {
        ClipUnscaledAxis(r.x, r.w, r.sx, r.sw, nDstWidth, nSrcWidth);
        ClipUnscaledAxis(r.y, r.h, r.sy, r.sh, nDstHeight, nSrcHeight);
    } else {
        if (!ClipScaledAxis(r.x, r.w, r.sx, r.sw, nDstWidth, nSrcWidth, bDeviceClips) ||
            !ClipScaledAxis(r.y, r.h, r.sy, r.sh, nDstHeight, nSrcHeight, bDeviceClips)) {
            r.w = 0;
            return 0;
        }
    }
    return SignMatches(r.sw, bFlipX) && SignMatches(r.sh, bFlipY) && r.w > 0 && r.h > 0;
}
