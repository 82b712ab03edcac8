// Installed database sizes and the sword duration.
#include "records/ReferenceSizes.h"

namespace {

const cDatabaseSizes* g_pDatabaseSizes = nullptr;

constexpr int kMaxSwordTime = 9999;

} // namespace

void SetDatabaseSizes(const cDatabaseSizes* sizes) { g_pDatabaseSizes = sizes; }

const cDatabaseSizes* GetDatabaseSizes() { return g_pDatabaseSizes; }

int16_t SwordDuration(const cDatabaseSizes& sizes, int swordType)
{
    // Summed wider than 16 bits so that large times cannot wrap below the cap.
    int32_t sum = 0;
    int count = sizes.SwordPositionCount(swordType);
    for (int i = 0; i < count; ++i) {
        sum += sizes.SwordPositionTime(swordType, i);
        if (sum >= kMaxSwordTime)
            sum = kMaxSwordTime;
    }
    return static_cast<int16_t>(sum);
}
