// The 16.16 rule of a scaled blit's axis (pure).
#include "game/platform/ScaledAxis.h"

#include <cstdlib>

ScaledAxis::ScaledAxis(int length, int source)
    : nStep((static_cast<uint32_t>(std::abs(source)) << 16) / static_cast<uint32_t>(length)), bMirrored(source < 0)
{
}
