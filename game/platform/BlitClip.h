// Clipping of a blit rectangle against its destination and source surfaces (pure).
#pragma once

// Destination rectangle (x, y, w, h) and source rectangle (sx, sy, sw, sh); a negative sw or
// sh flips that axis.
struct BlitRect {
    int x, y, w, h;
    int sx, sy, sw, sh;
};

// Clips in place. Unscaled blits are cut to both surfaces. Scaled or flipped blits have their
// source span cut to the source and the destination size scaled alike; the destination is cut
// too unless the drawing clips it (Direct3D, the memory display), picking for each dot on the
// destination the source dot the whole blit shows there. 1 when something remains to draw.
int ClipBlitRect(BlitRect& r, int nDstWidth, int nDstHeight, int nSrcWidth, int nSrcHeight,
                 bool bDeviceClips);
