// Which source dot each destination dot of a scaled blit's axis shows: the 16.16 rule that the
// memory display, DirectDraw's composed frame and Direct3D all draw by (pure).
#pragma once

#include <cstdint>

// One axis of a scaled blit: `length` destination dots (more than 0) showing `source` source dots,
// a negative count running the axis backwards (a mirrored blit). The step is the source dots per
// destination dot in 16.16 fixed point, (|source| << 16) / length, for |source| under 65536.
struct ScaledAxis {
    uint32_t nStep;
    bool bMirrored;

    ScaledAxis(int length, int source);

    // The source dot that destination offset i (0 ≤ i < length) shows, as an offset from the
    // axis's source start: (i × step) >> 16; on a mirrored axis the dot before the start, then
    // backwards (−1 − that).
    int Offset(int i) const
    {
        const int t = static_cast<int>((static_cast<uint32_t>(i) * nStep) >> 16);
        return bMirrored ? -1 - t : t;
    }
};
